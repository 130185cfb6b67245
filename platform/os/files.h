// Files and folders by UTF-8 path: the one place the plug-in touches the file system by name.
#pragma once

#include <cstdint>
#include <cstdio>

namespace iplug {

// Paths are UTF-8 and reach the system as their bytes; "/" is the only separator.
// [any-thread] but the audio thread, for every call here (they are system calls).

// Opens a regular file with a C library mode ("rb", "wb", ...; at most 15 characters), opened
// close-on-exec so a host's child processes never inherit it. Only regular files are opened:
// the path is opened non-blocking and checked with fstat before anything is read, emptied or
// written, so a FIFO, a device or a folder of that name never blocks the caller, is never
// written and reads as absent. Null then, on failure, on a null or empty path, or on a bad mode.
std::FILE* OpenUtf8PathFile(const char* path, const char* mode);

// Reads the last min(size, capacity) bytes of a regular file into `data` with one read, under
// the same rule as OpenUtf8PathFile (only a regular file is opened, never waited on); their
// count, or -1 when the path is no readable regular file or the read comes short. A scan that
// reads thousands of small files spends half the system calls a stream would.
int64_t ReadFileTailUtf8(const char* path, void* data, int64_t capacity);

// True when a UTF-8 path is short enough for OpenFileUtf8: at most 1023 UTF-16 code units.
bool FitsFilePath(const char* path);

// The plug-in's opening of its own documents: as OpenUtf8PathFile, but only absolute paths
// are opened, so a missing profile folder never puts files in the host's working directory,
// and only paths that pass FitsFilePath.
std::FILE* OpenFileUtf8(const char* path, const char* mode);

struct FileStat {
  bool isFolder = false;
  int64_t sizeBytes = 0;
  int64_t modifiedSeconds = 0;  // seconds since 1970-01-01 UTC
};

// Fills `stat` for whatever exists at path (following links); false (stat untouched) when
// nothing does or the path is null or empty.
bool StatFileUtf8(const char* path, FileStat& stat);

// True when a file or folder exists at path.
bool PathExistsUtf8(const char* path);

// The three changes below take absolute paths only (false otherwise), for the same reason.

// Creates one folder (mode 0777 less the umask). False when it exists or cannot be created.
bool CreateFolderUtf8(const char* path);

// Renames a file or folder in one step. False on failure.
bool RenamePathUtf8(const char* from, const char* to);

// Removes a file. False on failure.
bool RemoveFileUtf8(const char* path);

// Replaces the file at path (absolute, as OpenFileUtf8 takes) with `size` bytes, whole or not
// at all: the bytes go to a dot-named temporary in the same folder (created with the mode a
// plain open gives), every write, the flush to disk and the close are checked, and only then is
// the temporary renamed over path. On any failure the temporary is removed, an existing file
// at path stays as it was, and the result is false. The folder must exist.
bool ReplaceFileUtf8(const char* path, const void* data, int64_t size);

}  // namespace iplug
