// The test host's module loading on Linux: dlopen, ModuleEntry and the factory.
#include <dlfcn.h>

#include "tools/host/plugin_host.h"

namespace ostrel::host {

using namespace Steinberg;

// Turns a bundle folder into a ready factory, or returns null with the reason in error. The
// library is named after the folder: /x/Ostrel.vst3/ leads to
// /x/Ostrel.vst3/Contents/x86_64-linux/Ostrel.so. ModuleEntry has to succeed before the factory is
// fetched, and the destructor undoes whatever part was reached.
std::unique_ptr<HostModule> HostModule::Load(const std::string& bundle, std::string& error) {
  std::string dir = bundle;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const auto slash = dir.rfind('/');
  std::string base = dir.substr(slash == std::string::npos ? 0 : slash + 1);
  // A folder named just ".vst3" keeps its name, so the base does not become empty.
  if (base.size() > 5 && base.compare(base.size() - 5, 5, ".vst3") == 0)
    base.resize(base.size() - 5);
  const std::string so = dir + "/Contents/x86_64-linux/" + base + ".so";

  std::unique_ptr<HostModule> module(new HostModule());
  module->handle_ = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module->handle_ == nullptr) {
    const char* why = dlerror();
    error = "cannot load " + so + ": " + (why != nullptr ? why : "?");
    return nullptr;
  }
  auto entry = reinterpret_cast<bool (*)(void*)>(module->Symbol("ModuleEntry"));
  module->exit_ = reinterpret_cast<bool (*)()>(module->Symbol("ModuleExit"));
  auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(module->Symbol("GetPluginFactory"));
  if (entry == nullptr || module->exit_ == nullptr || getFactory == nullptr) {
    error = "invalid VST3 module (missing ModuleEntry, ModuleExit or GetPluginFactory)";
    // ModuleEntry has not run, so the destructor must close the library without calling
    // ModuleExit.
    module->exit_ = nullptr;
    return nullptr;
  }
  if (!entry(module->handle_)) {
    error = "ModuleEntry failed";
    module->exit_ = nullptr;
    return nullptr;
  }
  module->factory_ = getFactory();
  // Here exit_ stays set: the entry succeeded and has to be matched by ModuleExit.
  if (module->factory_ == nullptr) {
    error = "GetPluginFactory returned null";
    return nullptr;
  }
  return module;
}

// Reverse order of loading: the factory's release and ModuleExit both run code from the library,
// so dlclose comes last.
HostModule::~HostModule() {
  if (factory_ != nullptr) factory_->release();
  if (exit_ != nullptr) exit_();
  if (handle_ != nullptr) dlclose(handle_);
}

void* HostModule::Symbol(const char* name) const {
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

}  // namespace ostrel::host
