// UTF-8 to UTF-16 at each system call: the conversions and the path form.
#include "platform/os/wide_path_win32.h"

#include <windows.h>

#include <cstring>

namespace iplug::win32 {

bool WideText(const char* utf8, std::wstring& wide) {
  wide.clear();
  if (utf8 == nullptr) return false;
  const int bytes = static_cast<int>(std::strlen(utf8));
  if (bytes == 0) return true;
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, bytes, nullptr, 0);
  if (units <= 0) return false;
  wide.resize(static_cast<size_t>(units));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, bytes, wide.data(), units) ==
         units;
}

std::wstring WideText(const std::string& utf8) {
  std::wstring wide;
  return WideText(utf8.c_str(), wide) ? wide : std::wstring();
}

void AppendQuotedArgument(std::wstring& line, const std::wstring& argument) {
  line += L'"';
  size_t slashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    if (c == L'"') slashes = slashes * 2 + 1;
    line.append(slashes, L'\\');
    slashes = 0;
    line += c;
  }
  line.append(slashes * 2, L'\\');
  line += L'"';
}

std::string Utf8Text(const wchar_t* wide, size_t units) {
  if (wide == nullptr || units == 0) return {};
  const int n = static_cast<int>(units);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, n, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, n, text.data(), bytes, nullptr, nullptr);
  return text;
}

bool WidePath(const char* utf8, std::wstring& wide) {
  std::wstring raw;
  if (!WideText(utf8, raw) || raw.empty()) return false;
  wide.clear();
  wide.reserve(raw.size() + 8);
  for (size_t i = 0; i < raw.size(); ++i) {
    wchar_t c = raw[i] == L'/' ? L'\\' : raw[i];
    // A network path keeps its two leading separators; elsewhere a run is one.
    if (c == L'\\' && i > 1 && !wide.empty() && wide.back() == L'\\') continue;
    wide.push_back(c);
  }
  // Below the classic limit the plain form is the one every Windows takes; above it only the
  // "\\?\" form opens, and it must be a whole, normalised path (no "." or ".." parts).
  if (wide.size() >= MAX_PATH - 12) {
    if (wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\')
      wide.insert(0, L"\\\\?\\");
    else if (wide.size() > 2 && wide[0] == L'\\' && wide[1] == L'\\' && wide[2] != L'?' &&
             wide[2] != L'.')
      wide.replace(0, 2,
                   L"\\\\?\\UNC\\");  // a network path: \\server\share -> \\?\UNC\server\share
  }
  return true;
}

std::string Utf8Path(const wchar_t* wide, size_t units) {
  if (units >= 4 && std::wmemcmp(wide, L"\\\\?\\", 4) == 0) {
    wide += 4;
    units -= 4;
  }
  std::string path = Utf8Text(wide, units);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace iplug::win32
