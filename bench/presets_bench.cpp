// Cost of the user preset scan: 10 000 preset files in 100 folders, each with both trailers.
#include <benchmark/benchmark.h>

#include "bench/preset_profile.h"
#include "presets/user_presets.h"

namespace ostrel {
namespace {

using bench::PresetProfile;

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
