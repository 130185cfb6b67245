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

// ControlValues (synth_engine.h): everything derived for one stretch.

// Warm factor from the warm-up clock: the cold-start depth fading with a 90 s constant.
double WarmFactor(const Patch& patch, double warmupClockSeconds);
// Everything derived from the patch, the bend and the sample rate for one stretch.
ControlValues DeriveControls(const SynthEngine& engine, double warmFactor);

}  // namespace ostrel
