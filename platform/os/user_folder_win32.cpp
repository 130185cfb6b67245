// The profile folder on Windows: the "USERPROFILE" variable, read wide and kept in UTF-8.
#include <windows.h>

#include <cstdlib>

#include "platform/os/user_folder.h"
#include "platform/os/wide_path_win32.h"

namespace iplug {

std::string GetProfileFolder() {
  const wchar_t* value = _wgetenv(L"USERPROFILE");
  if (value == nullptr || value[0] == L'\0') return {};
  // The system's separator reads as "/", the one every path in the plug-in is built with.
  std::string folder = win32::Utf8Text(value, std::wcslen(value));
  for (char& c : folder)
    if (c == '\\') c = '/';
  return folder;
}

bool IsAbsolutePath(const char* path) {
  if (path == nullptr) return false;
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  // "C:/..." names a folder on a drive; "C:..." without the separator is relative to that
  // drive's current folder, "/..." to the current drive: both depend on the host.
  const char letter = static_cast<char>(path[0] | 0x20);
  if (letter >= 'a' && letter <= 'z' && path[1] == ':' && separator(path[2])) return true;
  // A network path: "//server/share/...".
  return separator(path[0]) && separator(path[1]) && path[2] != '\0' && !separator(path[2]);
}

}  // namespace iplug
