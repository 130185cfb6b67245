// Oversampling factor, half-band decimation and the output stage (level, DC, soft clip, feedback).
#pragma once

#include <array>

#include "engine/synth_engine.h"

namespace ostrel {

// Applies the high-quality flag: 8 times at host rates up to 50 kHz, else 4 times. A change
// (or the first call after Prepare) sets the smoothing coefficients and clears the decimators
// and the frame; the same choice again changes nothing.
void UpdateOversampling(SynthEngine& engine);
// Clears every decimator's ring and write index (taps stay) and the oversampled frame.
void ClearOversampling(SynthEngine& engine);

// A 47-tap half-band low-pass, Kaiser window of beta 8, unity gain at DC.
void DesignHalfbandKernel(std::array<double, kHalfbandTaps>& taps);
// Modified Bessel function of the first kind, order 0, by its first 30 series terms.
double BesselI0(double x);
// Takes two input samples (the later second) and returns one at half the rate.
double DecimateTwoToOne(HalfbandDecimator& decimator, double first, double second);

// Ends one host sample: updates the external feedback from the frame, decimates the frame,
// clears it and runs the output stage. Returns the left and right output samples.
void FinishHostSample(SynthEngine& engine, double& left, double& right);
// FinishHostSample up to the level: the DC-blocked samples that the level and the soft clip
// take. Nothing before the level depends on it (the external feedback is taken earlier).
void FinishHostSampleBeforeLevel(SynthEngine& engine, double& left, double& right);
// The level and the soft clip on one such sample; gain is the smoothed output gain.
double OutputLevelSample(double beforeLevel, double gain);

// The frame and every decimator ring hold only zeros: while nothing is added, every decimated
// sample is exactly 0 and the rings stay as they are.
bool DecimationIsSilent(const SynthEngine& engine);
// FinishHostSampleBeforeLevel while DecimationIsSilent and no voice sounds: the same feedback
// and output filters on the exact zeros the decimators would give, without running them.
void FinishSilentHostSampleBeforeLevel(SynthEngine& engine, double& left, double& right);
// Moves the write indices as that many host samples of decimation would have.
void AdvanceSilentDecimators(SynthEngine& engine, int32_t hostSamples);

}  // namespace ostrel
