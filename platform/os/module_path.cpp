// Finds the module's own path through the dynamic loader.
#include "platform/os/module_path.h"

#include <dlfcn.h>

namespace iplug {

namespace {
// Asks the dynamic loader which shared object holds a function private to this file, then works
// out the resources folder from that path as text alone, without looking whether the folder
// exists.
void AnchorInThisModule() {}
}  // namespace

std::string ModuleBinaryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&AnchorInThisModule), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

std::string ModuleResourcesPath() {
  return BundleResourcesPathFor(ModuleBinaryPath());
}

std::string BundleResourcesPathFor(const std::string& binary) {
  // .../Contents/x86_64-linux/<name>.so -> .../Contents/Resources/
  const auto slash = binary.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string archDir = binary.substr(0, slash);
  const auto slash2 = archDir.rfind('/');
  if (slash2 == std::string::npos) return {};
  const std::string contents = archDir.substr(0, slash2);
  // Nine is the length of "/Contents". The slash is part of the match, so /x/MyContents/arch/a.so
  // gives an empty result.
  if (contents.size() < 9 || contents.compare(contents.size() - 9, 9, "/Contents") != 0) return {};
  return contents + "/Resources/";
}

}  // namespace iplug
