// Finds the module's own path through the dynamic loader.
#include <dlfcn.h>

#include "platform/os/module_path.h"

namespace iplug {

namespace {
void AnchorInThisModule() {}
}  // namespace

std::string ModuleBinaryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&AnchorInThisModule), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

}  // namespace iplug
