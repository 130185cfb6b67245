// Where the test programs find the bundle the build just made.
#pragma once

#include <cstdlib>
#include <string>

namespace ostrel::test {

// The build tree's Ostrel.vst3 (ctest sets OSTREL_BUILD_DIR; the current folder otherwise).
inline std::string BuiltBundlePath() {
  const char* dir = std::getenv("OSTREL_BUILD_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/Ostrel.vst3";
}

}  // namespace ostrel::test
