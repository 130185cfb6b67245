// Cost of the user preset scan: 10 000 preset files in 100 folders, each with both trailers.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/settings.h"
#include "presets/preset_file.h"
#include "presets/user_presets.h"

namespace ostrel {
namespace {

// A profile folder holding the presets, made once for the whole program.
class PresetProfile {
 public:
  PresetProfile(int folders, int perFolder) {
    std::string pattern = "/tmp/ostrel-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    setenv("USERPROFILE", path_.c_str(), 1);
    ResetSettingsForTest();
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

 private:
  std::string path_;
};

void BM_RescanUserPresets(benchmark::State& state) {
  static PresetProfile profile(100, 100);
  UserPresetStore store;
  for (auto _ : state) {
    RescanUserPresets(store);
    benchmark::DoNotOptimize(store.presets.data());
  }
  state.counters["presets"] = static_cast<double>(store.presets.size());
}
BENCHMARK(BM_RescanUserPresets)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace ostrel
