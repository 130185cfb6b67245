// The control laws: how the patch becomes engine quantities at the start of every rendered stretch.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/synth_engine.h"

namespace ostrel {

// A panel law base * span^v over v in 0..1; the engine and the value displays share these.
struct ExponentialLaw {
  double base;
  double span;
  double At(double v) const { return base * std::pow(span, v); }
};

inline constexpr ExponentialLaw kAttackLaw{0.002, 4000.0};   // seconds
inline constexpr ExponentialLaw kDecayLaw{0.01, 1000.0};     // seconds
inline constexpr ExponentialLaw kReleaseLaw{0.005, 2000.0};  // seconds
inline constexpr ExponentialLaw kCutoffHzLaw{30.0, 600.0};   // hertz, before the tolerance
inline constexpr ExponentialLaw kLfoRateLaw{0.7, 57.142857142857146};  // 0.7 Hz .. 40 Hz
inline constexpr double kLfoRateCurve = 1.6;  // the knob bends as v^1.6 before the law

// Modulator frequency of an "LFO Rate" value (clamped to 0..1).
double LfoRateHz(double lfoRate);

// Output level and poly level the engine's smoothed gains move toward.
double OutputLevelTarget(const Patch& patch);
double PolyGainTarget(const Patch& patch);

struct ControlValues {
  double modFrequencyHz = 0.0;
  double modStep = 0.0;            // modulator phase advance per host sample
  double glideCoef = 1.0;          // per host sample; 1 jumps
  double commonPitchOffset = 0.0;  // semitones: bend and tune
  double vco2Detune = 0.0;         // semitones
  double outputLevelTarget = 0.0;
  double attackSecondsVcf = 0.0, decaySecondsVcf = 0.0, releaseSecondsVcf = 0.0;
  double attackSecondsVca = 0.0, decaySecondsVca = 0.0, releaseSecondsVca = 0.0;
  int32_t voicesInUse = 1;
  double polyGainTarget = 1.0;
  double gainSmoothingCoef = 0.0;  // per host sample, 10 ms
  double resonanceK = 0.0;         // filter feedback, 0..2.4
  double resonanceCutoffFactor = 1.0;
  double driveGain = 0.0;
  double spread = 0.0;
  double warmFactor = 0.0;
  double driftDepth = 0.0;  // semitones
  double driftRate = 0.0;   // per host sample
  UnitTolerances tolerances;
  double uncalibrated = 0.0;
  double vco1ScaleError = 0.0, vco1Offset = 0.0;  // per semitone from note 60; semitones
  double vco2ScaleError = 0.0, vco2Offset = 0.0;
  double vco1WarmOffset = 0.0, vco2WarmOffset = 0.0;  // semitones
  double baseCutoffHz = 0.0;
  double mixVco1 = 0.0, mixVco2 = 0.0, mixNoise = 0.0, mixExt = 0.0;
  double noiseSourceLevel = 0.0;
  double fmDepthOctaves = 0.0;                            // per unit of VCO II output
  double vco1ModSemitones = 0.0, vco2ModSemitones = 0.0;  // per unit of modulator output
  double cutoffEnvAmount = 0.0, cutoffModAmount = 0.0;
  bool vibrato = false;
};

// Warm factor from the warm-up clock: the cold-start depth fading with a 90 s constant.
double WarmFactor(const Patch& patch, double warmupClockSeconds);
// Everything derived from the patch, the bend and the sample rate for one stretch.
ControlValues DeriveControls(const SynthEngine& engine, double warmFactor);

}  // namespace ostrel
