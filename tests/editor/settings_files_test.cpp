// The small files of the documents folder: each is replaced whole, so a link planted under its
// name is replaced by a file of ours and what it points at is never written or created.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/gen_driver.h"
#include "core/settings.h"
#include "editor/welcome_card.h"
#include "tests/support/scratch_profile.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DocumentFiles, ALinkPlantedUnderTheNameIsReplacedNotFollowed) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine makes no symbolic links; on Windows the same replace-by-rename write is "
                  "checked against a locked file in test_windows";
#endif
  const struct {
    const char* name;
    std::function<void()> write;
    const char* written;
  } files[] = {
      {"gen.cfg",
       [] {
         WriteGenCounters(GenCounters{1, 0, 12, 0, 0, 3});
       },
       "1 0 12 0 0 3 "},
      {".onboarded", [] { SetOnboarded(false); }, "1"},
      {"ui.cfg",
       [] {
         ThemeSetting = 1;
         SaveUiConfig();
       },
       "0 1 0 100 1\n"},
  };
  for (const auto& f : files) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (dangling ? " dangling" : " to a file"));
      ScratchProfile profile;
      const fs::path docs = fs::path(profile.Folder()) / "Documents" / "Quillworks Ostrel";
      const fs::path outside = fs::path(profile.Folder()) / "elsewhere";
      fs::create_directories(docs);
      if (!dangling) std::ofstream(outside, std::ios::binary) << "keep me";
      fs::create_symlink(outside, docs / f.name);
      f.write();
      EXPECT_FALSE(fs::is_symlink(fs::symlink_status(docs / f.name)));
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(docs / f.name)));
      EXPECT_EQ(Contents(docs / f.name), f.written);
      if (dangling)
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
      else
        EXPECT_EQ(Contents(outside), "keep me");
      // Nothing of the write is left behind beside it.
      int entries = 0;
      for (const auto& e : fs::directory_iterator(docs))
        entries += e.path().filename() != "Presets";
      EXPECT_EQ(entries, 1);
    }
  }
}

}  // namespace
}  // namespace ostrel::test
