// A temporary folder for preset-file tests, and small file helpers.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "tests/support/temp_folder.h"

namespace ostrel::testing {

class TempFolder {
 public:
  TempFolder() {
    // "/" separators, as the plug-in builds its paths (a Windows path on Windows).
    path_ = ostrel::test::Slashed(ostrel::test::MakeTempFolder("ostrel-presets"));
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(ostrel::test::PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(ostrel::test::PathOf(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A trailer as the writer lays it out: tag, 16-bit little-endian length, text.
inline std::string Trailer(const std::string& tag, const std::string& text, int length = -1) {
  // An explicit length lets a test write a header that disagrees with the text: "PAD" with 4
  // claims one byte too many. A length of 513 is stored as the bytes 1 and 2.
  const int n = length < 0 ? static_cast<int>(text.size()) : length;
  std::string out = tag;
  out += static_cast<char>(n & 0xFF);
  out += static_cast<char>((n >> 8) & 0xFF);
  return out + text;
}

}  // namespace ostrel::testing
