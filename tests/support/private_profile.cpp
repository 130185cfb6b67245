// Every test program runs with its own empty profile folder, so no test reads or writes the
// real home: an instance loads "ui.cfg" when it is constructed, and the editor saves it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/temp_folder.h"

namespace {

class PrivateProfile {
 public:
  PrivateProfile() {
    folder_ = ostrel::test::MakeTempFolder("ostrel-test");
    if (folder_.empty()) return;
    // The profile folder wins over HOME; tests that need another one set their own.
    setenv("USERPROFILE", folder_.c_str(), 1);
  }
  ~PrivateProfile() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  PrivateProfile(const PrivateProfile&) = delete;
  PrivateProfile& operator=(const PrivateProfile&) = delete;

 private:
  std::string folder_;
};

const PrivateProfile profile;

}  // namespace
