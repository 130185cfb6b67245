// Where the loaded module lives: its .so path and the bundle's Resources folder.
#pragma once

#include <string>

namespace iplug {

// The path of the shared object that holds this code, empty when it cannot be found. Any thread.
std::string ModuleBinaryPath();
// The bundle's Contents/Resources folder with a trailing '/', found from the module's path
// (Ostrel.vst3/Contents/x86_64-linux/Ostrel.so); empty when the module is not in a bundle.
std::string ModuleResourcesPath();
// The same for a given .so path.
std::string BundleResourcesPathFor(const std::string& binaryPath);

}  // namespace iplug
