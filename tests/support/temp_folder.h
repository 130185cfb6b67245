// A new, empty scratch folder for a test, as an absolute path of the system it runs on: under
// /tmp (or TMPDIR) on Linux; on Windows under OSTREL_WINDOWS_TMP (the Wine runner points it at
// Z:\tmp) or the user's temporary folder, written with the system's "\".
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#endif

namespace ostrel::test {

// Empty when no folder could be made.
inline std::string MakeTempFolder(const std::string& prefix) {
#ifdef _WIN32
  const char* base = std::getenv("OSTREL_WINDOWS_TMP");
  std::string root;
  if (base != nullptr && base[0] != '\0') {
    root = base;
  } else {
    std::error_code error;
    root = std::filesystem::temp_directory_path(error).string();
  }
  while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.pop_back();
  std::string pattern = root + "\\" + prefix + "-XXXXXX";
#else
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
#endif
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// A UTF-8 path as std::filesystem takes it on every system (on Windows a plain char path would
// be read in the user's code page).
inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The path with "/" separators, as the plug-in builds its own paths (the same text on Linux).
inline std::string Slashed(const std::filesystem::path& path) {
  return path.generic_string();
}

// The checks below take paths of any length (std::filesystem of the Windows C++ library stops
// at 260 characters; the plug-in's own paths go to 1023). "/" or the system's separator.
#ifdef _WIN32
inline std::wstring LongPath(const std::string& path) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
  wide.resize(wide.size() - 1);
  std::wstring out = L"\\\\?\\";
  for (wchar_t c : wide) {
    if (c == L'/') c = L'\\';
    if (c == L'\\' && !out.empty() && out.back() == L'\\' && out.size() > 4) continue;
    out.push_back(c);
  }
  return out;
}
inline std::string FromWide(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(n > 0 ? static_cast<size_t>(n) : 1, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), n, nullptr, nullptr);
  text.resize(text.size() - 1);
  return text;
}
#endif

inline bool ExistsAt(const std::string& path) {
#ifdef _WIN32
  return GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
#endif
}

// Creates the folder and the missing ones above it; true when it exists afterwards.
inline bool CreateFoldersAt(const std::string& path) {
#ifdef _WIN32
  for (size_t i = 3; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '/' || path[i] == '\\')
      CreateDirectoryW(LongPath(path.substr(0, i)).c_str(), nullptr);
  return ExistsAt(path);
#else
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
  return std::filesystem::is_directory(path, ignored);
#endif
}

// Every file and folder below root, as root + "/" + relative path with "/" separators.
inline std::vector<std::string> TreeBelow(const std::string& root) {
  std::vector<std::string> found;
#ifdef _WIN32
  std::vector<std::string> pending = {Slashed(root)};
  while (!pending.empty()) {
    const std::string folder = pending.back();
    pending.pop_back();
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((LongPath(folder) + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::string path = folder + "/" + FromWide(name);
      found.push_back(path);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) pending.push_back(path);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
#else
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored))
    found.push_back(Slashed(entry.path()));
#endif
  return found;
}

// Removes root and everything below it; failures pass.
inline void RemoveTree(const std::string& root) {
#ifdef _WIN32
  std::vector<std::string> all = TreeBelow(root);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const std::wstring wide = LongPath(*it);
    if (!DeleteFileW(wide.c_str())) RemoveDirectoryW(wide.c_str());
  }
  RemoveDirectoryW(LongPath(root).c_str());
#else
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
#endif
}

}  // namespace ostrel::test
