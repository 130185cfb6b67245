// The entries of one folder by UTF-8 path: names and whether each is a folder or a file.
#pragma once

#include <string>
#include <vector>

namespace iplug {

enum class FolderEntryKind { File, Folder };

struct FolderEntry {
  std::string name;  // the entry's name as the system returns it, never "." or ".."
  FolderEntryKind kind = FolderEntryKind::File;
};

// Appends the entries of the folder at path, in the order the system returns them. Each entry
// is looked at through its links: folders are folders and regular files are files; FIFOs,
// sockets and devices are left out, so nothing that can block a reader is ever offered; an
// entry whose kind cannot be read (a dangling link, no permission) counts as a file. False when
// the folder cannot be opened (entries untouched). [any-thread] but the audio thread.
bool ListFolderUtf8(const char* path, std::vector<FolderEntry>& entries);

}  // namespace iplug
