// Opening links and folders through the desktop opener without a shell.
#include "platform/os/desktop_open.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace iplug {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool IsOpenableFolder(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.find('\0') != std::string::npos) return false;
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FindDesktopOpener() {
  const char* pathEnv = std::getenv("PATH");
  std::string_view dirs = pathEnv != nullptr ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    // Relative PATH entries would depend on the host's working folder: skip them.
    if (!dir.empty() && dir.front() == '/') {
      std::string candidate(dir);
      candidate += "/xdg-open";
      if (IsExecutableFile(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return {};
}

bool SpawnDetached(const std::string& program, const std::string& argument) {
  if (program.empty() || program.front() != '/') return false;
  // Everything the children touch is prepared here: after fork only async-signal-safe calls.
  std::vector<char> prog(program.begin(), program.end());
  prog.push_back('\0');
  std::vector<char> arg(argument.begin(), argument.end());
  arg.push_back('\0');
  char* argv[] = {prog.data(), arg.data(), nullptr};

  const pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    const pid_t child = fork();
    if (child == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      setsid();
      execve(argv[0], argv, environ);
      _exit(127);
    }
    _exit(child < 0 ? 1 : 0);
  }
  // Reap only the intermediate child; the opener itself is adopted by init.
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(middle, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // A host that ignores SIGCHLD has the child reaped for it (ECHILD): the spawn still happened.
  if (waited < 0) return errno == ECHILD;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OpenWebLink(std::string_view address) {
  if (!IsOpenableWebLink(address)) return false;
  const std::string opener = FindDesktopOpener();
  if (opener.empty()) return false;
  return SpawnDetached(opener, std::string(address));
}

bool ShowInFileExplorer(const std::string& folder) {
  if (!IsOpenableFolder(folder)) return false;
  const std::string opener = FindDesktopOpener();
  if (opener.empty()) return false;
  return SpawnDetached(opener, folder);
}

}  // namespace iplug
