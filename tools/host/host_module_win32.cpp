// The test host's module loading on Windows: LoadLibraryW of the bundle's DLL, InitDll and the
// factory, as a Windows host does.
#include <windows.h>

#include "platform/os/wide_path_win32.h"
#include "tools/host/plugin_host.h"

namespace ostrel::host {

using namespace Steinberg;

// Derives the DLL's path from the bundle folder, loads it, runs InitDll and then fetches the
// factory; a failure returns null with the reason in error. For C:\x\Ostrel.vst3 the file is
// C:\x\Ostrel.vst3/Contents/x86_64-win/Ostrel.vst3, so folder and DLL share a name. The destructor
// reverses the steps that were completed.
std::unique_ptr<HostModule> HostModule::Load(const std::string& bundle, std::string& error) {
  std::string dir = bundle;
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  // Either separator may come last, as Windows paths can mix both.
  const auto slash = dir.find_last_of("/\\");
  std::string base = dir.substr(slash == std::string::npos ? 0 : slash + 1);
  if (base.size() > 5 && base.compare(base.size() - 5, 5, ".vst3") == 0)
    base.resize(base.size() - 5);
  const std::string dll = dir + "/Contents/x86_64-win/" + base + ".vst3";

  std::unique_ptr<HostModule> module(new HostModule());
  // The path is widened first, so folder names outside the system's code page still load.
  module->handle_ = LoadLibraryW(iplug::win32::WideText(dll).c_str());
  if (module->handle_ == nullptr) {
    error = "cannot load " + dll + ": error " + std::to_string(GetLastError());
    return nullptr;
  }
  auto entry = reinterpret_cast<bool (*)()>(module->Symbol("InitDll"));
  module->exit_ = reinterpret_cast<bool (*)()>(module->Symbol("ExitDll"));
  auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(module->Symbol("GetPluginFactory"));
  if (entry == nullptr || module->exit_ == nullptr || getFactory == nullptr) {
    error = "invalid VST3 module (missing InitDll, ExitDll or GetPluginFactory)";
    // Cleared so that the destructor frees the DLL without an ExitDll that no successful InitDll
    // preceded.
    module->exit_ = nullptr;
    return nullptr;
  }
  if (!entry()) {
    error = "InitDll failed";
    module->exit_ = nullptr;
    return nullptr;
  }
  module->factory_ = getFactory();
  // InitDll has succeeded by now, so exit_ is kept and ExitDll runs during destruction.
  if (module->factory_ == nullptr) {
    error = "GetPluginFactory returned null";
    return nullptr;
  }
  return module;
}

// FreeLibrary must be last, because releasing the factory and calling ExitDll still execute code
// in the DLL.
HostModule::~HostModule() {
  if (factory_ != nullptr) factory_->release();
  if (exit_ != nullptr) exit_();
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* HostModule::Symbol(const char* name) const {
  return handle_ != nullptr
             ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name))
             : nullptr;
}

}  // namespace ostrel::host
