// Files and folders by UTF-8 path on Windows: every path becomes UTF-16 at the call, and only
// the wide functions are used, so a name outside the user's code page opens like any other.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/os/files.h"
#include "platform/os/user_folder.h"
#include "platform/os/wide_path_win32.h"

namespace iplug {

namespace {

using win32::WidePath;

constexpr size_t kMaxModeChars = 15;

bool UsablePath(const char* path) {
  return path != nullptr && path[0] != '\0';
}

bool DocumentPathUsable(const char* path) {
  return IsAbsolutePath(path) && FitsFilePath(path);
}

// True for a handle on a regular file: on a disk, not a folder (a console, a pipe, a printer or
// a serial port of a reserved name is something else).
bool IsRegularFileHandle(HANDLE file) {
  if (GetFileType(file) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(file, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// False for a missing path as well as for a file, so callers that may create the path can still go
// on after this check.
bool IsFolderAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Lets others read, write, rename or delete the file while a handle from here is open. Contents
// and size can therefore change between two calls on the same handle.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct OpenMode {
  DWORD access = 0;
  DWORD disposition = 0;
  bool truncate = false;  // "w": emptied only once it is known to be a regular file
  bool append = false;
  // Holds at most three characters, such as "w+b"; the zero fill supplies the terminator that
  // ParseMode never writes.
  char streamMode[4] = {};
};

// A C library mode as the wide open's access and disposition; the stream is always binary, as
// it is on every other system.
bool ParseMode(const char* mode, OpenMode& open) {
  const bool update = std::strchr(mode, '+') != nullptr;
  // An 'x' after 'r' is passed over, since reading never creates a file.
  const bool exclusive = mode[0] != 'r' && std::strchr(mode, 'x') != nullptr;
  size_t n = 0;
  // Rebuilt in a fixed order instead of copied: "rb+" becomes "r+b", and "wx" becomes "wb" because
  // CREATE_NEW already carries the exclusive part.
  open.streamMode[n++] = mode[0];
  if (update) open.streamMode[n++] = '+';
  open.streamMode[n++] = 'b';
  switch (mode[0]) {
    case 'r':
      open.access = GENERIC_READ | (update ? GENERIC_WRITE : 0);
      open.disposition = OPEN_EXISTING;
      break;
    case 'w':
      open.access = GENERIC_WRITE | (update ? GENERIC_READ : 0);
      // OPEN_ALWAYS keeps the contents of an existing file. CREATE_ALWAYS would empty it during
      // the open, before OpenUtf8PathFile could check the handle.
      open.disposition = exclusive ? CREATE_NEW : OPEN_ALWAYS;
      open.truncate = true;
      break;
    case 'a':
      open.access = GENERIC_WRITE | (update ? GENERIC_READ : 0);
      open.disposition = exclusive ? CREATE_NEW : OPEN_ALWAYS;
      open.append = true;
      break;
    default:
      return false;
  }
  return true;
}

// WriteFile counts in a DWORD, so large data goes out in pieces of at most 1 GiB: 2.5 GiB takes at
// least three calls. A size of 0 succeeds without touching data, which may then be null. A write
// of zero bytes counts as failure, or the loop might never end.
bool WriteAll(HANDLE file, const uint8_t* data, int64_t size) {
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(size, 1 << 30));
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// Creates a new dot-named file in folder; its path in `temporary`.
HANDLE CreateTemporaryIn(const std::string& folder, std::wstring& temporary) {
  // Shared by all threads of the process, so two saves at once get different names; the process id
  // separates them from other processes.
  static std::atomic<uint32_t> serial{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = folder + "/.ostrel-save-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(serial.fetch_add(1));
    if (!WidePath(name.c_str(), temporary)) return INVALID_HANDLE_VALUE;
    // Share mode 0 keeps everyone else from opening the temporary until it is closed. CREATE_NEW
    // never takes over a file that already exists.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name already taken is worth another serial number; any other error would most likely
    // repeat, so it ends the attempts.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Seconds since 1970 from a FILETIME (100 ns steps since 1601).
int64_t UnixSeconds(const FILETIME& time) {
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  const int64_t ticks = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // For example, 116444736010000000 ticks are 11644473601 seconds since 1601, which gives 1.
  // Fractions of a second are dropped.
  return ticks / 10000000 - 11644473600LL;
}

}  // namespace

std::FILE* OpenUtf8PathFile(const char* path, const char* mode) {
  if (!UsablePath(path) || mode == nullptr || mode[0] == '\0') return nullptr;
  if (std::strlen(mode) > kMaxModeChars) return nullptr;
  OpenMode open;
  if (!ParseMode(mode, open)) return nullptr;
  std::wstring wide;
  if (!WidePath(path, wide) || IsFolderAt(wide)) return nullptr;
  // The null security attributes make the handle non-inheritable, which is what keeps it out of
  // child processes here.
  HANDLE file = CreateFileW(wide.c_str(), open.access, kShareAll, nullptr, open.disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // SetEndOfFile cuts at the file pointer, which is 0 on a freshly opened handle, so the whole
  // file is emptied.
  if (!IsRegularFileHandle(file) || (open.truncate && !SetEndOfFile(file))) {
    CloseHandle(file);
    return nullptr;
  }
  // With _O_APPEND the runtime moves to the end before each write; the handle itself was opened
  // with plain write access.
  int flags = _O_BINARY | (open.append ? _O_APPEND : 0);
  if (open.access == GENERIC_READ) flags |= _O_RDONLY;
  // On success the descriptor owns the handle, and later the stream owns the descriptor. From here
  // on CloseHandle must not be called on it directly.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
  if (fd < 0) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, open.streamMode);
  if (stream == nullptr) _close(fd);  // closes the handle too
  return stream;
}

int64_t ReadFileTailUtf8(const char* path, void* data, int64_t capacity) {
  if (!UsablePath(path) || data == nullptr || capacity < 0) return -1;
  std::wstring wide;
  if (!WidePath(path, wide) || IsFolderAt(wide)) return -1;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  int64_t result = -1;
  LARGE_INTEGER size{};
  if (IsRegularFileHandle(file) && GetFileSizeEx(file, &size)) {
    // For a 1000-byte file and a capacity of 128, n is 128 and reading starts at 872; with a
    // capacity of 4096, n is 1000 and it starts at 0. An empty file gives 0, not -1.
    const int64_t n = std::min<int64_t>(size.QuadPart, capacity);
    LARGE_INTEGER start{};
    start.QuadPart = size.QuadPart - n;
    int64_t done = 0;
    if (SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
      while (done < n) {
        const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(n - done, 1 << 30));
        DWORD got = 0;
        // Zero bytes read means the file shrank after its size was taken. The result stays -1,
        // though data may already be partly filled.
        if (!ReadFile(file, static_cast<char*>(data) + done, chunk, &got, nullptr) || got == 0)
          break;
        done += got;
      }
    }
    if (done == n) result = n;
  }
  CloseHandle(file);
  return result;
}

std::FILE* OpenFileUtf8(const char* path, const char* mode) {
  if (!DocumentPathUsable(path)) return nullptr;
  return OpenUtf8PathFile(path, mode);
}

bool StatFileUtf8(const char* path, FileStat& stat) {
  std::wstring wide;
  if (!UsablePath(path) || !WidePath(path, wide)) return false;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return false;
  stat.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A high half of 1 and a low half of 1073741824 make 5368709120 bytes.
  stat.sizeBytes = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stat.modifiedSeconds = UnixSeconds(data.ftLastWriteTime);
  return true;
}

bool PathExistsUtf8(const char* path) {
  FileStat unused;
  return StatFileUtf8(path, unused);
}

bool CreateFolderUtf8(const char* path) {
  std::wstring wide;
  // Only the last folder of the path is created, so its parent must already exist.
  return IsAbsolutePath(path) && WidePath(path, wide) && CreateDirectoryW(wide.c_str(), nullptr);
}

bool RenamePathUtf8(const char* from, const char* to) {
  std::wstring wideFrom, wideTo;
  if (!IsAbsolutePath(from) || !IsAbsolutePath(to) || !WidePath(from, wideFrom) ||
      !WidePath(to, wideTo))
    return false;
  // A file in the way is replaced, as a rename does elsewhere.
  return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool RemoveFileUtf8(const char* path) {
  std::wstring wide;
  // DeleteFileW does not remove folders, so a folder's path gives false.
  return IsAbsolutePath(path) && WidePath(path, wide) && DeleteFileW(wide.c_str());
}

bool ReplaceFileUtf8(const char* path, const void* data, int64_t size) {
  if (!DocumentPathUsable(path) || size < 0 || (size > 0 && data == nullptr)) return false;
  const std::string target = path;
  const size_t slash = target.find_last_of("/\\");
  if (slash == std::string::npos || slash + 1 == target.size()) return false;  // no file name
  std::wstring wideTarget;
  if (!WidePath(path, wideTarget) || IsFolderAt(wideTarget)) return false;
  // The slash is left off because CreateTemporaryIn adds its own: "C:/a.txt" gives "C:", and the
  // temporary lands in "C:/". Staying in the target's folder keeps the final move a rename within
  // one volume.
  const std::string folder = target.substr(0, slash);
  std::wstring temporary;
  HANDLE file = CreateTemporaryIn(folder, temporary);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, static_cast<const uint8_t*>(data), size);
  ok = ok && FlushFileBuffers(file);
  // CloseHandle stands first so that it runs even after a failed write. An open handle with share
  // mode 0 would block both the move and the delete below.
  ok = CloseHandle(file) && ok;
  // Comes after the flush and the close, so the target name never points to bytes that were not
  // fully written. MOVEFILE_WRITE_THROUGH waits until the move has reached the disk.
  ok = ok && MoveFileExW(temporary.c_str(), wideTarget.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace iplug
