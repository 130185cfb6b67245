// A profile folder full of user presets for the benchmarks: `folders` sub-folders of "User",
// each with `perFolder` preset files carrying both trailers. Removed with the object.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/settings.h"
#include "presets/preset_file.h"
#include "presets/user_presets.h"

namespace ostrel::bench {

class PresetProfile {
 public:
  PresetProfile(int folders, int perFolder) {
    std::string pattern = "/tmp/ostrel-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    Use();
    EnsurePresetFolders();
    const std::string user = std::string(GetPresetsFolder()) + "/User";
    iplug::IByteChunk chunk;
    chunk.PutBytes(std::string(452 + 12, 'c').data(), 452 + 12);
    for (int f = 0; f < folders; ++f) {
      char folder[32];
      std::snprintf(folder, sizeof folder, "Folder %03d", f);
      std::filesystem::create_directory(user + "/" + folder);
      for (int i = 0; i < perFolder; ++i) {
        char name[80];
        std::snprintf(name, sizeof name, "/%s/Preset %04d.ostrel", folder, perFolder - i);
        WritePresetFile((user + name).c_str(), chunk, "A description of about sixty bytes long.",
                        "PAD");
      }
    }
  }
  ~PresetProfile() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PresetProfile(const PresetProfile&) = delete;
  PresetProfile& operator=(const PresetProfile&) = delete;

  // Points the settings at this profile.
  void Use() const {
    setenv("USERPROFILE", path_.c_str(), 1);
    ResetSettingsForTest();
  }

 private:
  std::string path_;
};

}  // namespace ostrel::bench
