// Where the font files live: in the loaded module's bundle, or in the build tree's bundle.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/os/module_path.h"

namespace iplug::igraphics {
namespace {

// Picks the folder that font files are read from, trying sources in turn: a folder set through
// SetFontFolder, the module's own resources, a bundle in the build tree named by an environment
// variable, then the current directory. Only the override is remembered; without one, each
// FontFolder call searches the disk again.
std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ModuleResources() {
  std::string folder = ModuleResourcesPath();
  if (!folder.empty()) folder.pop_back();  // the trailing '/'
  return !folder.empty() && IsDirectory(folder) ? folder : std::string();
}

// The Resources folder of the first bundle ("*.vst3", by name) in `build` with one.
std::string BuildTreeResources(const std::string& build) {
  DIR* dir = opendir(build.c_str());
  if (dir == nullptr) return {};
  std::vector<std::string> bundles;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The length test keeps size() - 5 from wrapping and skips an entry named just ".vst3".
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0) bundles.push_back(name);
  }
  closedir(dir);
  // readdir gives no fixed order, so sorting makes the pick repeatable when several bundles have
  // resources.
  std::sort(bundles.begin(), bundles.end());
  for (const std::string& bundle : bundles) {
    const std::string folder = build + "/" + bundle + "/Contents/Resources";
    if (IsDirectory(folder)) return folder;
  }
  return {};
}

}  // namespace

std::string FontFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  if (std::string module = ModuleResources(); !module.empty()) return module;
  if (const char* build = std::getenv("OSTREL_BUILD_DIR"); build != nullptr && *build != 0) {
    if (std::string built = BuildTreeResources(build); !built.empty()) return built;
  }
  return ".";
}

// "/a/b//" is stored as "/a/b", while "/" stays whole. An empty string drops the override and
// brings back the search.
void SetFontFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  FolderOverride() = std::move(folder);
}

}  // namespace iplug::igraphics
