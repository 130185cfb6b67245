// The documents folder, the sibling folder move and "ui.cfg"; never the real home.
#include "core/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/os/files.h"
#include "tests/support/temp_folder.h"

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
    // The system's own form goes to the environment; the tests compare with "/" separators,
    // the form the plug-in builds its paths in.
    const std::string made = test::MakeTempFolder("ostrel-settings");
    ASSERT_FALSE(made.empty());
    profile_ = test::Slashed(made);
    savedProfile_ = GetEnv("USERPROFILE");
    savedHome_ = GetEnv("HOME");
    setenv("USERPROFILE", made.c_str(), 1);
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
  EXPECT_EQ(std::string(GetDocumentsFolder()), test::Slashed(Documents()));
  EXPECT_EQ(std::string(GetPresetsFolder()), test::Slashed(Documents() / "Presets"));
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
  const std::string native = fs::path(profile_).make_preferred().string();
  const std::string nativeEndingInSeparator = native + "\\";
#ifdef _WIN32
  // Windows has no HOME to fall back on: the drive "C:" stands in for the profile, and a path
  // on it is whole. A path only relative to a drive or to the current one is not.
  const Case cases[] = {
      {profile_.c_str(), profile_ + "/Documents/Quillworks Ostrel", true},
      {native.c_str(), profile_ + "/Documents/Quillworks Ostrel", true},
      {nativeEndingInSeparator.c_str(), profile_ + "//Documents/Quillworks Ostrel", true},
      {nullptr, "C:/Documents/Quillworks Ostrel", true},
      {"", "C:/Documents/Quillworks Ostrel", true},
      {"relative\\dir", "relative/dir/Documents/Quillworks Ostrel", false},
      {"C:relative", "C:relative/Documents/Quillworks Ostrel", false},
      {"\\Users\\x", "/Users/x/Documents/Quillworks Ostrel", false},
      {"\\\\server\\share\\x", "//server/share/x/Documents/Quillworks Ostrel", true},
  };
#else
  const Case cases[] = {
      {profile_.c_str(), profile_ + "/Documents/Quillworks Ostrel", true},
      {native.c_str(), profile_ + "/Documents/Quillworks Ostrel", true},
      {nullptr, home + "/Documents/Quillworks Ostrel", true},
      {"", home + "/Documents/Quillworks Ostrel", true},
      {"relative/dir", "relative/dir/Documents/Quillworks Ostrel", false},
  };
#endif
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
#ifdef _WIN32
  GTEST_SKIP() << "on Windows \"C:/Documents\" is a whole path (see ProfileThenHome)";
#endif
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

// A path that would not fit is never cut: with profile folders of 600 to 4000 bytes (nested
// folders of at most 200 bytes each) nothing is created or written anywhere but in
// "<profile>/Documents/Quillworks Ostrel/", and where that fits, "ui.cfg" is saved there.
TEST_F(SettingsTest, LongProfilesWriteOnlyInsideTheirFolderOrNowhere) {
  // The documents folder is 28 bytes longer than the profile: 671 is the last that fits.
  const size_t lengths[] = {600, 650, 660, 670,  671,  672,  675,  680,  689,
                            699, 700, 760, 1000, 1023, 1100, 2000, 3000, 4000};
  for (const size_t length : lengths) {
    const std::string root = profile_ + "/r";
    test::RemoveTree(root);
    std::string folder = root;
    while (folder.size() < length) {
      const size_t part = std::min<size_t>(200, length - folder.size() - 1);
      folder += '/';  // appended, not "/" + string, which GCC 12 at -O3 misreads as an overlap
      folder.append(std::max<size_t>(part, 1), 'p');
    }
    ASSERT_EQ(folder.size(), length);
    ASSERT_TRUE(test::CreateFoldersAt(folder));
    setenv("USERPROFILE", folder.c_str(), 1);
    ResetSettingsForTest();
    UiScale = 1.5f;
    GetDocumentsFolder();
    CreateDocumentsFolder();
    SaveUiConfig();
    LoadUiConfig();
    GetPresetsFolder();
    for (const char* name : {"gen.cfg", "Presets/User/Sound.ostrel"}) {
      const std::string path = DocumentPath(name);
      if (path.empty()) continue;
      EXPECT_EQ(path.rfind(folder + "/Documents/Quillworks Ostrel/", 0), 0u) << path;
    }

    const std::string documents = folder + "/Documents";
    const std::string own = documents + "/Quillworks Ostrel";
    int created = 0;
    for (const std::string& path : test::TreeBelow(root)) {
      if (folder.rfind(path, 0) == 0 &&
          (path.size() == folder.size() || folder[path.size()] == '/'))
        continue;  // the profile's own chain
      ++created;
      const bool inside = path == documents || path == own || path.rfind(own + "/", 0) == 0;
      EXPECT_TRUE(inside) << length << "-byte profile wrote " << path.substr(folder.size());
    }
    const bool fits = own.size() <= kMaxFolderPathBytes;
    EXPECT_EQ(DocumentsFolderUsable(), fits) << length;
    EXPECT_EQ(test::ExistsAt(own + "/ui.cfg"), fits) << length;
    if (!fits) {
      EXPECT_EQ(created, 0) << length;
      EXPECT_STREQ(GetDocumentsFolder(), "") << length;
      EXPECT_STREQ(GetPresetsFolder(), "") << length;
    }
  }
}

TEST_F(SettingsTest, DocumentPathsStayInsideTheFolder) {
  const std::string own = test::Slashed(Documents());
  struct Case {
    std::string relative;
    PathKind kind;
    std::string expected;  // empty: no path
  };
  const Case cases[] = {
      {"ui.cfg", PathKind::kFile, own + "/ui.cfg"},
      {"Presets/User/A.ostrel", PathKind::kFile, own + "/Presets/User/A.ostrel"},
      {"", PathKind::kFile, ""},
      {"/etc/passwd", PathKind::kFile, ""},
      {"../ui.cfg", PathKind::kFile, ""},
      {"Presets/../../x", PathKind::kFile, ""},
      {"Presets//x", PathKind::kFile, ""},
      {"./x", PathKind::kFile, ""},
      {"Presets/", PathKind::kFolder, ""},
      // A folder passes its limit sooner than a file does.
      {std::string(699 - own.size() - 1, 'f'), PathKind::kFolder,
       own + "/" + std::string(699 - own.size() - 1, 'f')},
      {std::string(700 - own.size() - 1, 'f'), PathKind::kFolder, ""},
      {std::string(700 - own.size() - 1, 'f'), PathKind::kFile,
       own + "/" + std::string(700 - own.size() - 1, 'f')},
      {std::string(1024 - own.size() - 1, 'f'), PathKind::kFile, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DocumentPath(c.relative, c.kind), c.expected) << '"' << c.relative << '"';
  ResetSettingsForTest();
  setenv("USERPROFILE", "relative/dir", 1);
  EXPECT_EQ(DocumentPath("ui.cfg"), "");
}

// Runs `call` in a child process that an alarm ends after five seconds: the child's exit code,
// 0 when `call` returns, -1 when it hung.
template <typename Call>
int RunInChild(Call call) {
#ifdef _WIN32
  // No fork: the call runs here (no open on Windows waits for a writer or a reader) and ends
  // through EndChild, a throw caught here.
  try {
    call();
  } catch (int code) {
    return code;
  }
  return 0;
#else
  const pid_t child = fork();
  if (child == 0) {
    alarm(5);
    call();
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

#ifdef _WIN32
// The child's end, as RunInChild sees it on either system.
[[noreturn]] void EndChild(int code) {
  throw code;
}
#else
[[noreturn]] void EndChild(int code) {
  _exit(code);
}
#endif

// Something that is not a file where "ui.cfg" belongs reads as absent and is never written:
// a FIFO without a writer (a blocking open would wait for ever), a FIFO with a reader (a
// blocking open would succeed and write into it), a folder, a device.
TEST_F(SettingsTest, UiConfigThatIsNoFileReadsAsAbsentAndIsNeverWritten) {
  const fs::path config = Documents() / "ui.cfg";
  const struct {
    const char* what;
    std::function<void()> make;
    bool fifo;
  } cases[] = {
#ifdef _WIN32
      // Windows has no FIFOs in folders, and a link to a device needs rights a user lacks.
      {"folder", [&] { fs::create_directory(config); }, false},
#else
      {"FIFO", [&] { ASSERT_EQ(mkfifo(config.c_str(), 0600), 0); }, true},
      {"folder", [&] { fs::create_directory(config); }, false},
      {"device", [&] { fs::create_symlink("/dev/zero", config); }, false},
#endif
  };
  for (const auto& c : cases) {
    ResetSettingsForTest();
    fs::create_directories(Documents());
    c.make();
    // A reader keeps the FIFO open, so a writer that waited would get through.
#ifndef _WIN32
    const int reader = c.fifo ? open(config.c_str(), O_RDONLY | O_NONBLOCK) : -1;
#endif
    EXPECT_EQ(RunInChild([] {
                LoadUiConfig();
                if (ThemeSetting != 0 || UiScale != 1.0f) EndChild(3);
                ThemeSetting = 1;
                SaveUiConfig();
              }),
              0)
        << c.what;
#ifndef _WIN32
    if (reader >= 0) {
      char byte = 0;
      EXPECT_LE(read(reader, &byte, 1), 0) << c.what << " was written";
      close(reader);
    }
#endif
    std::error_code ignored;
    fs::remove_all(config, ignored);
  }
  // The same folder with a file in it reads and writes as before.
  ResetSettingsForTest();
  WriteUiConfig("0 1 0 100 1\n");
  LoadUiConfig();
  EXPECT_EQ(ThemeSetting, 1);
}

TEST(Files, OnlyRegularFilesOpen) {
  const std::string pattern = test::MakeTempFolder("ostrel-files");
  ASSERT_FALSE(pattern.empty());
  const std::string folder = test::Slashed(pattern);
  const std::string fifo = folder + "/fifo", file = folder + "/file", link = folder + "/link";
  std::ofstream(file) << "text";
  struct Case {
    std::string path;
    const char* mode;
    bool opens;
  };
#ifdef _WIN32
  // Windows: the reserved device names in any folder, a named pipe, a folder.
  const Case cases[] = {
      {folder + "/NUL", "wb", false},
      {folder + "/nul.ostrel", "wb", false},
      {folder + "/CON", "rb", false},
      {folder + "/COM1", "wb", false},
      {"//./pipe/ostrel-none", "wb", false},
      {folder, "rb", false},
      {folder, "wb", false},
      {file, "rb", true},
      {file, "ab", true},
      {file, "r+b", true},
      {file, "wx", false},
      {folder + "/new", "wxb", true},
      {folder + "/made", "wb", true},
      {file, "qb", false},
  };
#else
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(file, link);
  const Case cases[] = {
      {fifo, "rb", false},
      {fifo, "wb", false},
      {fifo, "ab", false},
      {fifo, "r+", false},
      {"/dev/null", "wb", false},
      {"/dev/zero", "rb", false},
      {folder, "rb", false},
      {folder, "wb", false},
      {file, "rb", true},
      {link, "rb", true},
      {file, "ab", true},
      {file, "r+b", true},
      {file, "wx", false},
      {folder + "/new", "wxb", true},
      {folder + "/made", "wb", true},
      {file, "qb", false},
  };
#endif
  for (const Case& c : cases) {
    const int code = RunInChild([&] {
      std::FILE* f = iplug::OpenFileUtf8(c.path.c_str(), c.mode);
      const bool opened = f != nullptr;
      if (f != nullptr) std::fclose(f);
      EndChild(opened ? 0 : 4);
    });
    EXPECT_EQ(code, c.opens ? 0 : 4) << c.path << " " << c.mode << (code < 0 ? " hung" : "");
  }
  // Appending, updating and a refused exclusive create leave the file's text as it was.
  std::ifstream in(file);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "text");
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

TEST(Files, OpenByUtf8PathAndStat) {
  const std::string pattern = test::MakeTempFolder("ostrel-files");
  ASSERT_FALSE(pattern.empty());
  const std::string path = pattern + "/Пресет ü.txt";
  std::FILE* file = iplug::OpenFileUtf8(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
#ifdef _WIN32
  DWORD handleFlags = 0;
  ASSERT_TRUE(
      GetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), &handleFlags));
  EXPECT_EQ(handleFlags & HANDLE_FLAG_INHERIT, 0u) << "a host's child would inherit it";
#else
  EXPECT_TRUE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC) << "a host's child would inherit it";
#endif
  std::fputs("12345", file);
  std::fclose(file);
  iplug::FileStat stat;
  ASSERT_TRUE(iplug::StatFileUtf8(path.c_str(), stat));
  EXPECT_FALSE(stat.isFolder);
  EXPECT_EQ(stat.sizeBytes, 5);
  ASSERT_TRUE(iplug::StatFileUtf8(pattern.c_str(), stat));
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
  const std::string pattern = test::MakeTempFolder("ostrel-files");
  ASSERT_FALSE(pattern.empty());
  std::string folder = test::Slashed(pattern);
  for (int i = 0; i < 4; ++i) {
    folder += "/" + std::string(200, 'a');
    ASSERT_TRUE(test::CreateFoldersAt(folder));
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
    EXPECT_EQ(test::ExistsAt(path), c.opens);
  }
  test::RemoveTree(pattern);
}

}  // namespace
}  // namespace ostrel
