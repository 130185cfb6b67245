// A fresh profile folder for one test: USERPROFILE points at it and the process-wide settings
// start from their values at load; both are put back and the folder removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/settings.h"
#include "tests/support/temp_folder.h"

namespace ostrel::test {

class ScratchProfile {
 public:
  ScratchProfile() {
    const char* saved = std::getenv("USERPROFILE");
    saved_ = saved != nullptr ? saved : "";
    folder_ = MakeTempFolder("ostrel-profile");
    setenv("USERPROFILE", folder_.c_str(), 1);
    ResetSettingsForTest();
  }
  ~ScratchProfile() {
    setenv("USERPROFILE", saved_.c_str(), 1);
    ResetSettingsForTest();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  ScratchProfile(const ScratchProfile&) = delete;
  ScratchProfile& operator=(const ScratchProfile&) = delete;

  const std::string& Folder() const { return folder_; }
  std::filesystem::path UiConfigPath() const {
    return std::filesystem::path(folder_) / "Documents" / "Quillworks Ostrel" / "ui.cfg";
  }

 private:
  std::string folder_, saved_;
};

}  // namespace ostrel::test
