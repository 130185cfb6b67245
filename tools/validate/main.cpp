// ostrel-validate: runs a built bundle through what a hostile host does and prints one line per
// check with its counts. Each check runs in a child process of its own, so a crash or a
// sanitizer report fails that check and the others still run. Exit status 1 on any failure.
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/xvfb_server.h"
#include "tools/validate/check.h"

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

std::string SelfPath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  return path;
}

// Runs one check in this process and prints its line; 0 when it passed or was skipped.
int RunHere(const Check& check, const Options& options) {
  Tally tally;
  check.run(options, tally);
  std::printf("%s\n", tally.Line(check.name).c_str());
  std::fflush(stdout);
  return tally.Failed() ? 1 : 0;
}

// Runs one check in a child (this program again, the probe preloaded for the audio thread);
// true when it passed or was skipped.
bool RunInChild(const Check& check, const Options& options, const std::string& self) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> args = {
        self,     "--bundle", options.bundle, "--seed", std::to_string(options.seed),
        "--only", check.name};
    if (options.longForm) args.push_back("--long");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (std::strcmp(check.name, "audio-thread") == 0) {
      const std::string probe =
          (std::filesystem::path(self).parent_path() / kProbeLibrary).string();
      if (std::filesystem::exists(probe)) setenv("LD_PRELOAD", probe.c_str(), 1);
    }
    execv(self.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    std::printf("FAIL %s: could not be started\n", check.name);
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) <= 1) return WEXITSTATUS(status) == 0;
  if (WIFSIGNALED(status))
    std::printf("FAIL %s: crashed or stopped by a sanitizer (signal %d, %s)\n", check.name,
                WTERMSIG(status), strsignal(WTERMSIG(status)));
  else
    std::printf("FAIL %s: ended with status %d (a sanitizer report or a failed start)\n",
                check.name, WEXITSTATUS(status));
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
  std::string profile =
      (std::filesystem::temp_directory_path() / "ostrel-validate-XXXXXX").string();
  if (mkdtemp(profile.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  setenv("USERPROFILE", profile.c_str(), 1);
  // The editor check needs a display: our own Xvfb when there is none.
  ostrel::test::XvfbServer xvfb;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    if (!xvfb.Start()) unsetenv("DISPLAY");
  }

  std::printf("ostrel-validate: %s form, bundle %s, seed %u\n", options.longForm ? "long" : "short",
              options.bundle.c_str(), options.seed);
  const std::string self = SelfPath();
  int failed = 0;
  for (const Check& c : kChecks)
    if (!RunInChild(c, options, self)) ++failed;
  std::printf("%s: %d of %zu checks failed\n", failed == 0 ? "PASS" : "FAIL", failed,
              std::size(kChecks));
  xvfb.Stop();
  std::error_code ignored;
  std::filesystem::remove_all(profile, ignored);
  return failed == 0 ? 0 : 1;
}
