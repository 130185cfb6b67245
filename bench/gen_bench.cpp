// GEN: how long one generation takes per kind, on the worker's own path.
#include <benchmark/benchmark.h>

#include "generator/generate_patch.h"

namespace {

void BM_GeneratePatch(benchmark::State& state) {
  const int32_t kind = static_cast<int32_t>(state.range(0));
  uint64_t seed = 1;
  for (auto _ : state) {
    ostrel::Patch patch;
    ostrel::GeneratePatch(kind, seed++, patch);
    benchmark::DoNotOptimize(patch);
  }
}
BENCHMARK(BM_GeneratePatch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
