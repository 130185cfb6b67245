// The bundle's Resources folder from the module's path.
#include "platform/os/module_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ModulePath, ResourcesFolderSitsBesideTheArchitectureFolder) {
  const struct {
    const char* binary;
    const char* resources;
  } cases[] = {
      {"/home/u/.vst3/Ostrel.vst3/Contents/x86_64-linux/Ostrel.so",
       "/home/u/.vst3/Ostrel.vst3/Contents/Resources/"},
      {"/opt/a b/Ostrel.vst3/Contents/x86_64-linux/Ostrel.so",
       "/opt/a b/Ostrel.vst3/Contents/Resources/"},
      {"/usr/lib/libOstrel.so", ""},
      {"Ostrel.so", ""},
      {"", ""},
      // The Windows bundle, its path as the module path gives it ("/" separators).
      {"C:/Program Files/Common Files/VST3/Ostrel.vst3/Contents/x86_64-win/Ostrel.vst3",
       "C:/Program Files/Common Files/VST3/Ostrel.vst3/Contents/Resources/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(iplug::BundleResourcesPathFor(c.binary), c.resources) << c.binary;
  EXPECT_FALSE(iplug::ModuleBinaryPath().empty());
}

}  // namespace
