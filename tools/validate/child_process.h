// The validator's children: this program again, with other arguments and environment.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ostrel::validate {

// The path of this program.
std::string SelfPath();

// Runs `program` with `args` (after the program's own name) and the environment changes `env`
// (an empty value removes the variable), waits for it and returns its exit code; -1 when it
// could not be started, -2 when it crashed (the reason in `crash`).
int RunChild(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env, std::string& crash);

// Sets one variable of this process's environment (an empty value removes it).
void SetEnvironment(const std::string& name, const std::string& value);

}  // namespace ostrel::validate
