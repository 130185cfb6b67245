// The documents folder, the sibling folder move and "ui.cfg"; never the real home.
#include "core/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/os/files.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void RestoreEnv(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// A temporary profile folder (both USERPROFILE and HOME point at it) and fresh settings.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ostrel-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    profile_ = pattern;
    savedProfile_ = GetEnv("USERPROFILE");
    savedHome_ = GetEnv("HOME");
    setenv("USERPROFILE", profile_.c_str(), 1);
    setenv("HOME", profile_.c_str(), 1);
    ResetSettingsForTest();
  }
  void TearDown() override {
    RestoreEnv("USERPROFILE", savedProfile_);
    RestoreEnv("HOME", savedHome_);
    ResetSettingsForTest();
    std::error_code ignored;
    fs::remove_all(profile_, ignored);
  }

  fs::path Documents() const { return fs::path(profile_) / "Documents" / "Quillworks Ostrel"; }

  void WriteUiConfig(const std::string& text) {
    fs::create_directories(Documents());
    std::ofstream(Documents() / "ui.cfg", std::ios::binary) << text;
  }

  std::string ReadUiConfig() const {
    std::ifstream in(Documents() / "ui.cfg", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string profile_;
  std::optional<std::string> savedProfile_, savedHome_;
};

TEST_F(SettingsTest, FoldersUnderTheProfile) {
  EXPECT_EQ(std::string(GetDocumentsFolder()), Documents().string());
  EXPECT_EQ(std::string(GetPresetsFolder()), (Documents() / "Presets").string());
  EXPECT_FALSE(fs::exists(Documents())) << "finding the folder must not create it";
  CreateDocumentsFolder();
  EXPECT_TRUE(fs::is_directory(Documents()));
}

TEST_F(SettingsTest, ProfileThenHome) {
  const std::string home = profile_ + "/home";
  struct Case {
    const char* profile;  // null: unset
    std::string expected;
    bool usable;
  };
  const Case cases[] = {
      {profile_.c_str(), profile_ + "/Documents/Quillworks Ostrel", true},
      {nullptr, home + "/Documents/Quillworks Ostrel", true},
      {"", home + "/Documents/Quillworks Ostrel", true},
      {"relative/dir", "relative/dir/Documents/Quillworks Ostrel", false},
  };
  for (const Case& c : cases) {
    ResetSettingsForTest();
    setenv("HOME", home.c_str(), 1);
    if (c.profile)
      setenv("USERPROFILE", c.profile, 1);
    else
      unsetenv("USERPROFILE");
    EXPECT_EQ(std::string(GetDocumentsFolder()), c.expected);
    EXPECT_EQ(DocumentsFolderUsable(), c.usable) << c.expected;
  }
}

TEST_F(SettingsTest, UiConfigLines) {
  struct Case {
    const char* line;
    int32_t theme;
    bool latin;
    float scale;
    bool highQuality;
  };
  // Load-time values: theme 0, Cyrillic, scale 1, high quality on.
  const Case cases[] = {
      {"0 1", 1, false, 1.0f, true},
      {"0 7 1 150 0\n", 0, true, 1.5f, false},
      {"0 1 0 74 1\n", 1, false, 1.0f, true},
      {"0 6 0 200 1\n", 6, false, 2.0f, true},
      {"0 -1 0 201 1\n", 0, false, 1.0f, true},
      {"0 2 5 75 3\n", 2, true, 0.75f, true},
      {"9 3 1 x 0\n", 3, true, 1.0f, true},  // reading stops at the first non-number
      {"", 0, false, 1.0f, true},
      {"garbage", 0, false, 1.0f, true},
      {"0 1 1 99999999999999999999 0", 1, true, 1.0f, false},  // read, out of range
      {"\n  0\t4\n1 125 0 77 88", 4, true, 1.25f, false},
  };
  for (const Case& c : cases) {
    ResetSettingsForTest();
    WriteUiConfig(c.line);
    LoadUiConfig();
    EXPECT_EQ(ThemeSetting, c.theme) << '"' << c.line << '"';
    EXPECT_EQ(LatinLettering, c.latin) << '"' << c.line << '"';
    EXPECT_FLOAT_EQ(UiScale, c.scale) << '"' << c.line << '"';
    EXPECT_EQ(HighQualityOversampling.load(), c.highQuality) << '"' << c.line << '"';
  }
}

TEST_F(SettingsTest, MissingUiConfigKeepsLoadTimeValues) {
  LoadUiConfig();
  EXPECT_EQ(ThemeSetting, 0);
  EXPECT_FALSE(LatinLettering);
  EXPECT_FLOAT_EQ(UiScale, 1.0f);
  EXPECT_TRUE(HighQualityOversampling.load());
}

TEST_F(SettingsTest, SaveWritesTheLineAndReadsBack) {
  const std::pair<float, const char*> cases[] = {
      {1.25f, "0 1 1 125 0\n"}, {0.75f, "0 1 1 75 0\n"}, {1.125f, "0 1 1 113 0\n"}};
  for (const auto& [scale, line] : cases) {
    ThemeSetting = 1;
    LatinLettering = true;
    HighQualityOversampling.store(false);
    UiScale = scale;
    SaveUiConfig();  // creates the folder chain itself
    EXPECT_EQ(ReadUiConfig(), line);
  }
  ResetSettingsForTest();
  LoadUiConfig();
  EXPECT_EQ(ThemeSetting, 1);
  EXPECT_TRUE(LatinLettering);
  EXPECT_FLOAT_EQ(UiScale, 1.13f);
  EXPECT_FALSE(HighQualityOversampling.load());
}

TEST_F(SettingsTest, LoadOnceReadsOnlyTheFirstTime) {
  WriteUiConfig("0 1 1 150 0\n");
  LoadUiConfigOnce();
  EXPECT_FALSE(HighQualityOversampling.load());
  HighQualityOversampling.store(true);  // the settings menu changed it since
  LoadUiConfigOnce();
  EXPECT_TRUE(HighQualityOversampling.load());
}

TEST_F(SettingsTest, SiblingFolderMovesOverWhenAlone) {
  const fs::path sibling = fs::path(profile_) / "Documents" / "Quillworks Tembrix";
  fs::create_directories(sibling / "Presets" / "User");
  std::ofstream(sibling / "Presets" / "User" / "Mine.ostrel") << "sound";
  GetDocumentsFolder();
  EXPECT_FALSE(fs::exists(sibling));
  EXPECT_TRUE(fs::exists(Documents() / "Presets" / "User" / "Mine.ostrel"));
}

TEST_F(SettingsTest, SiblingFolderStaysWhenBothExist) {
  const fs::path sibling = fs::path(profile_) / "Documents" / "Quillworks Tembrix";
  fs::create_directories(sibling / "Presets");
  fs::create_directories(Documents());
  std::ofstream(Documents() / "ui.cfg") << "0 1 0 100 1\n";
  GetDocumentsFolder();
  EXPECT_TRUE(fs::is_directory(sibling / "Presets"));
  EXPECT_TRUE(fs::exists(Documents() / "ui.cfg"));
  EXPECT_FALSE(fs::exists(Documents() / "Presets"));
}

// A relative profile folder would put files in the host's working directory: nothing is
// created, written or moved, though the folder's text is still given.
TEST_F(SettingsTest, RelativeProfileWritesNothing) {
  const fs::path workingBefore = fs::current_path();
  fs::current_path(profile_);
  fs::create_directories("C:/Documents/Quillworks Tembrix");
  setenv("USERPROFILE", "C:", 1);
  EXPECT_STREQ(GetDocumentsFolder(), "C:/Documents/Quillworks Ostrel");
  EXPECT_FALSE(DocumentsFolderUsable());
  CreateDocumentsFolder();
  SaveUiConfig();
  EXPECT_FALSE(fs::exists("C:/Documents/Quillworks Ostrel"));
  EXPECT_TRUE(fs::exists("C:/Documents/Quillworks Tembrix"));
  EXPECT_EQ(iplug::OpenFileUtf8("C:/Documents/probe", "wb"), nullptr);
  EXPECT_FALSE(fs::exists("C:/Documents/probe"));
  fs::current_path(workingBefore);
}

TEST_F(SettingsTest, FolderTextIsCapped) {
  const std::string deep = profile_ + "/" + std::string(800, 'd');
  setenv("USERPROFILE", deep.c_str(), 1);
  EXPECT_EQ(std::string(GetDocumentsFolder()).size(), 699u);
  EXPECT_EQ(std::string(GetPresetsFolder()).size(), 699u);
  CreateDocumentsFolder();  // names too long for the system: passed over silently
  SaveUiConfig();
}

TEST(Files, OpenByUtf8PathAndStat) {
  char pattern[] = "/tmp/ostrel-files-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/Пресет ü.txt";
  std::FILE* file = iplug::OpenFileUtf8(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC) << "a host's child would inherit it";
  std::fputs("12345", file);
  std::fclose(file);
  iplug::FileStat stat;
  ASSERT_TRUE(iplug::StatFileUtf8(path.c_str(), stat));
  EXPECT_FALSE(stat.isFolder);
  EXPECT_EQ(stat.sizeBytes, 5);
  ASSERT_TRUE(iplug::StatFileUtf8(pattern, stat));
  EXPECT_TRUE(stat.isFolder);
  file = iplug::OpenUtf8PathFile(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::fgetc(file), '1');
  std::fclose(file);
  EXPECT_EQ(iplug::OpenUtf8PathFile(path.c_str(), "this mode is too long"), nullptr);
  EXPECT_EQ(iplug::OpenUtf8PathFile("", "rb"), nullptr);
  EXPECT_EQ(iplug::OpenUtf8PathFile(nullptr, "rb"), nullptr);
  EXPECT_FALSE(iplug::StatFileUtf8((std::string(pattern) + "/missing").c_str(), stat));
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

// The documents' opening takes paths of up to 1023 UTF-16 code units: counted neither in bytes
// nor in code points.
TEST(Files, DocumentPathsUpTo1023Utf16Units) {
  char pattern[] = "/tmp/ostrel-files-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;
  for (int i = 0; i < 4; ++i) {
    folder += "/" + std::string(200, 'a');
    ASSERT_TRUE(fs::create_directory(folder));
  }
  const size_t nameUnits = 1023 - folder.size() - 1;  // names of a path of exactly 1023 units
  struct Case {
    std::string name;
    bool opens;
  };
  const Case cases[] = {
      {std::string(nameUnits, 'b'), true},
      {std::string(nameUnits + 1, 'b'), false},
      // Two bytes, one unit: 1024 bytes, 1023 units.
      {"\xC3\xA9" + std::string(nameUnits - 1, 'b'), true},
      // Four bytes, two units: 1023 code points, 1024 units.
      {"\xF0\x9D\x84\x9E" + std::string(nameUnits - 1, 'b'), false},
  };
  for (const Case& c : cases) {
    const std::string path = folder + "/" + c.name;
    std::FILE* file = iplug::OpenFileUtf8(path.c_str(), "wb");
    EXPECT_EQ(file != nullptr, c.opens) << path.size() << " bytes";
    if (file != nullptr) std::fclose(file);
    EXPECT_EQ(fs::exists(path), c.opens);
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

}  // namespace
}  // namespace ostrel
