// Oversampling factor, half-band decimation and the output stage (level, DC, soft clip, feedback).
#include "engine/oversampling.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace ostrel {

namespace {
constexpr int kHalfbandCentre = 23;
}  // namespace

void UpdateOversampling(SynthEngine& engine) {
  const int32_t factor = engine.highQuality && engine.sampleRate <= 50000.0 ? 8 : 4;
  if (engine.oversamplingReady && factor == engine.oversamplingFactor) return;
  engine.oversamplingFactor = factor;
  engine.oversamplingReady = true;
  const double osr = factor * engine.sampleRate;
  engine.sawSmoothingCoef = 1.0 - std::exp(-2.0 * std::numbers::pi * 12000.0 / osr);
  engine.pulseSmoothingCoef = 1.0 - std::exp(-2.0 * std::numbers::pi * 5500.0 / osr);
  ClearOversampling(engine);
}

void ClearOversampling(SynthEngine& engine) {
  for (HalfbandDecimator& decimator : engine.decimators) {
    decimator.ring.fill(0.0);
    decimator.writeIndex = 0;
  }
  engine.frame.fill(0.0);
}

double BesselI0(double x) {
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k < 30; ++k) {
    const double q = x / (2.0 * k);
    term *= q * q;
    sum += term;
  }
  return sum;
}

void DesignHalfbandKernel(std::array<double, kHalfbandTaps>& taps) {
  const double i0Beta = BesselI0(8.0);
  for (int i = 0; i < kHalfbandTaps; ++i) {
    const int d = i - kHalfbandCentre;
    const double ideal =
        d == 0 ? 0.5 : std::sin(std::numbers::pi * d / 2.0) / (std::numbers::pi * d);
    const double x = 2.0 * i / 46.0 - 1.0;
    const double window = BesselI0(8.0 * std::sqrt(std::max(0.0, 1.0 - x * x))) / i0Beta;
    taps[i] = ideal * window;
  }
  double sum = 0.0;
  for (double tap : taps) sum += tap;
  for (double& tap : taps) tap /= sum;
}

double DecimateTwoToOne(HalfbandDecimator& dec, double first, double second) {
  int32_t index = dec.writeIndex == 0 ? kHalfbandTaps - 1 : dec.writeIndex - 1;
  dec.ring[index] = dec.ring[index + kHalfbandTaps] = first;
  index = index == 0 ? kHalfbandTaps - 1 : index - 1;
  dec.ring[index] = dec.ring[index + kHalfbandTaps] = second;
  dec.writeIndex = index;
  // Only the even taps and the centre tap are non-zero.
  const double* ring = dec.ring.data() + index;
  double out = 0.0;
  for (int n = 0; n <= kHalfbandCentre; ++n) out += dec.taps[2 * n] * ring[2 * n];
  out += dec.taps[kHalfbandCentre] * ring[kHalfbandCentre];
  return out;
}

namespace {

// DecimateTwoToOne over kPairs consecutive pairs of in[] (oldest first) into out[], with the
// same products summed in the same order, but the pairs' sums side by side. Pair c reads the
// history as it stood after its own two samples: its 2 (c + 1) newest samples from in[], the
// rest from the ring as it was before any of them.
template <int kPairs>
void DecimatePairs(HalfbandDecimator& dec, const double* in, double* out) {
  const double* history = dec.ring.data() + dec.writeIndex;  // newest first
  const double* taps = dec.taps.data();
  double sums[kPairs];
  double centre[kPairs];
  for (int c = 0; c < kPairs; ++c) {
    // Sample m back as pair c sees it: in[2c + 1 - m] below 2 (c + 1), then the history.
    const int fresh = 2 * (c + 1);
    double sum = 0.0;
    for (int n = 0; 2 * n < fresh; ++n) sum += taps[2 * n] * in[2 * c + 1 - 2 * n];
    for (int n = c + 1; n <= kHalfbandCentre; ++n) sum += taps[2 * n] * history[2 * n - fresh];
    sums[c] = sum;
    centre[c] = kHalfbandCentre < fresh ? in[2 * c + 1 - kHalfbandCentre]
                                        : history[kHalfbandCentre - fresh];
  }
  // The ring takes the samples as the one-pair calls would have written them.
  int32_t index = dec.writeIndex;
  for (int i = 0; i < 2 * kPairs; ++i) {
    index = index == 0 ? kHalfbandTaps - 1 : index - 1;
    dec.ring[index] = dec.ring[index + kHalfbandTaps] = in[i];
  }
  dec.writeIndex = index;
  for (int c = 0; c < kPairs; ++c) out[c] = sums[c] + dec.taps[kHalfbandCentre] * centre[c];
}

// Write index after `calls` more decimations of two samples each.
int32_t AdvancedWriteIndex(int32_t index, int64_t calls) {
  const int64_t moved = (index - 2 * (calls % kHalfbandTaps)) % kHalfbandTaps;
  return static_cast<int32_t>(moved < 0 ? moved + kHalfbandTaps : moved);
}

}  // namespace

void FinishHostSampleBeforeLevel(SynthEngine& engine, double& left, double& right) {
  auto& f = engine.frame;
  auto& dec = engine.decimators;
  const int32_t factor = engine.oversamplingFactor;
  constexpr int kRight = kMaxOversampling;

  UpdateExternalFeedback(engine, f[factor - 1] + f[kRight + factor - 1]);

  if (factor == 8) {
    DecimatePairs<4>(dec[0], f.data(), f.data());
    DecimatePairs<4>(dec[1], f.data() + kRight, f.data() + kRight);
  }
  double ab[2];
  double ce[2];
  DecimatePairs<2>(dec[2], f.data(), ab);
  DecimatePairs<2>(dec[4], f.data() + kRight, ce);
  double l;
  double r;
  DecimatePairs<1>(dec[3], ab, &l);
  DecimatePairs<1>(dec[5], ce, &r);
  f.fill(0.0);
  RunOutputFilters(engine, l, r, left, right);
}

void FinishHostSample(SynthEngine& engine, double& left, double& right) {
  double yl;
  double yr;
  FinishHostSampleBeforeLevel(engine, yl, yr);
  left = OutputLevelSample(yl, engine.outputGain);
  right = OutputLevelSample(yr, engine.outputGain);
}

bool DecimationIsSilent(const SynthEngine& engine) {
  // Any bit but the sign is a value other than 0; the second copy of each ring repeats the
  // first, so the first half of it is enough.
  uint64_t bits = 0;
  for (double v : engine.frame) bits |= std::bit_cast<uint64_t>(v) << 1;
  for (const HalfbandDecimator& decimator : engine.decimators) {
    for (int i = 0; i < kHalfbandTaps; ++i) bits |= std::bit_cast<uint64_t>(decimator.ring[i]) << 1;
  }
  return bits == 0;
}

void AdvanceSilentDecimators(SynthEngine& engine, int32_t hostSamples) {
  auto& dec = engine.decimators;
  const int64_t n = hostSamples;
  if (engine.oversamplingFactor == 8) {
    dec[0].writeIndex = AdvancedWriteIndex(dec[0].writeIndex, 4 * n);
    dec[1].writeIndex = AdvancedWriteIndex(dec[1].writeIndex, 4 * n);
  }
  dec[2].writeIndex = AdvancedWriteIndex(dec[2].writeIndex, 2 * n);
  dec[4].writeIndex = AdvancedWriteIndex(dec[4].writeIndex, 2 * n);
  dec[3].writeIndex = AdvancedWriteIndex(dec[3].writeIndex, n);
  dec[5].writeIndex = AdvancedWriteIndex(dec[5].writeIndex, n);
}

}  // namespace ostrel
