// GEN: press-to-sound per kind (from MsgGenerate until the idle tick has applied the result),
// and the share of a normalisation spent rendering voices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "generator/audition.h"
#include "generator/generate_patch.h"

namespace {

using ostrel::Ostrel;

struct ReleasePlug {
  void operator()(Ostrel* plug) const { plug->release(); }
};

// One press per iteration; the idle tick is polled continuously, so the figure leaves out the
// up to 20 ms a host's timer adds.
void BM_PressToSound(benchmark::State& state) {
  const int32_t kind = static_cast<int32_t>(state.range(0));
  std::unique_ptr<Ostrel, ReleasePlug> plug(new Ostrel());
  for (auto _ : state) {
    plug->SendEditorMessage(ostrel::MsgGenerate, -1, sizeof kind, &kind);
    while (plug->GenState.load() != 0) {
      plug->TickIdle();
      std::this_thread::yield();
    }
  }
}

double Max(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

BENCHMARK(BM_PressToSound)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// One normalisation of a generated sound of the kind; "render_share" is the part of it spent
// rendering voices (one plain audition, and one chord audition for a poly sound).
void BM_NormalizeGenerated(benchmark::State& state) {
  const int32_t kind = static_cast<int32_t>(state.range(0));
  ostrel::GenRandom rng = ostrel::SeedGenRandom(kind, 7);
  ostrel::Patch patch;
  const bool low =
      ostrel::DrawGenSound(kind, ostrel::DrawGenSubtype(kind, -1, rng), rng, patch);
  double renderSeconds = 0.0;
  double totalSeconds = 0.0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    ostrel::AuditionRender render;
    ostrel::RenderAuditionBeforeLevel(patch, low, false, render, nullptr);
    if (patch.polyMode == 1) ostrel::RenderAuditionBeforeLevel(patch, low, true, render, nullptr);
    auto t1 = std::chrono::steady_clock::now();
    ostrel::Patch p = patch;
    benchmark::DoNotOptimize(ostrel::NormalizePatchLevel(p, low));
    auto t2 = std::chrono::steady_clock::now();
    renderSeconds += std::chrono::duration<double>(t1 - t0).count();
    totalSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["render_share"] = renderSeconds / totalSeconds;
}
BENCHMARK(BM_NormalizeGenerated)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
