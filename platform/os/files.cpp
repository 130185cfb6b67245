// Files and folders by UTF-8 path on Linux: the bytes go to the system unchanged.
#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/user_folder.h"

namespace iplug {

namespace {

constexpr size_t kMaxModeChars = 15;

bool UsablePath(const char* path) {
  return path != nullptr && path[0] != '\0';
}

bool DocumentPathUsable(const char* path) {
  return IsAbsolutePath(path) && FitsFilePath(path);
}

// Writes all bytes, resuming after interruptions and short writes.
bool WriteAll(int fd, const uint8_t* data, int64_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be flushed changes nothing.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Creates a new dot-named file in folder; its path in `temporary`. -1 on failure.
int CreateTemporaryIn(const std::string& folder, std::string& temporary) {
  static std::atomic<uint32_t> serial{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = folder + "/.ostrel-save-" + std::to_string(::getpid()) + "-" +
                std::to_string(serial.fetch_add(1));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

struct OpenMode {
  int flags = 0;
  bool truncate = false;  // "w": emptied only once it is known to be a regular file
  char streamMode[3] = {};
};

// A C library mode ("r", "wb", "a+", "wx", ...) as open(2) flags; the letters after the first
// that open(2) has no use for ("b", "e", ...) are passed over as fopen does.
bool ParseMode(const char* mode, OpenMode& open) {
  const bool update = std::strchr(mode, '+') != nullptr;
  open.streamMode[0] = mode[0];
  open.streamMode[1] = update ? '+' : '\0';
  switch (mode[0]) {
    case 'r':
      open.flags = update ? O_RDWR : O_RDONLY;
      break;
    case 'w':
      open.flags = (update ? O_RDWR : O_WRONLY) | O_CREAT;
      open.truncate = true;
      break;
    case 'a':
      open.flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      return false;
  }
  if (mode[0] != 'r' && std::strchr(mode, 'x') != nullptr) open.flags |= O_EXCL;
  return true;
}

}  // namespace

std::FILE* OpenUtf8PathFile(const char* path, const char* mode) {
  if (!UsablePath(path) || mode == nullptr || mode[0] == '\0') return nullptr;
  if (std::strlen(mode) > kMaxModeChars) return nullptr;
  OpenMode open;
  if (!ParseMode(mode, open)) return nullptr;
  // Something other than a file is never opened when it can be seen first ...
  struct stat st {};
  if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
  // ... and never waited on when it appears in between: a FIFO opens at once without a
  // writer (reading) or fails (writing), and is closed unread and unwritten.
  const int fd = ::open(path, open.flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (open.truncate && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, open.streamMode);
  if (file == nullptr) ::close(fd);
  return file;
}

int64_t ReadFileTailUtf8(const char* path, void* data, int64_t capacity) {
  if (!UsablePath(path) || data == nullptr || capacity < 0) return -1;
  struct stat st {};
  if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return -1;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  int64_t result = -1;
  // Non-blocking changes nothing for a regular file's reads; anything else is closed unread.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const int64_t size = static_cast<int64_t>(st.st_size);
    const int64_t n = std::min(size, capacity);
    int64_t done = 0;
    while (done < n) {
      const ssize_t got =
          ::pread(fd, static_cast<char*>(data) + done, static_cast<size_t>(n - done),
                  static_cast<off_t>(size - n + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += got;
    }
    if (done == n) result = n;
  }
  ::close(fd);
  return result;
}

std::FILE* OpenFileUtf8(const char* path, const char* mode) {
  if (!DocumentPathUsable(path)) return nullptr;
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

bool ReplaceFileUtf8(const char* path, const void* data, int64_t size) {
  if (!DocumentPathUsable(path) || size < 0 || (size > 0 && data == nullptr)) return false;
  const std::string target = path;
  const size_t slash = target.rfind('/');
  if (slash + 1 == target.size()) return false;  // no file name
  const std::string folder = slash == 0 ? std::string("/") : target.substr(0, slash);
  std::string temporary;
  const int fd = CreateTemporaryIn(folder, temporary);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  FlushFolder(folder);
  return true;
}

}  // namespace iplug
