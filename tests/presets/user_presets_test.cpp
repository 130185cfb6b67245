// The user preset store: what the scan lists, how it sorts, the lookups and the folders.
#include "presets/user_presets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "presets/preset_file.h"
#include "tests/presets/preset_test_support.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::Trailer;
using testing::WriteBytes;

// Keeps the store's order. A top-level preset has an empty folder, so x in User itself reads as
// "/x".
std::vector<std::string> Names(const UserPresetStore& store) {
  std::vector<std::string> names;
  for (const UserPreset& p : store.presets) names.push_back(p.folder + "/" + p.name);
  return names;
}

// A profile folder of its own, so RescanUserPresets reads "<it>/Documents/.../Presets/User".
class UserStoreTest : public ::testing::Test {
 protected:
  // The profile path has to be in the environment before the folders are made and user_ is taken
  // from GetPresetsFolder, or the tests would work in the real profile of whoever runs them.
  void SetUp() override {
    setenv("USERPROFILE", profile_.Path().c_str(), 1);
    ResetSettingsForTest();
    EnsurePresetFolders();
    user_ = std::string(GetPresetsFolder()) + "/User";
  }
  void TearDown() override { ResetSettingsForTest(); }

  // Makes the parent folders first, because opening an ofstream creates a file but no folder.
  void Put(const std::string& relative, const std::string& bytes = "body") {
    fs::create_directories(test::PathOf(user_ + "/" + relative).parent_path());
    WriteBytes(user_ + "/" + relative, bytes);
  }

  TempFolder profile_;
  std::string user_;
};

TEST_F(UserStoreTest, EnsurePresetFoldersCreatesTheWholeChain) {
  EXPECT_TRUE(fs::is_directory(user_));
  EnsurePresetFolders();  // again: nothing fails
  EXPECT_TRUE(fs::is_directory(user_));
}

// The extension matches in upper case too, while names that start with a dot are left out, for
// files and folders alike. A folder is listed even when it is empty or its own name ends in
// .ostrel.
TEST_F(UserStoreTest, ListsOnlyPresetFilesOneFolderLevelDeep) {
  Put("x.OSTREL");
  Put(".ostrel");
  Put("a.ostrelx");
  Put(".hidden.ostrel");
  Put("notes.txt");
  Put("Bass/Growl.ostrel");
  Put("Bass/Deep/Sub.ostrel");  // two levels down: not scanned
  Put(".dot/Secret.ostrel");
  fs::create_directories(user_ + "/b.ostrel");
  fs::create_directories(user_ + "/Empty");
  UserPresetStore store;
  RescanUserPresets(store);
  EXPECT_EQ(Names(store), (std::vector<std::string>{"/x", "Bass/Growl"}));
  EXPECT_EQ(store.presets[0].path, user_ + "/x.OSTREL");
  EXPECT_EQ(store.presets[1].path, user_ + "/Bass/Growl.ostrel");
  // b.ostrel comes before Bass: the first letters are equal once folded, and '.' (0x2E) is below
  // 'a' (0x61).
  EXPECT_EQ(store.folders, (std::vector<std::string>{"b.ostrel", "Bass", "Empty"}));
}

TEST_F(UserStoreTest, SkipsWhatCannotBeReadAsAFileWithoutHanging) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no FIFOs or sockets in a folder, and links need rights a user "
                  "lacks";
#else
  Put("Real.ostrel", std::string(460, 'b') + Trailer(kCategoryTag, "KEYS"));
  ASSERT_EQ(mkfifo((user_ + "/Pipe.ostrel").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", user_ + "/Zero.ostrel");
  fs::create_symlink(user_ + "/nowhere", user_ + "/Dangling.ostrel");
  // Bass does not exist yet, which a symlink allows. The Put below creates it, so by the time of
  // the scan the link leads to a folder, and its two files are listed again under Linked.
  fs::create_symlink(user_ + "/Bass", user_ + "/Linked");
  Put("Bass/Growl.ostrel");
  fs::create_symlink(user_ + "/Real.ostrel", user_ + "/Bass/Alias.ostrel");
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = user_ + "/Sock.ostrel";
  // sun_path is a small fixed array and snprintf would cut a longer path silently, so bind would
  // create the socket under another name.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  UserPresetStore store;
  RescanUserPresets(store);
  close(sock);
  // A dangling link cannot be stat-ed, so it counts as a file: listed, with empty texts.
  EXPECT_EQ(Names(store), (std::vector<std::string>{"/Dangling", "/Real", "Bass/Alias",
                                                    "Bass/Growl", "Linked/Alias", "Linked/Growl"}));
  EXPECT_EQ(store.presets[1].category, "KEYS");
  // Alias is a link to Real, so its category comes from the target's trailer.
  EXPECT_EQ(store.presets[2].category, "KEYS");
  EXPECT_EQ(store.presets[0].category, "");
  EXPECT_EQ(store.folders, (std::vector<std::string>{"Bass", "Linked"}));
#endif
}

TEST_F(UserStoreTest, AnUnreadableOrMissingUserFolderGivesAnEmptyStore) {
  UserPresetStore store;
  // Stale entries, to show that a scan which finds nothing still clears both lists.
  store.presets.push_back({"p", "n", "", "", ""});
  store.folders.push_back("f");
  fs::remove_all(user_);
  RescanUserPresets(store);
  EXPECT_TRUE(store.presets.empty());
  EXPECT_TRUE(store.folders.empty());

  WriteBytes(user_, "a file where the folder should be");
  RescanUserPresets(store);
  EXPECT_TRUE(store.presets.empty());

#ifdef _WIN32
  return;  // the permission bits below are POSIX ones
#else
  if (geteuid() == 0) return;  // permissions do not stop the superuser
#endif
  fs::remove(user_);
  Put("Locked/In.ostrel");
  // Locked itself is still listed, because its name is read from User; reading its entries needs
  // the permission taken away here.
  fs::permissions(user_ + "/Locked", fs::perms::none);
  RescanUserPresets(store);
  EXPECT_TRUE(store.presets.empty());
  EXPECT_EQ(store.folders, (std::vector<std::string>{"Locked"}));
  // Given back so that TempFolder can delete what is inside.
  fs::permissions(user_ + "/Locked", fs::perms::owner_all);
}

// Letters compare in lower case: '_' (0x5F) comes before 'g' (0x67), while folding to upper case
// would put it after 'Z' (0x5A). The name that starts with byte 0xC3 sorts after the ASCII ones,
// so bytes count as unsigned.
TEST_F(UserStoreTest, SortsTopLevelFirstThenFoldersCaseFolded) {
  Put("zeta.ostrel");
  Put("Bass/alpha.ostrel");
  Put("bass/omega.ostrel");
  Put("Brass/beta.ostrel");
  Put("growl.ostrel");
  Put("Growl.ostrel");
  Put("_under.ostrel");
  Put("\xC3\xA9t\xC3\xA9.ostrel");
  Put("Zed.ostrel");
  UserPresetStore store;
  RescanUserPresets(store);
#ifdef _WIN32
  // Names that differ in case alone are one file and one folder on Windows: the first name
  // given stays.
  EXPECT_EQ(Names(store),
            (std::vector<std::string>{"/_under", "/growl", "/Zed", "/zeta", "/\xC3\xA9t\xC3\xA9",
                                      "Bass/alpha", "Bass/omega", "Brass/beta"}));
  EXPECT_EQ(store.folders, (std::vector<std::string>{"Bass", "Brass"}));
#else
  EXPECT_EQ(Names(store), (std::vector<std::string>{"/_under", "/Growl", "/growl", "/Zed", "/zeta",
                                                    "/\xC3\xA9t\xC3\xA9", "Bass/alpha",
                                                    "bass/omega", "Brass/beta"}));
  EXPECT_EQ(store.folders, (std::vector<std::string>{"Bass", "bass", "Brass"}));
#endif
}

// bass before Brass needs the folding, since by raw bytes 'B' (0x42) is below 'b' (0x62). That
// same raw order puts Bass before bass, where the folded texts are equal.
TEST(ComparePresetText, FoldsAsciiOnlyAndBreaksTiesByRawBytes) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"bass", "Brass", -1}, {"Bass", "bass", -1},  {"abc", "ABC", 1},     {"ab", "abc", -1},
      {"_x", "a", -1},       {"z", "\xC3\xA9", -1}, {"Z", "\xC3\x89", -1}, {"same", "same", 0},
      {"", "", 0},           {"", "a", -1},
  };
  for (const Case& c : cases) {
    // The size of the result is free, so (x > 0) - (x < 0) reduces it to -1, 0 or 1. Swapping the
    // arguments must flip the sign, or a sort could not rely on the order.
    const int forward = ComparePresetText(c.a, c.b);
    const int backward = ComparePresetText(c.b, c.a);
    EXPECT_EQ((forward > 0) - (forward < 0), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ((backward > 0) - (backward < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST_F(UserStoreTest, LookupsMatchBytesExactly) {
  Put("Growl.ostrel");
  Put("Bass/Growl.ostrel");
  Put("Bass/Thump.ostrel");
  Put("Arp/Thump.ostrel");
  UserPresetStore store;
  RescanUserPresets(store);
  // The lookups return positions in this sorted list, so the order is settled first: Bass/Growl is
  // third, hence the 2 below.
  ASSERT_EQ(Names(store),
            (std::vector<std::string>{"/Growl", "Arp/Thump", "Bass/Growl", "Bass/Thump"}));
  EXPECT_EQ(FindUserPreset(store, "Growl", "Bass"), 2);
  EXPECT_EQ(FindUserPreset(store, "Growl", "bass"), -1);
  EXPECT_EQ(FindUserPreset(store, "growl", "Bass"), -1);
  EXPECT_EQ(FindUserPreset(store, "Growl", ""), 0);
  // Without a folder the first match in sorted order wins: Growl stands at 0 and 2, Thump at 1 and
  // 3.
  EXPECT_EQ(FindUserPresetByName(store, "Growl"), 0);
  EXPECT_EQ(FindUserPresetByName(store, "Thump"), 1);
  EXPECT_EQ(FindUserPresetByName(store, "thump"), -1);
}

TEST(UserCategories, TheTenWordsInOrder) {
  EXPECT_EQ(UserCategories(), (std::vector<std::string>{"BASS", "LEAD", "PLUCK", "PAD", "KEYS",
                                                        "BRASS", "ARP", "FX", "DRUMS", "OTHER"}));
  // The same address twice means that the calls hand out one shared list and do not build a new
  // one.
  EXPECT_EQ(&UserCategories(), &UserCategories());
}

}  // namespace
}  // namespace ostrel
