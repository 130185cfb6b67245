// The bundle's Resources folder from the module's path, the same on every system.
#include "platform/os/module_path.h"

namespace iplug {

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
