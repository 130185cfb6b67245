// Files and folders by UTF-8 path on Linux: the bytes go to the system unchanged.
#include "platform/os/files.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/os/user_folder.h"

namespace iplug {

namespace {

constexpr size_t kMaxModeChars = 15;
// Longest path, in UTF-16 code units, that the documents' opening takes: the same paths open
// here as where the path is converted into a fixed wide buffer.
constexpr size_t kMaxPathUnits = 1023;

bool UsablePath(const char* path) {
  return path != nullptr && path[0] != '\0';
}

// UTF-16 code units of a UTF-8 text: one per sequence, two for one of four bytes. A stray
// continuation byte belongs to the sequence before it.
size_t Utf16Units(const char* text) {
  size_t units = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if ((*p & 0xC0) == 0x80) continue;
    units += *p >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

std::FILE* OpenUtf8PathFile(const char* path, const char* mode) {
  if (!UsablePath(path) || mode == nullptr || mode[0] == '\0') return nullptr;
  const size_t modeChars = std::strlen(mode);
  if (modeChars > kMaxModeChars) return nullptr;
  char fullMode[kMaxModeChars + 2] = {};
  std::memcpy(fullMode, mode, modeChars);
  if (std::strchr(mode, 'e') == nullptr) fullMode[modeChars] = 'e';  // glibc: O_CLOEXEC
  return std::fopen(path, fullMode);
}

std::FILE* OpenFileUtf8(const char* path, const char* mode) {
  if (!IsAbsolutePath(path) || Utf16Units(path) > kMaxPathUnits) return nullptr;
  return OpenUtf8PathFile(path, mode);
}

bool StatFileUtf8(const char* path, FileStat& stat) {
  if (!UsablePath(path)) return false;
  struct stat st {};
  if (::stat(path, &st) != 0) return false;
  stat.isFolder = S_ISDIR(st.st_mode);
  stat.sizeBytes = static_cast<int64_t>(st.st_size);
  stat.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  return true;
}

bool PathExistsUtf8(const char* path) {
  FileStat unused;
  return StatFileUtf8(path, unused);
}

bool CreateFolderUtf8(const char* path) {
  return IsAbsolutePath(path) && ::mkdir(path, 0777) == 0;
}

bool RenamePathUtf8(const char* from, const char* to) {
  return IsAbsolutePath(from) && IsAbsolutePath(to) && std::rename(from, to) == 0;
}

bool RemoveFileUtf8(const char* path) {
  return IsAbsolutePath(path) && std::remove(path) == 0;
}

}  // namespace iplug
