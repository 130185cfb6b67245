// Shared helpers for the engine tests: set-up in the callers' order, rendering, measurements.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/render.h"
#include "engine/synth_engine.h"
#include "tests/support/signal_measures.h"

namespace ostrel::test {

struct Stereo {
  std::vector<double> left;
  std::vector<double> right;
};

// Construct, set quality, prepare, apply, reset: the order the plug-in and the audition use.
inline void StartEngine(SynthEngine& engine, const Patch& patch, double sampleRate = 48000.0,
                        bool highQuality = false) {
  engine.highQuality = highQuality;
  Prepare(engine, sampleRate, 512);
  ApplyPatch(engine, patch);
  ResetEngine(engine);
}

// Renders n samples in blocks of at most 512, applying the patch at the top of each block.
inline Stereo Render(SynthEngine& engine, int32_t n) {
  ScopedDenormalsOff denormals;
  Stereo out;
  out.left.assign(static_cast<size_t>(n), 0.0);
  out.right.assign(static_cast<size_t>(n), 0.0);
  for (int32_t start = 0; start < n;) {
    const int32_t count = std::min<int32_t>(512, n - start);
    const Patch patch = engine.patch;
    ApplyPatch(engine, patch);
    double* channels[2] = {out.left.data() + start, out.right.data() + start};
    RenderBlock(engine, channels, 2, count);
    start += count;
  }
  return out;
}

// A plain, steady tone: one oscillator, filter wide open, no drift, no envelope movement.
inline Patch SteadyPatch() {
  Patch p;
  p.drift = 0.0;
  p.mixVco2 = 0.0;
  p.vco1Wave = kTriangle;
  p.cutoff = 1.0;
  p.vcfEnv = 0.0;
  p.resonance = 0.0;
  p.vcaSustain = 1.0;
  p.keyTrack = 0.0;
  return p;
}

}  // namespace ostrel::test
