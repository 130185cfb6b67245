// Where the test programs find the bundle the build just made, and the one way they load it and
// make an instance of it as a host does (programs that use these link ostrel_testhost).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tools/host/plugin_host.h"

namespace ostrel::test {

// The build tree's Ostrel.vst3 (ctest sets OSTREL_BUILD_DIR; the current folder otherwise).
inline std::string BuiltBundlePath() {
  const char* dir = std::getenv("OSTREL_BUILD_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/Ostrel.vst3";
}

// The built bundle, loaded through its exports; null (and the running test failed) when not.
inline std::unique_ptr<host::HostModule> LoadBuiltBundle() {
  std::string error;
  auto module = host::HostModule::Load(BuiltBundlePath(), error);
  EXPECT_TRUE(module) << error;
  return module;
}

// An instance of the module's audio class, made as a host does; null (and the running test
// failed) when not.
inline std::unique_ptr<host::HostInstance> NewBundleInstance(const host::HostModule& module,
                                                             bool groupEdits = true) {
  std::string error;
  auto inst = host::HostInstance::CreateFirstAudio(module, error, groupEdits);
  EXPECT_TRUE(inst) << error;
  return inst;
}

}  // namespace ostrel::test
