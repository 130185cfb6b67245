// Oversampling factor, half-band decimation and the output stage (level, DC, soft clip, feedback).
#include "engine/oversampling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/halfband_lanes.h"

namespace ostrel {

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

namespace {

// Once a run is full, the histories its newest pairs leave slide to the front of their halves.
void SlideIfFull(HalfbandDecimator& dec) {
  if (dec.writeIndex < kHalfbandRun) return;
  double* odd = dec.ring.data();
  double* even = odd + kHalfbandEvenStart;
  std::copy(odd + kHalfbandRun, odd + kHalfbandRun + kHalfbandOddHistory, odd);
  std::copy(even + kHalfbandRun, even + kHalfbandRun + kHalfbandEvenHistory, even);
  dec.writeIndex = 0;
}

// Where the next pair's odd and even samples go.
double* NextOdd(HalfbandDecimator& dec) {
  return dec.ring.data() + kHalfbandOddHistory + dec.writeIndex;
}
double* NextEven(HalfbandDecimator& dec) {
  return dec.ring.data() + kHalfbandEvenStart + kHalfbandEvenHistory + dec.writeIndex;
}

// Write index after `calls` more pairs.
int32_t AdvancedWriteIndex(int32_t index, int64_t calls) {
  if (calls == 0) return index;
  return static_cast<int32_t>((index + calls - 1) % kHalfbandRun + 1);
}

}  // namespace

double DecimateTwoToOne(HalfbandDecimator& dec, double first, double second) {
  SlideIfFull(dec);
  double* odd = NextOdd(dec);
  double* even = NextEven(dec);
  *even = first;
  *odd = second;
  ++dec.writeIndex;
  // Only the even taps and the centre tap are non-zero: the even taps meet the odd samples.
  double out = 0.0;
  for (int n = 0; n <= kHalfbandOddHistory; ++n) out += dec.taps[2 * n] * odd[-n];
  out += dec.taps[kHalfbandCentre] * even[-kHalfbandEvenHistory];
  return out;
}

void DecimatePairs(HalfbandDecimator& dec, const double* in, int32_t pairs, double* out) {
  // A run's inputs are all in the ring before its first output is stored, and output j lands
  // at or below input 2j, so out may be in.
  while (pairs > 0) {
    SlideIfFull(dec);
    const int32_t run = std::min(pairs, kHalfbandRun - dec.writeIndex);
    double* odd = NextOdd(dec);
    double* even = NextEven(dec);
    for (int32_t k = 0; k < run; ++k) {
      even[k] = in[2 * k];
      odd[k] = in[2 * k + 1];
    }
    HalfbandLanes(dec.taps.data(), odd, even, run, out);
    dec.writeIndex += run;
    in += 2 * run;
    out += run;
    pairs -= run;
  }
}

void TakeHostFrame(SynthEngine& engine, PendingFrames& pending) {
  auto& f = engine.frame;
  const int32_t factor = engine.oversamplingFactor;
  constexpr int kRight = kMaxOversampling;
  UpdateExternalFeedback(engine, f[factor - 1] + f[kRight + factor - 1]);
  double* left = pending.left + pending.count * factor;
  double* right = pending.right + pending.count * factor;
  for (int32_t j = 0; j < factor; ++j) {
    left[j] = f[j];
    right[j] = f[kRight + j];
  }
  ++pending.count;
  f.fill(0.0);
}

void DecimatePendingFrames(SynthEngine& engine, PendingFrames& pending, double* left,
                           double* right) {
  auto& dec = engine.decimators;
  const int32_t n = pending.count;
  // Each stage in place: 8 or 4 samples per host sample, then 4, then 2, then the output.
  if (engine.oversamplingFactor == 8) {
    DecimatePairs(dec[0], pending.left, 4 * n, pending.left);
    DecimatePairs(dec[1], pending.right, 4 * n, pending.right);
  }
  DecimatePairs(dec[2], pending.left, 2 * n, pending.left);
  DecimatePairs(dec[4], pending.right, 2 * n, pending.right);
  DecimatePairs(dec[3], pending.left, n, left);
  DecimatePairs(dec[5], pending.right, n, right);
  for (int32_t i = 0; i < n; ++i) RunOutputFilters(engine, left[i], right[i], left[i], right[i]);
  pending.count = 0;
}

void FinishHostSampleBeforeLevel(SynthEngine& engine, double& left, double& right) {
  PendingFrames pending;
  TakeHostFrame(engine, pending);
  DecimatePendingFrames(engine, pending, &left, &right);
}

void FinishHostSample(SynthEngine& engine, double& left, double& right) {
  double yl;
  double yr;
  FinishHostSampleBeforeLevel(engine, yl, yr);
  left = OutputLevelSample(yl, engine.outputGain);
  right = OutputLevelSample(yr, engine.outputGain);
}

bool DecimationIsSilent(const SynthEngine& engine) {
  // Any bit but the sign is a value other than 0. The whole ring counts, the part a slide
  // leaves behind too, so that the rings stay exactly as the decimators would leave them.
  uint64_t bits = 0;
  for (double v : engine.frame) bits |= std::bit_cast<uint64_t>(v) << 1;
  for (const HalfbandDecimator& decimator : engine.decimators) {
    for (double v : decimator.ring) bits |= std::bit_cast<uint64_t>(v) << 1;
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
