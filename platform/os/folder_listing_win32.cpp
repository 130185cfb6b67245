// Folder listing on Windows with the wide find functions, so every name comes back whole in
// UTF-8, whatever the user's code page.
#include <windows.h>

#include "platform/os/folder_listing.h"
#include "platform/os/wide_path_win32.h"

namespace iplug {

namespace {

// A link or junction is looked at through it: what it points to decides; a dangling one is a
// file, as elsewhere.
FolderEntryKind KindThroughLink(const std::wstring& path) {
  HANDLE target = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return FolderEntryKind::File;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool folder = GetFileInformationByHandle(target, &info) != 0 &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  CloseHandle(target);
  return folder ? FolderEntryKind::Folder : FolderEntryKind::File;
}

}  // namespace

bool ListFolderUtf8(const char* path, std::vector<FolderEntry>& entries) {
  std::wstring folder;
  if (path == nullptr || path[0] == '\0' || !win32::WidePath(path, folder)) return false;
  if (folder.back() != L'\\') folder.push_back(L'\\');
  const std::wstring pattern = folder + L"*";
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    const wchar_t* name = found.cFileName;
    if (std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0) continue;
    FolderEntryKind kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                               ? FolderEntryKind::Folder
                               : FolderEntryKind::File;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
      kind = KindThroughLink(folder + name);
    entries.push_back({win32::Utf8Text(name, std::wcslen(name)), kind});
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return true;
}

}  // namespace iplug
