// Rendering cost of the engine against the straightforward reference engine, cell by cell in
// one run: real-time factor and nanoseconds per voice per host sample.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/render.h"
#include "engine/synth_engine.h"
#include "tests/reference_engine/reference_engine.h"

namespace ostrel {
namespace {

constexpr double kSampleRate = 48000.0;

using RenderFunction = void (*)(SynthEngine&, double* const*, int32_t, int32_t);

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

// Sounding voices, oversampling factor, block size, patch (0 default, 1 typical).
void StartPlaying(Setup& s, RenderFunction render, int voices, int factor, int block,
                  int patchKind) {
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
  for (int i = 0; i < 48000 / block; ++i) render(s.engine, channels, 2, block);  // settle
}

void RenderBlocks(benchmark::State& state, Setup& s, RenderFunction render, int block) {
  double* channels[2] = {s.left.data(), s.right.data()};
  for (auto _ : state) {
    ApplyPatch(s.engine, s.engine.patch);
    render(s.engine, channels, 2, block);
    benchmark::DoNotOptimize(s.left.data());
    benchmark::ClobberMemory();
  }
  state.counters["rtf"] =
      benchmark::Counter(block / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void Voices(benchmark::State& state, RenderFunction render, int voices, int factor, int block,
            int patchKind) {
  ScopedDenormalsOff denormals;
  Setup s;
  StartPlaying(s, render, voices, factor, block, patchKind);
  if (CountSoundingVoices(s.engine) != voices) {
    state.SkipWithError("voices not sounding");
    return;
  }
  RenderBlocks(state, s, render, block);
  // Seconds per voice per host sample (printed with an SI prefix: "n" is nanoseconds).
  state.counters["per_voice_sample"] = benchmark::Counter(
      static_cast<double>(block) * voices,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Silent(benchmark::State& state, RenderFunction render, int factor, int block) {
  ScopedDenormalsOff denormals;
  Setup s;
  StartPlaying(s, render, 0, factor, block, 0);
  RenderBlocks(state, s, render, block);
}

struct Engine {
  const char* name;
  RenderFunction render;
};
constexpr Engine kEngines[] = {{"reference", &reference::RenderBlock}, {"fast", &RenderBlock}};

// Each cell runs the reference and then the engine, so load changes on the machine reach both.
const bool kRegistered = [] {
  for (int patchKind : {0, 1}) {
    for (int factor : {4, 8}) {
      for (int block : {64, 512}) {
        for (int voices : {1, 2, 4, 8}) {
          for (const Engine& e : kEngines) {
            const std::string name = std::string("Voices/") + (patchKind ? "typical" : "default") +
                                     "/factor:" + std::to_string(factor) +
                                     "/block:" + std::to_string(block) +
                                     "/voices:" + std::to_string(voices) + "/" + e.name;
            benchmark::RegisterBenchmark(name.c_str(), Voices, e.render, voices, factor, block,
                                         patchKind);
          }
        }
      }
    }
  }
  for (int factor : {4, 8}) {
    for (int block : {64, 512}) {
      for (const Engine& e : kEngines) {
        const std::string name = std::string("Silent/factor:") + std::to_string(factor) +
                                 "/block:" + std::to_string(block) + "/" + e.name;
        benchmark::RegisterBenchmark(name.c_str(), Silent, e.render, factor, block);
      }
    }
  }
  return true;
}();

}  // namespace
}  // namespace ostrel
