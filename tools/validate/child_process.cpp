// Children by fork and exec on Linux, by CreateProcessW on Windows.
#include "tools/validate/child_process.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/os/wide_path_win32.h"
#else
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#endif

#include <cstdio>
#include <cstdlib>

namespace ostrel::validate {

#ifdef _WIN32

namespace {

using iplug::win32::AppendQuotedArgument;

std::wstring Wide(const std::string& text) {
  return iplug::win32::WideText(text);
}

}  // namespace

std::string SelfPath() {
  wchar_t path[32768];
  const DWORD n = GetModuleFileNameW(nullptr, path, 32768);
  // Zero means the call failed; a return equal to the buffer size means the path was cut short.
  // Either way the caller gets an empty string rather than a wrong path.
  if (n == 0 || n >= 32768) return {};
  // The length is passed explicitly, so neither call counts or writes a terminator and the string
  // comes out exactly as long as the path.
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(n), text.data(), bytes, nullptr, nullptr);
  return text;
}

void SetEnvironment(const std::string& name, const std::string& value) {
  // Both the C runtime's copy (what getenv reads) and the process's (what children inherit).
  _wputenv_s(Wide(name).c_str(), Wide(value).c_str());
  // A null value deletes the variable from the process's own block, matching what the runtime call
  // above does with an empty string.
  SetEnvironmentVariableW(Wide(name).c_str(), value.empty() ? nullptr : Wide(value).c_str());
}

int RunChild(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env, std::string& crash) {
  // Text still in this process's buffer would otherwise appear after whatever the child prints to
  // the same output.
  std::fflush(stdout);
  std::wstring line;
  AppendQuotedArgument(line, Wide(program));
  for (const std::string& a : args) {
    line += L' ';
    AppendQuotedArgument(line, Wide(a));
  }
  // The child inherits this environment with the changes made for it, then put back.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& [name, value] : env) {
    const char* old = std::getenv(name.c_str());
    // An unset variable is saved as an empty string, which SetEnvironment later turns back into a
    // removal. The old text is copied before the variable changes, because getenv's pointer need
    // not survive that.
    saved.emplace_back(name, old != nullptr ? old : "");
    SetEnvironment(name, value);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable buffer.
  const bool started = CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  // Put back before the result is looked at, so a child that never started leaves no changes
  // behind either.
  for (const auto& [name, value] : saved) SetEnvironment(name, value);
  if (!started) return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // An exception the child did not catch ends it with its NTSTATUS code (0xC...).
  if ((code & 0xC0000000u) == 0xC0000000u) {
    // For example, an access violation ends the child with 0xC0000005: both top bits are set, so
    // it is reported as a crash, while an exit code of 1 is returned below as it is.
    char text[64];
    std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(code));
    crash = text;
    return -2;
  }
  return static_cast<int>(code);
}

#else

std::string SelfPath() {
  char path[PATH_MAX];
  // readlink writes no terminator, so one byte is kept free for it.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  return path;
}

void SetEnvironment(const std::string& name, const std::string& value) {
  if (value.empty())
    unsetenv(name.c_str());
  else
    setenv(name.c_str(), value.c_str(), 1);
}

int RunChild(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env, std::string& crash) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers reach into the strings of `all`, which must therefore be complete before the
    // first is taken and must not change afterwards.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Only the forked copy's environment changes, so nothing has to be put back in the parent.
    for (const auto& [name, value] : env) SetEnvironment(name, value);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  int status = 0;
  // The order matters: waitpid given a failed fork's -1 would wait for any child at all.
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) {
    crash = std::string("signal ") + std::to_string(WTERMSIG(status)) + ", " +
            strsignal(WTERMSIG(status));
    return -2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace ostrel::validate
