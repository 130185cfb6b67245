// Where the font files live: beside the loaded module in the bundle, or in the build tree.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/canvas.h"

namespace iplug::igraphics {
namespace {

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Contents/x86_64-linux/Ostrel.so -> Contents/Resources.
std::string ModuleResources() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleResources), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  const std::string folder = ParentOf(ParentOf(info.dli_fname)) + "/Resources";
  return IsDirectory(folder) ? folder : std::string();
}

}  // namespace

std::string FontFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  if (std::string module = ModuleResources(); !module.empty()) return module;
  if (const char* build = std::getenv("OSTREL_BUILD_DIR"); build != nullptr && *build != 0) {
    return std::string(build) + "/Ostrel.vst3/Contents/Resources";
  }
  return ".";
}

void SetFontFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  FolderOverride() = std::move(folder);
}

}  // namespace iplug::igraphics
