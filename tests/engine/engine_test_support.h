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

inline double Rms(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

inline double Mean(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += x[i];
  return to > from ? sum / static_cast<double>(to - from) : 0.0;
}

inline double PeakAbs(const std::vector<double>& x) {
  double peak = 0.0;
  for (double v : x) peak = std::max(peak, std::abs(v));
  return peak;
}

// Frequency from upward zero crossings (linearly interpolated) from sample `from` on.
inline double ZeroCrossingHz(const std::vector<double>& x, double sampleRate, size_t from = 0) {
  double first = -1.0;
  double last = -1.0;
  int crossings = 0;
  for (size_t i = std::max<size_t>(from, 1); i < x.size(); ++i) {
    if (x[i - 1] < 0.0 && x[i] >= 0.0) {
      const double t = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0.0) {
        first = t;
      } else {
        ++crossings;
      }
      last = t;
    }
  }
  return crossings > 0 ? crossings * sampleRate / (last - first) : 0.0;
}

// A plain, steady tone: one oscillator, filter wide open, no drift, no envelope movement.
inline Patch SteadyPatch() {
  Patch p;
  p.drift = 0.0;
  p.mixVco2 = 0.0;
  p.vco1Wave = 0;
  p.cutoff = 1.0;
  p.vcfEnv = 0.0;
  p.resonance = 0.0;
  p.vcaSustain = 1.0;
  p.keyTrack = 0.0;
  return p;
}

}  // namespace ostrel::test
