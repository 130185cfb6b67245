// Opening links and folders: which addresses pass, how the opener is started, no shell, no zombie.
#include "platform/os/desktop_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using iplug::IsOpenableFolder;
using iplug::IsOpenableWebLink;
using iplug::OpenWebLink;
using iplug::ShowInFileExplorer;

// Checks the address and folder filters as plain tables, then the launch itself against a script
// named xdg-open in a temporary folder that becomes the whole PATH. The script records its
// arguments in a file, and the tests poll for that file because the opener may still be running
// when the call returns. PATH belongs to the whole process, so whoever changes it here puts the
// old value back.
TEST(WindowServices, OnlyWebAndMailAddressesAreOpenable) {
  struct Case {
    const char* address;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/manual", true},
      {"HTTP://example.org", true},
      {"mailto:someone@example.org?subject=Ostrel%201.1.1%20-%20feedback", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin", false},
      {"--help", false},
      {"https://example.org/\nsecond line", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableWebLink(c.address), c.openable) << c.address;
}

TEST(WindowServices, OnlyAbsoluteExistingFoldersAreOpenable) {
  char tmpl[] = "/tmp/ostrel-ws-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string file = dir + "/file.txt";
  std::ofstream(file) << "x";
  struct Case {
    std::string path;
    bool openable;
  };
  // "tmp" must fail for being relative: run from the root folder, it would name a folder that
  // exists.
  const Case cases[] = {
      {dir, true}, {dir + "/missing", false}, {file, false}, {"tmp", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsOpenableFolder(c.path), c.openable) << c.path;
  std::remove(file.c_str());
  rmdir(dir.c_str());
}

// A stand-in opener on PATH that writes its arguments, one a line, to a file.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ostrel-opener-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    out_ = dir_ + "/args.txt";
    const std::string script = dir_ + "/xdg-open";
    // The list is written under another name and then renamed, so Received cannot read it half
    // finished. mv needs its full path because PATH no longer holds the system folders.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                          << out_ << ".part'\n/bin/mv '" << out_ << ".part' '" << out_ << "'\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath_ = path != nullptr ? path : "";
    // Replaced, not extended, so a search of PATH cannot find an opener installed on the machine.
    setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::remove(out_.c_str());
    std::remove((dir_ + "/xdg-open").c_str());
    std::remove((dir_ + "/marker").c_str());
    // rmdir removes only an empty folder, so the files have to go first.
    rmdir(dir_.c_str());
  }
  // The arguments the opener received, waiting up to five seconds for it to run.
  std::string Received() {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(out_);
      if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(opener never ran)";
  }
  std::string dir_, out_, oldPath_;
};

TEST_F(FakeOpener, AddressReachesTheOpenerAsOneUninterpretedArgument) {
  // A shell would split this at the space and semicolon and run touch, creating the marker looked
  // for below.
  const std::string tricky = "https://example.org/a b;touch " + dir_ + "/marker$(id)'\"";
  ASSERT_TRUE(OpenWebLink(tricky));
  EXPECT_EQ(Received(), tricky + "\n");
  struct stat info {};
  EXPECT_NE(stat((dir_ + "/marker").c_str(), &info), 0) << "a shell ran the address";
  // The opener was reaped: no child of ours is left, running or as a zombie.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // -1 with ECHILD means no child at all; a running one would have given 0 and a zombie its
  // process id.
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(FakeOpener, FolderReachesTheOpener) {
  ASSERT_TRUE(ShowInFileExplorer(dir_));
  EXPECT_EQ(Received(), dir_ + "\n");
}

TEST_F(FakeOpener, RefusedTargetsStartNothing) {
  EXPECT_FALSE(OpenWebLink("file:///etc"));
  EXPECT_FALSE(ShowInFileExplorer("relative/folder"));
  // Absence cannot be polled for, so an opener started by mistake gets time to write its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::ifstream in(out_);
  EXPECT_FALSE(in.good());
}

TEST(WindowServices, NoOpenerOnThePathDoesNothing) {
  const char* path = std::getenv("PATH");
  const std::string old = path != nullptr ? path : "";
  setenv("PATH", "/nonexistent-folder", 1);
  EXPECT_EQ(iplug::FindDesktopOpener(), "");
  // An ordinary web address passes the filter, so the refusal has to come from the missing opener.
  EXPECT_FALSE(OpenWebLink("https://example.org"));
  EXPECT_FALSE(ShowInFileExplorer("/tmp"));
  setenv("PATH", old.c_str(), 1);
}

}  // namespace
