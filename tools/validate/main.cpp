// ostrel-validate: runs a built bundle through what a hostile host does and prints one line per
// check with its counts. Each check runs in a child process of its own, so a crash or a
// sanitizer report fails that check and the others still run. Exit status 1 on any failure.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/validate/check.h"
#include "tools/validate/child_process.h"
#ifndef _WIN32
#include "tests/support/xvfb_server.h"
#endif

namespace {

using ostrel::validate::Options;
using ostrel::validate::Tally;

struct Check {
  const char* name;
  void (*run)(const Options&, Tally&);
  const char* what;
};

const Check kChecks[] = {
    {"instances", ostrel::validate::CheckInstances, "many instances alive and playing at once"},
    {"init-terminate", ostrel::validate::CheckInitTerminate,
     "instances made and unmade; one instance's set-up switched back and forth"},
    {"reloads", ostrel::validate::CheckReloads, "the module loaded and unloaded"},
    {"states", ostrel::validate::CheckStates,
     "mutated and random states through failing and lying streams"},
    {"parameters", ostrel::validate::CheckParameters, "every parameter with hostile values"},
    {"queues", ostrel::validate::CheckQueues, "hostile parameter queues and events in process()"},
    {"strings", ostrel::validate::CheckStrings, "hostile texts for text-to-value"},
    {"processing", ostrel::validate::CheckProcessing,
     "rates from 1 Hz to 1 GHz, odd block sizes and channel layouts"},
    {"long-render", ostrel::validate::CheckLongRender,
     "long renders checked for non-finite and denormal samples"},
    {"files", ostrel::validate::CheckFiles,
     "odd profile folders, settings files that are no files, paths at the length limit"},
    {"editor", ostrel::validate::CheckEditor, "editor open/close churn while audio runs"},
    {"audio-thread", ostrel::validate::CheckAudioThread,
     "heap, lock and system calls inside process(), with a positive control"},
};

constexpr const char* kProbeLibrary = "libostrel_audioprobe.so";

void Usage() {
  std::fprintf(stderr,
               "usage: ostrel-validate [--bundle PATH.vst3] [--long] [--seed N] [--only CHECK]\n"
               "  The short form (default) takes a minute or two; --long runs the full counts.\n"
               "  The bundle defaults to $OSTREL_BUILD_DIR/Ostrel.vst3.\n  Checks:\n");
  for (const Check& c : kChecks) std::fprintf(stderr, "    %-15s %s\n", c.name, c.what);
}

// Runs one check in this process and prints its line; 0 when it passed or was skipped.
int RunHere(const Check& check, const Options& options) {
  Tally tally;
  check.run(options, tally);
  // A files case reports under its parent's line.
  if (options.fileCase >= 0) std::printf("  case %d: ", options.fileCase);
  std::printf("%s\n", tally.Line(check.name).c_str());
  std::fflush(stdout);
  return tally.Failed() ? 1 : 0;
}

// Runs one check in a child (this program again, the probe preloaded for the audio thread);
// true when it passed or was skipped.
bool RunInChild(const Check& check, const Options& options, const std::string& self) {
  std::vector<std::string> args = {
      "--bundle", options.bundle, "--seed", std::to_string(options.seed), "--only", check.name};
  if (options.longForm) args.push_back("--long");
  std::vector<std::pair<std::string, std::string>> env;
  if (std::strcmp(check.name, "audio-thread") == 0) {
    const std::string probe = (std::filesystem::path(self).parent_path() / kProbeLibrary).string();
    if (std::filesystem::exists(probe)) env.emplace_back("LD_PRELOAD", probe);
  }
  std::string crash;
  const int code = ostrel::validate::RunChild(self, args, env, crash);
  if (code == 0 || code == 1) return code == 0;
  if (code == -1)
    std::printf("FAIL %s: could not be started\n", check.name);
  else if (code == -2)
    std::printf("FAIL %s: crashed or stopped by a sanitizer (%s)\n", check.name, crash.c_str());
  else
    std::printf("FAIL %s: ended with status %d (a sanitizer report or a failed start)\n",
                check.name, code);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const char* build = std::getenv("OSTREL_BUILD_DIR");
  options.bundle = std::string(build != nullptr ? build : ".") + "/Ostrel.vst3";
  const char* only = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--bundle" && i + 1 < argc) {
      options.bundle = argv[++i];
    } else if (a == "--long") {
      options.longForm = true;
    } else if (a == "--short") {
      options.longForm = false;
    } else if (a == "--seed" && i + 1 < argc) {
      options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--file-case" && i + 1 < argc) {
      options.fileCase = std::atoi(argv[++i]);
    } else {
      Usage();
      return 2;
    }
  }

  if (only != nullptr) {
    for (const Check& c : kChecks)
      if (std::strcmp(c.name, only) == 0) return RunHere(c, options);
    Usage();
    return 2;
  }

  // A scratch profile: the instances read "ui.cfg" and the editor may write it.
  const std::string profile = ostrel::test::MakeTempFolder("ostrel-validate");
  if (profile.empty()) {
    std::perror("a scratch profile folder");
    return 2;
  }
  ostrel::validate::SetEnvironment("USERPROFILE", profile);
#ifndef _WIN32
  // The editor check needs a display: our own Xvfb when there is none.
  ostrel::test::XvfbServer xvfb;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    if (!xvfb.Start()) unsetenv("DISPLAY");
  }
#endif

  std::printf("ostrel-validate: %s form, bundle %s, seed %u\n", options.longForm ? "long" : "short",
              options.bundle.c_str(), options.seed);
  const std::string self = ostrel::validate::SelfPath();
  int failed = 0;
  for (const Check& c : kChecks)
    if (!RunInChild(c, options, self)) ++failed;
  std::printf("%s: %d of %zu checks failed\n", failed == 0 ? "PASS" : "FAIL", failed,
              std::size(kChecks));
#ifndef _WIN32
  xvfb.Stop();
#endif
  ostrel::test::RemoveTree(profile);
  return failed == 0 ? 0 : 1;
}
