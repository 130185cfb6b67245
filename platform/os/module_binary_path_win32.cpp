// Finds the module's own file through the loader: the DLL that holds this code.
#include <windows.h>

#include <vector>

#include "platform/os/module_path.h"
#include "platform/os/this_module_win32.h"
#include "platform/os/wide_path_win32.h"

namespace iplug {

HMODULE win32::ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&win32::ThisModule), &module);
  return module;
}

std::string ModuleBinaryPath() {
  const HMODULE module = win32::ThisModule();
  if (module == nullptr) return {};
  // The path may pass the classic limit: grow the buffer until it fits.
  std::vector<wchar_t> buffer(MAX_PATH);
  while (buffer.size() <= 32768) {
    const DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return win32::Utf8Path(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

}  // namespace iplug
