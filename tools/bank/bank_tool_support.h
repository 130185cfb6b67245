// What the bank tools share: the low-register table and the file names of their renders.
#pragma once

#include <cctype>
#include <cstdio>
#include <set>
#include <string>

namespace ostrel::bank {

// The names in the low-register table (one a line, "#" starts a comment); empty on failure.
inline std::set<std::string> ReadLowRegister(const std::string& path, bool& ok) {
  std::set<std::string> names;
  FILE* f = std::fopen(path.c_str(), "r");
  ok = f != nullptr;
  if (!f) return names;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty() && name[0] != '#') names.insert(name);
  }
  std::fclose(f);
  return names;
}

inline std::string DefaultLowRegisterPath() {
  return std::string(OSTREL_BANK_TOOLS_DIR) + "/low_register.txt";
}

// "091-snare.wav": the record's index and its name in lower case, other characters as "_".
inline std::string RecordFileName(int index, const char* name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%03d-", index);
  std::string file = prefix;
  for (const char* c = name; *c; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    file += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
  }
  return file + ".wav";
}

}  // namespace ostrel::bank
