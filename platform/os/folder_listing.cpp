// Folder listing on Linux: readdir, and fstatat through links for each entry's kind.
#include "platform/os/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace iplug {

bool ListFolderUtf8(const char* path, std::vector<FolderEntry>& entries) {
  if (path == nullptr || path[0] == '\0') return false;
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return false;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    FolderEntryKind kind = FolderEntryKind::File;
    // The entry's own type answers for plain files and folders without a second call.
    if (entry->d_type == DT_DIR) {
      kind = FolderEntryKind::Folder;
    } else if (entry->d_type != DT_REG) {
      struct stat st {};
      if (::fstatat(dirFd, name, &st, 0) == 0) {
        if (S_ISDIR(st.st_mode))
          kind = FolderEntryKind::Folder;
        else if (!S_ISREG(st.st_mode))
          continue;  // FIFO, socket or device
      }
    }
    entries.push_back({name, kind});
  }
  ::closedir(dir);
  return true;
}

}  // namespace iplug
