// setenv, unsetenv and mkdtemp for the Windows tests, through the wide C runtime.
#include "tests/support/windows_compat.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring Wide(const char* text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
  wide.resize(wide.size() - 1);
  return wide;
}

}  // namespace

extern "C" int setenv(const char* name, const char* value, int overwrite) {
  if (name == nullptr || name[0] == '\0' || std::strchr(name, '=') != nullptr) return -1;
  const std::wstring wideName = Wide(name);
  if (!overwrite && _wgetenv(wideName.c_str()) != nullptr) return 0;
  // An empty value removes the variable on Windows; the tests that set one mean "set but empty",
  // which the plug-in reads as unset too.
  return _wputenv_s(wideName.c_str(), Wide(value != nullptr ? value : "").c_str()) == 0 ? 0 : -1;
}

extern "C" int unsetenv(const char* name) {
  if (name == nullptr) return -1;
  return _wputenv_s(Wide(name).c_str(), L"") == 0 ? 0 : -1;
}

extern "C" char* mkdtemp(char* pattern) {
  const size_t n = std::strlen(pattern);
  if (n < 6 || std::strcmp(pattern + n - 6, "XXXXXX") != 0) return nullptr;
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = n - 6; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      pattern[i] = kLetters[(seed >> 16) % 36];
    }
    if (CreateDirectoryW(Wide(pattern).c_str(), nullptr)) return pattern;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}
