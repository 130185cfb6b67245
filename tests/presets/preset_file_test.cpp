// Preset files: trailers read back, whole replacement on save, and files that must not be read.
#include "presets/preset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "tests/presets/preset_test_support.h"

namespace ostrel {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::Trailer;
using testing::WriteBytes;

// The length is passed along with the pointer, so a zero byte in the string does not cut the chunk
// short.
iplug::IByteChunk ChunkOf(const std::string& bytes) {
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
  return chunk;
}

// One file image and one lookup in it; an empty expected text means that no usable trailer may be
// found.
struct TagCase {
  const char* what;
  std::string fileBytes;
  const char* tag;
  std::string expected;
};

// The tag takes 8 bytes and the length 2, so 10 bytes leave no room for text and 11 make the
// smallest trailer that reads back. There is no fallback: when the occurrence nearest the end has
// a bad length, an earlier valid one is not used, as the length 0 case shows. A text of 513 bytes
// makes a trailer of 523, still inside the last 600 bytes, so it is refused for its length and not
// for its position.
TEST(ReadPresetTag, FindsOnlyTheOccurrenceNearestTheEnd) {
  const std::string body(452, 'b');
  const std::string desc = Trailer(kDescriptionTag, "warm pad");
  const std::string cat = Trailer(kCategoryTag, "PAD");
  const TagCase cases[] = {
      {"both trailers, description", body + desc + cat, kDescriptionTag, "warm pad"},
      {"both trailers, category", body + desc + cat, kCategoryTag, "PAD"},
      {"no trailer", body, kCategoryTag, ""},
      {"length 0 after a valid one", body + cat + Trailer(kCategoryTag, "", 0), kCategoryTag, ""},
      {"length past the end", body + Trailer(kCategoryTag, "PAD", 4), kCategoryTag, ""},
      {"length 513", body + Trailer(kCategoryTag, std::string(513, 'x')), kCategoryTag, ""},
      {"length 512", body + Trailer(kCategoryTag, std::string(512, 'x')), kCategoryTag,
       std::string(512, 'x')},
      {"tag inside its own text",
       body + Trailer(kDescriptionTag, "a " + Trailer(kDescriptionTag, "hi")), kDescriptionTag,
       "hi"},
      {"before the last 600 bytes", body + cat + std::string(600, 'z'), kCategoryTag, ""},
      {"exactly 10 bytes", Trailer(kCategoryTag, "", 1), kCategoryTag, ""},
      {"11 bytes", Trailer(kCategoryTag, "Q"), kCategoryTag, "Q"},
      {"empty file", "", kCategoryTag, ""},
      {"text bytes as they are", body + Trailer(kCategoryTag, std::string("\xFF\x00z", 3)),
       kCategoryTag, std::string("\xFF\x00z", 3)},
  };
  TempFolder folder;
  for (const TagCase& c : cases) {
    const std::string path = folder / "case.ostrel";
    WriteBytes(path, c.fileBytes);
    EXPECT_EQ(ReadPresetTag(path.c_str(), c.tag), c.expected) << c.what;
    std::string description, category;
    // The call that reads both texts at once must agree with the single lookup on the same bytes.
    ReadPresetTrailers(path.c_str(), description, category);
    EXPECT_EQ(std::string(c.tag) == kCategoryTag ? category : description, c.expected) << c.what;
  }
  EXPECT_EQ(ReadPresetTag((folder / "missing.ostrel").c_str(), kCategoryTag), "");
  EXPECT_EQ(ReadPresetTag(folder.Path().c_str(), kCategoryTag), "");  // a folder
}

TEST(ReadPresetTag, NeverWaitsOnAFifoOrReadsADevice) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no FIFOs or device links in a folder (its device names are "
                  "refused by the save; a device is no disk file to the reads)";
#else
  TempFolder folder;
  const std::string fifo = folder / "pipe.ostrel";
  // A blocking open of a FIFO for reading waits until something opens it for writing, which
  // nothing does here, so a plain open and read would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string zero = folder / "zero.ostrel";
  // Reading /dev/zero never reaches an end. The link has a preset's name, so what it points to has
  // to decide, not the extension.
  std::filesystem::create_symlink("/dev/zero", zero);
  for (const std::string& path : {fifo, zero}) {
    EXPECT_EQ(ReadPresetTag(path.c_str(), kDescriptionTag), "") << path;
    iplug::IByteChunk body;
    EXPECT_FALSE(ReadPresetFile(path.c_str(), body)) << path;
    EXPECT_EQ(body.Size(), 0);
  }
#endif
}

TEST(ReadPresetFile, ReadsWholeFilesUpTo64KiB) {
  TempFolder folder;
  const std::string path = folder / "p.ostrel";
  // An empty file is a successful read of 0 bytes, and the limit itself is still accepted; one
  // byte more is refused.
  for (const int64_t size : {int64_t{0}, int64_t{8}, kPresetFileMaxBytes}) {
    WriteBytes(path, std::string(static_cast<size_t>(size), 'a'));
    iplug::IByteChunk body;
    EXPECT_TRUE(ReadPresetFile(path.c_str(), body)) << size;
    EXPECT_EQ(body.Size(), size);
  }
  WriteBytes(path, std::string(static_cast<size_t>(kPresetFileMaxBytes) + 1, 'a'));
  iplug::IByteChunk body;
  EXPECT_FALSE(ReadPresetFile(path.c_str(), body));
  EXPECT_FALSE(ReadPresetFile((folder / "none").c_str(), body));
}

TEST(WritePresetFile, WritesTheChunkThenDescriptionThenCategory) {
  TempFolder folder;
  const std::string path = folder / "Growl.ostrel";
  const std::string body(460, 'c');
  ASSERT_TRUE(WritePresetFile(path.c_str(), ChunkOf(body), "dark bass", "BASS"));
  EXPECT_EQ(ReadBytes(path),
            body + Trailer(kDescriptionTag, "dark bass") + Trailer(kCategoryTag, "BASS"));
  EXPECT_EQ(ReadPresetTag(path.c_str(), kDescriptionTag), "dark bass");
  EXPECT_EQ(ReadPresetTag(path.c_str(), kCategoryTag), "BASS");

  // Empty texts get no trailer; the replacement leaves no temporary behind.
  ASSERT_TRUE(WritePresetFile(path.c_str(), ChunkOf(body), "", ""));
  EXPECT_EQ(ReadBytes(path), body);
  EXPECT_EQ(ReadPresetTag(path.c_str(), kDescriptionTag), "");
  EXPECT_EQ(ReadPresetTag(path.c_str(), kCategoryTag), "");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(WritePresetFile, TakesTheModeAPlainOpenGives) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no POSIX mode bits";
#else
  TempFolder folder;
  // The umask belongs to the whole process, so the save runs under a known value and the old one
  // is put back. A plain open asks for 0666, and 0666 without the 022 bits is 0644; a temporary
  // made by mkstemp would bring 0600 instead.
  const mode_t old = umask(022);
  const std::string path = folder / "m.ostrel";
  ASSERT_TRUE(WritePresetFile(path.c_str(), ChunkOf("x"), "", ""));
  umask(old);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
#endif
}

TEST(WritePresetFile, RefusesWhatItCannotWriteWholeAndLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder / "keep.ostrel";
  WriteBytes(path, "old preset");
  // Each trailer adds 10 bytes to its text: 512 + 10 and 68 + 10 make exactly 600, which fits,
  // while 69 makes 601 and is refused although both texts keep to their own limit.
  const std::string max(kTrailerMaxTextBytes, 'd');
  struct Case {
    const char* what;
    std::string path;
    std::string description;
    std::string category;
  } cases[] = {
      {"description of 513 bytes", path, std::string(513, 'd'), ""},
      {"category of 513 bytes", path, "", std::string(513, 'c')},
      {"trailers over 600 bytes", path, max, std::string(69, 'c')},
      {"missing folder", "/nonexistent-folder/keep.ostrel", "", ""},
      {"relative path", "keep.ostrel", "", ""},
      {"a folder's path", folder.Path(), "", ""},
      {"no file name", folder.Path() + "/", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WritePresetFile(c.path.c_str(), ChunkOf("new preset"), c.description, c.category))
        << c.what;
    // Compares the bytes, so an old file emptied before the refusal would show too.
    EXPECT_EQ(ReadBytes(path), "old preset") << c.what;
  }
  // Exactly 600 bytes of trailers still fit.
  EXPECT_TRUE(WritePresetFile(path.c_str(), ChunkOf("n"), max, std::string(68, 'c')));
}

// A save that fails half-way (the file-size limit hit while writing) leaves the old preset byte
// for byte and no temporary behind.
TEST(WritePresetFile, AReplaceFailingHalfWayKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to stop a write half-way (a locked file is "
                  "tested in test_windows)";
#else
  TempFolder folder;
  const std::string path = folder / "Lead.ostrel";
  const std::string old = std::string(300, 'o') + Trailer(kCategoryTag, "LEAD");
  WriteBytes(path, old);
  // The size limit applies to a process, and a lowered hard limit cannot be raised again without
  // privilege, so a child takes it and the test process keeps its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and that is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    // The new body of 5000 bytes passes this limit part of the way through; the old file has 300 +
    // 10 + 4 = 314 bytes.
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = WritePresetFile(path.c_str(), ChunkOf(std::string(5000, 'n')), "", "");
    // _exit runs no destructors or exit handlers. Returning from the test body would run the
    // TempFolder destructor in the child and remove the folder the parent still has to read.
    _exit(written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save reported success";
  EXPECT_EQ(ReadBytes(path), old);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename(), "Lead.ostrel");
    ++entries;
  }
  EXPECT_EQ(entries, 1);
#endif
}

}  // namespace
}  // namespace ostrel
