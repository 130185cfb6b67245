// Rendering cost of the engine against the straightforward reference engine, cell by cell in
// one run: real-time factor and nanoseconds per voice per host sample; the end of a host sample
// (decimation and output stage) alone, per host sample.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/oversampling.h"
#include "engine/render.h"
#include "engine/synth_engine.h"
#include "platform/plug/host_samples.h"
#include "tests/reference_engine/reference_engine.h"

namespace ostrel {
namespace {

constexpr double kSampleRate = 48000.0;

using RenderFunction = void (*)(SynthEngine&, double* const*, int32_t, int32_t);

// A typical playing patch: poly pad with moving filter, modulation, drift and a little noise.
Patch TypicalPatch() {
  Patch p;
  p.vco1Wave = kSquare;
  p.vco2Wave = kSaw;
  p.vco2Detune = 0.03;
  p.mixNoise = 0.15;
  p.vcfAttack = 0.2;
  p.vcfSustain = 0.4;
  p.vcfEnv = 0.45;
  p.vcfMod = 0.2;
  p.lfoShape = kLfoTriangle;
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
    p.polyMode = kPoly;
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

// The end of a host sample alone (decimation, output filters, level) on frames of noise: the
// reference's pair-by-pair decimators against the engine's chunks of pending frames.
void EndOfHostSampleReference(SynthEngine& engine, const std::vector<double>& frames, double* left,
                              double* right) {
  for (size_t i = 0; i * engine.frame.size() < frames.size(); ++i) {
    std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(i * engine.frame.size()),
                engine.frame.size(), engine.frame.begin());
    reference::FinishHostSample(engine, left[i], right[i]);
  }
}

void EndOfHostSampleFast(SynthEngine& engine, const std::vector<double>& frames, double* left,
                         double* right) {
  PendingFrames pending;
  const size_t n = frames.size() / engine.frame.size();
  for (size_t i = 0; i < n; ++i) {
    std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(i * engine.frame.size()),
                engine.frame.size(), engine.frame.begin());
    TakeHostFrame(engine, pending);
    if (pending.count == kDecimationChunk || i == n - 1) {
      double* l = left + i + 1 - pending.count;
      double* r = right + i + 1 - pending.count;
      const int32_t count = pending.count;
      DecimatePendingFrames(engine, pending, l, r);
      for (int32_t k = 0; k < count; ++k) {
        l[k] = OutputLevelSample(l[k], engine.outputGain);
        r[k] = OutputLevelSample(r[k], engine.outputGain);
      }
    }
  }
}

using EndFunction = void (*)(SynthEngine&, const std::vector<double>&, double*, double*);

void Decimation(benchmark::State& state, EndFunction end, int factor, int block) {
  ScopedDenormalsOff denormals;
  Setup s;
  StartPlaying(s, &RenderBlock, 0, factor, block, 0);
  s.engine.outputGain = 0.5;
  std::vector<double> frames(static_cast<size_t>(block) * s.engine.frame.size());
  uint32_t seed = 1;
  for (double& v : frames) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
  }
  for (auto _ : state) {
    end(s.engine, frames, s.left.data(), s.right.data());
    benchmark::DoNotOptimize(s.left.data());
    benchmark::ClobberMemory();
  }
  // Seconds per host sample (printed with an SI prefix: "n" is nanoseconds).
  state.counters["per_host_sample"] = benchmark::Counter(
      block, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Handing a 512-sample block to the host, per host sample: plain conversion against the flushed
// write, at 32 and 64 bits, on a release tail whose last stretch lies below the smallest float.
std::vector<double> TailBlock() {
  std::vector<double> tail(512);
  double v = 0.3;
  for (double& s : tail) {
    s = v;
    v *= -0.7;
  }
  return tail;
}

void HostWrite(benchmark::State& state, int bits, bool flushed) {
  const std::vector<double> tail = TailBlock();
  std::vector<double> wide(tail.size());
  std::vector<float> narrow(tail.size());
  const int n = static_cast<int>(tail.size());
  for (auto _ : state) {
    if (bits == 32) {
      if (flushed) {
        iplug::WriteHostFloats(narrow.data(), tail.data(), n);
      } else {
        for (size_t i = 0; i < tail.size(); ++i) narrow[i] = static_cast<float>(tail[i]);
      }
      benchmark::DoNotOptimize(narrow.data());
    } else {
      std::copy(tail.begin(), tail.end(), wide.begin());  // the engine's write
      if (flushed) iplug::FlushHostDoubles(wide.data(), n);
      benchmark::DoNotOptimize(wide.data());
    }
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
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
  for (int factor : {4, 8}) {
    const std::string name = "Decimation/factor:" + std::to_string(factor) + "/block:512/";
    benchmark::RegisterBenchmark((name + "reference").c_str(), Decimation,
                                 &EndOfHostSampleReference, factor, 512);
    benchmark::RegisterBenchmark((name + "fast").c_str(), Decimation, &EndOfHostSampleFast, factor,
                                 512);
  }
  for (int bits : {32, 64}) {
    for (bool flushed : {false, true}) {
      const std::string name = "HostWrite/bits:" + std::to_string(bits) + "/block:512/" +
                               (flushed ? "flushed" : "plain");
      benchmark::RegisterBenchmark(name.c_str(), HostWrite, bits, flushed);
    }
  }
  return true;
}();

}  // namespace
}  // namespace ostrel
