// Rendering cost of the engine: real-time factor and nanoseconds per voice per host sample.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/render.h"
#include "engine/synth_engine.h"

namespace ostrel {
namespace {

constexpr double kSampleRate = 48000.0;

// A typical playing patch: poly pad with moving filter, modulation, drift and a little noise.
Patch TypicalPatch() {
  Patch p;
  p.vco1Wave = 2;
  p.vco2Wave = 1;
  p.vco2Detune = 0.03;
  p.mixNoise = 0.15;
  p.vcfAttack = 0.2;
  p.vcfSustain = 0.4;
  p.vcfEnv = 0.45;
  p.vcfMod = 0.2;
  p.lfoShape = 0;
  p.lfoRate = 0.4;
  p.resonance = 0.45;
  p.vcaAttack = 0.1;
  p.vcaSustain = 0.8;
  p.drift = 0.5;
  p.uncalibrated = 0.3;
  p.stereoSpread = 0.5;
  p.glide = 0.1;
  return p;
}

struct Setup {
  SynthEngine engine;
  std::vector<double> left, right;
};

// args: sounding voices, oversampling factor, block size, patch (0 default, 1 typical).
void StartPlaying(Setup& s, int voices, int factor, int block, int patchKind) {
  Patch p = patchKind == 0 ? Patch{} : TypicalPatch();
  if (voices > 1) {
    p.polyMode = 1;
    p.polyVoices = 8;
  }
  s.engine.highQuality = factor == 8;
  Prepare(s.engine, kSampleRate, block);
  ApplyPatch(s.engine, p);
  ResetEngine(s.engine);
  static constexpr int kKeys[8] = {48, 52, 55, 59, 62, 65, 69, 72};
  for (int i = 0; i < voices; ++i) NoteOn(s.engine, kKeys[i], 100);
  s.left.assign(static_cast<size_t>(block), 0.0);
  s.right.assign(static_cast<size_t>(block), 0.0);
  double* channels[2] = {s.left.data(), s.right.data()};
  for (int i = 0; i < 48000 / block; ++i) RenderBlock(s.engine, channels, 2, block);  // settle
}

void RenderBlocks(benchmark::State& state, Setup& s, int block) {
  double* channels[2] = {s.left.data(), s.right.data()};
  for (auto _ : state) {
    ApplyPatch(s.engine, s.engine.patch);
    RenderBlock(s.engine, channels, 2, block);
    benchmark::DoNotOptimize(s.left.data());
    benchmark::ClobberMemory();
  }
}

void BM_Voices(benchmark::State& state) {
  ScopedDenormalsOff denormals;
  const int voices = static_cast<int>(state.range(0));
  const int factor = static_cast<int>(state.range(1));
  const int block = static_cast<int>(state.range(2));
  Setup s;
  StartPlaying(s, voices, factor, block, static_cast<int>(state.range(3)));
  if (CountSoundingVoices(s.engine) != voices) {
    state.SkipWithError("voices not sounding");
    return;
  }
  RenderBlocks(state, s, block);
  state.counters["rtf"] =
      benchmark::Counter(block / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
  // Seconds per voice per host sample (printed with an SI prefix: "n" is nanoseconds).
  state.counters["per_voice_sample"] = benchmark::Counter(
      static_cast<double>(block) * voices,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Voices)
    ->ArgNames({"voices", "factor", "block", "typical"})
    ->ArgsProduct({{1, 2, 4, 8}, {4, 8}, {64, 512}, {0, 1}});

void BM_Silent(benchmark::State& state) {
  ScopedDenormalsOff denormals;
  const int factor = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  Setup s;
  StartPlaying(s, 0, factor, block, 0);
  RenderBlocks(state, s, block);
  state.counters["rtf"] =
      benchmark::Counter(block / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Silent)->ArgNames({"factor", "block"})->ArgsProduct({{4, 8}, {64, 512}});

}  // namespace
}  // namespace ostrel
