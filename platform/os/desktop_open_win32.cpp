// Opening links and folders on Windows: the shell opens them, never through a command line.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/os/desktop_open.h"
#include "platform/os/user_folder.h"
#include "platform/os/wide_path_win32.h"

namespace iplug {
namespace {

// The shell answers a number above 32 when it started something.
bool ShellOpen(const std::wstring& target) {
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool IsOpenableFolder(const std::string& path) {
  if (path.find('\0') != std::string::npos || !IsAbsolutePath(path.c_str())) return false;
  std::wstring wide;
  if (!win32::WidePath(path.c_str(), wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The shell itself is the opener on Windows: there is no program to find.
std::string FindDesktopOpener() {
  return {};
}

bool SpawnDetached(const std::string& program, const std::string& argument) {
  std::wstring wideProgram, wideArgument;
  if (!IsAbsolutePath(program.c_str()) || !win32::WideText(program.c_str(), wideProgram) ||
      !win32::WideText(argument.c_str(), wideArgument))
    return false;
  std::wstring line = L"\"" + wideProgram + L"\" ";
  win32::AppendQuotedArgument(line, wideArgument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(wideProgram.c_str(), line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool OpenWebLink(std::string_view address) {
  if (!IsOpenableWebLink(address)) return false;
  std::wstring wide;
  return win32::WideText(std::string(address).c_str(), wide) && ShellOpen(wide);
}

bool ShowInFileExplorer(const std::string& folder) {
  if (!IsOpenableFolder(folder)) return false;
  std::wstring wide;
  return win32::WidePath(folder.c_str(), wide) && ShellOpen(wide);
}

}  // namespace iplug
