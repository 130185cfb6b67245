// The factory bank's first call and the cost of one level normalisation (panel and poly).
#include <benchmark/benchmark.h>

#include "generator/audition.h"
#include "presets/factory_presets.h"

namespace ostrel {
namespace {

// Registered first and run once: the process's first call builds the bank, later calls only
// return it, so only a single iteration measures the build.
void BM_FactoryPresetsFirstCall(benchmark::State& state) {
  for (auto _ : state) {
    int count = 0;
    benchmark::DoNotOptimize(FactoryPresets(count));
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_FactoryPresetsFirstCall)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_FactoryPresetsLaterCall(benchmark::State& state) {
  for (auto _ : state) {
    int count = 0;
    benchmark::DoNotOptimize(FactoryPresets(count));
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_FactoryPresetsLaterCall);

const FactoryPreset& Record(int index) {
  int count = 0;
  return FactoryPresets(count)[index];
}

// One whole normalisation: five auditions of 3.2 s, plus the chord passes in poly.
void NormalizeRecord(benchmark::State& state, int index, bool lowRegister) {
  const Patch patch = FactoryPresetPatch(Record(index));
  for (auto _ : state) {
    Patch p = patch;
    benchmark::DoNotOptimize(NormalizePatchLevel(p, lowRegister));
    benchmark::DoNotOptimize(p.volume);
  }
}

// "Soviet Monster Bass": 1-voice panel, one note.
void BM_NormalizePanelPatch(benchmark::State& state) {
  NormalizeRecord(state, 1, true);
}
BENCHMARK(BM_NormalizePanelPatch)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Poly Brass": six voices, three notes in the level passes and six in the chord passes.
void BM_NormalizePolyPatch(benchmark::State& state) {
  NormalizeRecord(state, 43, false);
}
BENCHMARK(BM_NormalizePolyPatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ostrel
