// Oversampling factor, half-band decimation and the output stage (level, DC, soft clip, feedback).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/synth_engine.h"

namespace ostrel {

// Applies the high-quality flag: 8 times at host rates up to 50 kHz, else 4 times. A change
// (or the first call after Prepare) sets the smoothing coefficients and clears the decimators
// and the frame; the same choice again changes nothing.
void UpdateOversampling(SynthEngine& engine);
// Clears every decimator's ring and write index (taps stay) and the oversampled frame.
void ClearOversampling(SynthEngine& engine);

// Host samples whose oversampled frames are decimated together: each decimator then sums many
// consecutive pairs side by side.
inline constexpr int32_t kDecimationChunk = 32;

// Frames taken from the engine and not yet decimated, per channel oldest first.
struct PendingFrames {
  double left[kDecimationChunk * kMaxOversampling];
  double right[kDecimationChunk * kMaxOversampling];
  int32_t count = 0;  // host samples held, at most kDecimationChunk
};

// A 47-tap half-band low-pass, Kaiser window of beta 8, unity gain at DC.
void DesignHalfbandKernel(std::array<double, kHalfbandTaps>& taps);
// Modified Bessel function of the first kind, order 0, by its first 30 series terms.
double BesselI0(double x);
// Takes two input samples (the later second) and returns one at half the rate.
double DecimateTwoToOne(HalfbandDecimator& decimator, double first, double second);
// DecimateTwoToOne on in[0], in[1], then in[2], in[3] and so on, pairs times, into out[0..pairs),
// with the same results and the same decimator after. out may be in.
void DecimatePairs(HalfbandDecimator& decimator, const double* in, int32_t pairs, double* out);

// Ends one host sample: updates the external feedback from the frame, decimates the frame,
// clears it and runs the output stage. Returns the left and right output samples.
void FinishHostSample(SynthEngine& engine, double& left, double& right);
// FinishHostSample up to the level: the DC-blocked samples that the level and the soft clip
// take. Nothing before the level depends on it (the external feedback is taken earlier).
void FinishHostSampleBeforeLevel(SynthEngine& engine, double& left, double& right);

// FinishHostSampleBeforeLevel in two steps, so that the next host samples' voices can run
// before the decimation (they depend only on the external feedback). The first updates the
// external feedback from the frame and moves the frame into pending (not full), clearing it.
void TakeHostFrame(SynthEngine& engine, PendingFrames& pending);
// The second decimates every pending frame and runs the output filters: pending.count
// DC-blocked samples, oldest first, into left and right. Leaves pending empty.
void DecimatePendingFrames(SynthEngine& engine, PendingFrames& pending, double* left,
                           double* right);

// The frame and every decimator ring hold only zeros: while nothing is added, every decimated
// sample is exactly 0 and the rings stay as they are (slides move zeros onto zeros).
bool DecimationIsSilent(const SynthEngine& engine);
// Moves the write indices as that many host samples of decimation would have.
void AdvanceSilentDecimators(SynthEngine& engine, int32_t hostSamples);

// The output stage's steps, inline: a silent engine runs them alone once per host sample.
inline constexpr double kClipKnee = 0.7;

inline double SoftClip(double v) {
  const double magnitude = std::abs(v);
  if (magnitude <= kClipKnee) return v;
  const double range = 1.0 - kClipKnee;
  const double bent = kClipKnee + range * std::tanh((magnitude - kClipKnee) / range);
  return v < 0.0 ? -bent : bent;
}

// The level and the soft clip on one such sample; gain is the smoothed output gain.
inline double OutputLevelSample(double beforeLevel, double gain) {
  return SoftClip(beforeLevel * gain * 0.8);
}

// The instrument's own sound, before decimation and level, one host sample late.
inline void UpdateExternalFeedback(SynthEngine& engine, double x) {
  const double y = x - engine.feedbackDcPrevIn + engine.dcBlockerCoef * engine.feedbackDcOut;
  engine.feedbackDcPrevIn = x;
  engine.feedbackDcOut = y;
  // tanh(+-0) is +-0: a settled blocker skips the call.
  engine.externalFeedback = y == 0.0 ? 0.4 * y : std::tanh(0.4 * y);
}

// Low-pass and DC blockers of one decimated host sample.
inline void RunOutputFilters(SynthEngine& engine, double l, double r, double& left, double& right) {
  engine.outputLowpassLeft += (l - engine.outputLowpassLeft) * engine.outputLowpassCoef;
  engine.outputLowpassRight += (r - engine.outputLowpassRight) * engine.outputLowpassCoef;

  const double yl = engine.outputLowpassLeft - engine.outputDcLeftPrevIn +
                    engine.dcBlockerCoef * engine.outputDcLeftOut;
  engine.outputDcLeftPrevIn = engine.outputLowpassLeft;
  engine.outputDcLeftOut = yl;
  const double yr = engine.outputLowpassRight - engine.outputDcRightPrevIn +
                    engine.dcBlockerCoef * engine.outputDcRightOut;
  engine.outputDcRightPrevIn = engine.outputLowpassRight;
  engine.outputDcRightOut = yr;

  left = yl;
  right = yr;
}

// FinishHostSampleBeforeLevel while DecimationIsSilent and no voice sounds: the same feedback
// and output filters on the exact zeros the decimators would give, without running them.
inline void FinishSilentHostSampleBeforeLevel(SynthEngine& engine, double& left, double& right) {
  UpdateExternalFeedback(engine, 0.0);
  RunOutputFilters(engine, 0.0, 0.0, left, right);
}

}  // namespace ostrel
