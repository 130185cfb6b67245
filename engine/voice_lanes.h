// The oversampled part of every sounding voice (oscillators, mixer, filter, limiter) with the
// eight voice slots side by side in SIMD lanes, on the widest instruction set the processor has.
#pragma once

#include <cstdint>

#include "engine/synth_engine.h"

namespace ostrel {

inline constexpr int kNoiseDrawsPerHostSample = 4;  // noise runs at four times the host rate

// Lane i is voice slot i. The state is loaded from the voices at the start of a stretch and
// stored back at its end; the inputs are set per host sample for the sounding slots. Start
// from a zeroed record (VoiceLanes lanes{}): silent lanes compute too, on finite values.
struct alignas(64) VoiceLanes {
  double phase1[kVoiceCount], smoothed1[kVoiceCount];
  double phase2[kVoiceCount], smoothed2[kVoiceCount];
  double filterLow[kVoiceCount], filterBand[kVoiceCount];

  double active[kVoiceCount];          // 1 sounding, 0 silent: a silent slot's state stays as it is
  double pitchExponent1[kVoiceCount];  // (note - 69) / 12 of VCO I
  double pitchExponent2[kVoiceCount];
  double freq1[kVoiceCount];  // VCO I in hertz, for FM
  double inc1[kVoiceCount];   // VCO I cycles per oversampled sample without FM
  double inc2[kVoiceCount];
  double filterCoef[kVoiceCount];  // g
  double spreadCoef[kVoiceCount];  // g x the slot's cutoff spread
  double damping[kVoiceCount];     // d
  double noise[kNoiseDrawsPerHostSample][kVoiceCount];

  // y x left gain and y x right gain per oversampled sample; the caller's pan gains.
  double leftGain[kVoiceCount], rightGain[kVoiceCount];
  double left[kMaxOversampling][kVoiceCount];
  double right[kMaxOversampling][kVoiceCount];
};

// What every lane shares for a host sample.
struct LaneShared {
  int32_t wave1 = 1, wave2 = 1;  // clamped to 0..4
  int32_t factor = 4;
  int32_t noiseEvery = 1;  // oversampled samples per noise draw
  double osr = 192000.0;
  double sawCoef = 1.0, pulseCoef = 1.0;
  double mixVco1 = 0.0, mixVco2 = 0.0, noiseLevel = 0.0;
  double clickLevel = 0.0;  // cycle click x noise level x 0.35
  double external = 0.0;    // external feedback x its mixer level
  double halfDrive = 0.0;   // 0.5 x drive gain
  double resonanceK = 0.0;
  double fmDepthOctaves = 0.0;
  bool fm = false;
  bool bandPass = false;
};

void LoadVoiceLanes(VoiceLanes& lanes, const SynthEngine& engine);
void StoreVoiceLanes(const VoiceLanes& lanes, SynthEngine& engine);

// NoteToOscillatorHz of both pitch exponents on every lane: freq1, inc1 and inc2.
void VoiceLaneFrequencies(VoiceLanes& lanes, double osr);
// One host sample of oversampled work for every lane. [audio-thread] no allocation, no lock.
void RenderVoiceLanes(VoiceLanes& lanes, const LaneShared& shared);

// The instruction set and the mathematics the lanes use, process-wide. The default is the
// widest instruction set and the engine's own functions (tanh and 2^x in the lanes, 2^x and
// the sine in the per-voice control step); tests force the baseline (any x86-64) and the C
// library's functions (then the output is bit for bit the straightforward engine's).
enum class LaneTarget { kWidest, kBaseline };
enum class LaneMath { kVector, kLibrary };
void SetLaneTarget(LaneTarget target);
void SetLaneMath(LaneMath math);
LaneMath ChosenLaneMath();
const char* LaneTargetName();
// The compiled instruction set the lanes run on now, for other kernels that follow the choice.
enum class LaneIsa { kBaseline, kAvx2, kAvx512 };
LaneIsa ChosenLaneIsa();

// The lanes' tanh and 2^x on n values, on the chosen target (for their accuracy tests).
void LaneTanh(const double* in, double* out, int32_t n);
void LaneExp2(const double* in, double* out, int32_t n);

}  // namespace ostrel
