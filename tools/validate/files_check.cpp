// The module against odd profile folders and settings files: each case in a child process of its
// own (the documents folder is found once per process), with a scratch folder for its profile.
// The module loads, plays, restores its state and writes nothing anywhere.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/validate/check.h"
#include "tools/validate/child_process.h"

namespace ostrel::validate {

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Carries the scratch folder's path from the parent to the child that runs the case.
constexpr const char* kRootVariable = "OSTREL_VALIDATE_FILES_ROOT";

// The position in this list is the case number: the parent passes it as --file-case and
// PrepareCase switches on it. A new case needs an entry here and a branch there, in the same
// place.
const char* const kCases[] = {
    "a plain profile with its settings file",
    "no profile variable",
    "an empty profile variable",
    "a relative profile",
    "a profile ending in a separator",
    "a documents folder of exactly the longest length",
    "a documents folder one byte longer",
    "a profile under a Cyrillic name",
    "a settings file that is a folder",
    "a settings file another program holds locked",
    "a file where the Documents folder belongs",
    "a profile named like a device",
};

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Binary mode keeps "\n" as one byte on Windows too. The temporary stream closes at the end of the
// statement, so the file is complete on return.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(test::PathOf(path), std::ios::binary) << text;
}

// Sets up case `index` under root and returns the profile variable's value ("" to unset it).
std::string PrepareCase(int index, const std::string& root, Tally& tally, void** lock) {
  const std::string profile = root + kSeparator + "profile";
  const std::string documents = profile + "/Documents/Quillworks Ostrel";
  switch (index) {
    case 0:
      test::CreateFoldersAt(documents);
      WriteText(documents + "/ui.cfg", "0 1 1 150 0\n");
      return profile;
    case 1:
    case 2:
      return "";
    case 3:
      return std::string("relative") + kSeparator + "dir";
    case 4:
      test::CreateFoldersAt(profile);
      return profile + kSeparator;
    case 5:
    case 6: {
      // "<profile>/Documents/Quillworks Ostrel" is 28 bytes longer than the profile.
      const size_t length = 699 - 28 + (index == 6 ? 1 : 0);
      std::string folder = profile;
      // Builds the length from components of at most 200 characters, since file systems commonly
      // limit a single name to about 255. From a 60-byte profile towards 671, the size goes 261,
      // 462, 663, and a last part of 7 reaches 671.
      while (folder.size() < length) {
        const size_t part = std::min<size_t>(200, length - folder.size() - 1);
        folder += kSeparator;
        folder.append(std::max<size_t>(part, 1), 'p');
      }
      // When just one byte was left to fill, the loop added a separator and one letter, a byte too
      // many; this trims it.
      folder.resize(length);
      if (!test::CreateFoldersAt(folder + "/Documents/Quillworks Ostrel"))
        tally.Fail("could not make the long profile");
      WriteText(folder + "/Documents/Quillworks Ostrel/ui.cfg", "0 1 1 150 0\n");
      return folder;
    }
    case 7: {
      const std::string cyrillic =
          root + kSeparator + "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x84\xD0\xB8\xD0\xBB\xD1\x8C";
      test::CreateFoldersAt(cyrillic + "/Documents/Quillworks Ostrel");
      WriteText(cyrillic + "/Documents/Quillworks Ostrel/ui.cfg", "0 1 1 150 0\n");
      return cyrillic;
    }
    case 8:
      // Makes the settings file's own path a folder, so it exists but cannot be read as a file.
      test::CreateFoldersAt(documents + "/ui.cfg");
      return profile;
    case 9:
      test::CreateFoldersAt(documents);
      WriteText(documents + "/ui.cfg", "0 1 1 150 0\n");
#ifdef _WIN32
      *lock = CreateFileW(test::LongPath(documents + "/ui.cfg").c_str(), GENERIC_READ, 0, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      // The share mode of 0 keeps others from opening the file while this handle is open, so
      // RunCase holds it until the instances are gone.
      if (*lock == INVALID_HANDLE_VALUE) tally.Fail("could not lock the settings file");
#else
      // Linux locks are advisory: a file that cannot be read stands in (not for the superuser).
      (void)lock;
      // The parent restores the mode before it removes the tree.
      chmod((documents + "/ui.cfg").c_str(), 0);
#endif
      return profile;
    case 10:
      test::CreateFoldersAt(profile);
      // With a plain file of this name, no folder can exist or be made beneath it.
      WriteText(profile + "/Documents", "a file, not a folder");
      return profile;
    case 11:
      test::CreateFoldersAt(root);
      // CON is a reserved device name on Windows; on Linux it is an ordinary name.
      return root + kSeparator + "CON";
    default:
      tally.Fail("no such case");
      return "";
  }
}

// One case, in this process.
void RunCase(const Options& options, Tally& tally) {
  const char* rootValue = std::getenv(kRootVariable);
  if (rootValue == nullptr || options.fileCase < 0 ||
      options.fileCase >= static_cast<int>(std::size(kCases))) {
    tally.Fail("started without a case or a scratch folder");
    return;
  }
  const std::string root = rootValue;
  void* lock = nullptr;
  const std::string profile = PrepareCase(options.fileCase, root, tally, &lock);
  // Has to come before the module is loaded, because the documents folder is looked up once per
  // process.
  SetEnvironment("USERPROFILE", options.fileCase == 2 ? "" : profile);
  // Without the variable Linux falls back on HOME: a folder of the case's own, never the user's.
  SetEnvironment("HOME", root + "/home");
  // Listed after PrepareCase, so the case's own files are not taken for the module's.
  const std::vector<std::string> before = test::TreeBelow(root);
  {
    // The enclosing block destroys both instances and the module before the folder is listed
    // again, so anything written during tear-down is noticed as well.
    Loaded loaded;
    if (!loaded.Load(options, tally, 48000.0, 256)) return;
    // The second instance only receives the first one's state, further down.
    auto second = loaded.NewInstance(tally);
    if (!second || !second->Prepare(48000.0, 256, true)) {
      tally.Fail(std::string(kCases[options.fileCase]) + ": no second instance");
      return;
    }
    host::HostInstance& inst = *loaded.inst;
    inst.Controller()->setParamNormalized(0, 0.3);
    std::vector<double> left(256), right(256);
    double energy = 0.0;
    SampleFaults faults;
    for (int b = 0; b < 100; ++b) {
      // Block 0 runs before any note is sent. The 100 blocks of 256 frames make 25600 frames, a
      // little over half a second at 48 kHz.
      if (b == 1) {
        Event on = host::MakeNoteOn(0, 48, 0.8f);
        inst.NextEvents().addEvent(on);
      }
      if (inst.Process(256, left.data(), right.data()) != kResultOk)
        tally.Fail(std::string(kCases[options.fileCase]) + ": process failed");
      faults.Scan(left.data(), 256);
      for (double v : left) energy += v * v;
    }
    // Written as a negation so that a NaN energy, which compares false with everything, also
    // fails.
    if (!(energy > 0.0) || faults.nonFinite > 0)
      tally.Fail(std::string(kCases[options.fileCase]) + ": no sound, or not a finite one");
    std::vector<uint8_t> state, again;
    // A round trip: the state saved from the first instance, restored into the second and saved
    // again must match byte for byte.
    if (!inst.SaveState(state) || second->RestoreState(state) != kResultOk ||
        !second->SaveState(again) || again != state)
      tally.Fail(std::string(kCases[options.fileCase]) + ": the state did not carry over");
  }
#ifdef _WIN32
  if (lock != nullptr && lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
#endif
  // Making and playing instances writes no file and no folder, wherever the profile points.
  const std::vector<std::string> after = test::TreeBelow(root);
  // The lists themselves are compared, not only their lengths. The difference in the message is
  // signed: 3 entries before and 2 after read as -1.
  if (after != before)
    tally.Fail(
        std::string(kCases[options.fileCase]) + ": " +
        std::to_string(static_cast<int64_t>(after.size()) - static_cast<int64_t>(before.size())) +
        " entries appeared");
  tally.Add("profile case");
}

}  // namespace

// Runs in two roles. Without a case number it is the parent and starts this program once per case;
// with one it is that child, and its exit status tells the parent how the case went.
void CheckFiles(const Options& options, Tally& tally) {
  if (options.fileCase >= 0) {
    RunCase(options, tally);
    return;
  }
  const std::string self = SelfPath();
  for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) {
    // Each case gets a new folder, so nothing left by one can affect the next.
    const std::string root = test::MakeTempFolder("ostrel-validate-files");
    if (root.empty()) {
      tally.Fail("no scratch folder");
      return;
    }
    std::string crash;
    // A crash ends only the child; it becomes one problem in the tally and the remaining cases
    // still run.
    const int code = RunChild(self,
                              {"--bundle", options.bundle, "--seed", std::to_string(options.seed),
                               "--only", "files", "--file-case", std::to_string(i)},
                              {{kRootVariable, root}}, crash);
    if (code == 0)
      tally.Add("profile cases");
    else if (code == -2)
      tally.Fail(std::string(kCases[i]) + ": crashed (" + crash + ")");
    else
      tally.Fail(std::string(kCases[i]) + ": failed (status " + std::to_string(code) + ")");
#ifndef _WIN32
    // Undoes the mode 0 that the locked-file case leaves on its settings file.
    chmod((root + "/profile/Documents/Quillworks Ostrel/ui.cfg").c_str(), 0600);
#endif
    test::RemoveTree(root);
  }
}

}  // namespace ostrel::validate
