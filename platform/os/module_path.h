// Where the loaded module lives: its .so path and the bundle's Resources folder.
#pragma once

#include <string>

namespace iplug {

// The path of the shared object that holds this code, empty when it cannot be found. [any-thread]
std::string ModuleBinaryPath();
// The bundle's Contents/Resources folder with a trailing '/', found from the module's path
// (<name>.vst3/Contents/x86_64-linux/<name>.so); empty when the module is not in a bundle. The
// one way to the bundle's resources.
std::string ModuleResourcesPath();
// The same for a given .so path.
std::string BundleResourcesPathFor(const std::string& binaryPath);

}  // namespace iplug
