// Readable names for the cases of a parameterised test, in place of their byte dumps.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace ostrel::test {

// A case's description as a test name: "32-bit, three channels" -> "32BitThreeChannels". Each
// word starts in capitals; whatever a test name may not hold is dropped.
inline std::string CaseName(std::string_view description) {
  std::string name;
  bool wordStart = true;
  for (const char ch : description) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || !std::isalnum(c)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
    wordStart = false;
  }
  return name;
}

// The name generator of a table whose cases carry their description in `what`.
struct NameFromWhat {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace ostrel::test
