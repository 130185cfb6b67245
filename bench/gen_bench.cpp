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

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Max(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Press-to-sound times in milliseconds of every press so far, by the mode of the result.
std::vector<double> panelTimes;
std::vector<double> polyTimes;

// One press per iteration, timed from MsgGenerate until the idle tick has applied the result.
// The idle tick is polled continuously, so the figure leaves out the up to 20 ms a host's timer
// adds. Sub-types (panel or poly) follow the clock-seeded draw, as a user's presses do.
void BM_PressToSound(benchmark::State& state) {
  const int32_t kind = static_cast<int32_t>(state.range(0));
  std::unique_ptr<Ostrel, ReleasePlug> plug(new Ostrel());
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    plug->SendEditorMessage(ostrel::MsgGenerate, -1, sizeof kind, &kind);
    while (plug->GenState.load() != 0) {
      plug->TickIdle();
      std::this_thread::yield();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    times.push_back(ms);
    (plug->GetParam(ostrel::kPolyMode)->Value() >= 0.5 ? polyTimes : panelTimes).push_back(ms);
  }
  state.counters["median_ms"] = Median(times);
  state.counters["worst_ms"] = Max(times);
}
BENCHMARK(BM_PressToSound)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(24);

// The medians and worst cases over every press above, panel and poly sounds apart.
void BM_PressToSoundSummary(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.counters["panel_n"] = static_cast<double>(panelTimes.size());
  state.counters["panel_median_ms"] = Median(panelTimes);
  state.counters["panel_worst_ms"] = Max(panelTimes);
  state.counters["poly_n"] = static_cast<double>(polyTimes.size());
  state.counters["poly_median_ms"] = Median(polyTimes);
  state.counters["poly_worst_ms"] = Max(polyTimes);
}
BENCHMARK(BM_PressToSoundSummary)->Iterations(1);

// One normalisation of a generated sound of the kind. "render_share" is the part of its time
// spent rendering voices: the plain audition, or for a poly sound the longer of the plain and
// the chord audition (they render side by side); the rest is the output-stage passes.
void BM_NormalizeGenerated(benchmark::State& state) {
  const int32_t kind = static_cast<int32_t>(state.range(0));
  ostrel::GenRandom rng = ostrel::SeedGenRandom(kind, 7);
  ostrel::Patch patch;
  const bool low = ostrel::DrawGenSound(kind, ostrel::DrawGenSubtype(kind, -1, rng), rng, patch);
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  double renderMs = 0.0;
  double normaliseMs = 0.0;
  for (auto _ : state) {
    ostrel::AuditionRender render;
    const auto t0 = Clock::now();
    ostrel::RenderAuditionBeforeLevel(patch, low, false, render, nullptr);
    const auto t1 = Clock::now();
    if (patch.polyMode == ostrel::kPoly)
      ostrel::RenderAuditionBeforeLevel(patch, low, true, render, nullptr);
    const auto t2 = Clock::now();
    ostrel::Patch p = patch;
    benchmark::DoNotOptimize(ostrel::NormalizePatchLevel(p, low));
    const auto t3 = Clock::now();
    renderMs += std::max(ms(t0, t1), ms(t1, t2));
    normaliseMs += ms(t2, t3);
  }
  state.counters["poly"] = patch.polyMode == ostrel::kPoly ? 1.0 : 0.0;
  state.counters["normalise_ms"] = normaliseMs / static_cast<double>(state.iterations());
  state.counters["render_share"] = renderMs / normaliseMs;
}
BENCHMARK(BM_NormalizeGenerated)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
