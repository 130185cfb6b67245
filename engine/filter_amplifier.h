// The filter and amplifier of one voice: cutoff, filter coefficients, level and pan once per host
// sample, and the saturating state-variable filter step at the oversampled rate.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/control_laws.h"
#include "engine/repeat_cache.h"
#include "engine/synth_engine.h"

namespace ostrel {

// A voice's filter and amplifier settings for one host sample.
struct VoiceControl {
  double filterCoef = 0.0;  // g
  double damping = 0.0;     // d
  double leftGain = 0.0;
  double rightGain = 0.0;
};

// One voice's costly per-sample calls, kept over a stretch (see RepeatCache).
struct VoiceControlCache {
  RepeatCache keyTrackFactor;  // 2^kt
  RepeatCache cutoffFactor;    // 2^(octaves) of the exponential law
  RepeatCache filterCoef;      // 2 sin(pi fc / osr)
  RepeatCache modulatedLevel;  // tanh(1.4 (1 - VCA mod x))
  RepeatCache panLeft;         // sqrt((1 - p) / 2)
  RepeatCache panRight;        // sqrt((1 + p) / 2)
};

// Ticks both envelopes and derives cutoff, filter coefficient, damping and pan gains.
// m is the modulator output of this host sample, osr the oversampled rate.
VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& controls, double m, double osr, double polyGain,
                              VoiceControlCache& cache);
VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& controls, double m, double osr, double polyGain);

// The shaper S(v) = 1.6 (tanh((v + 0.03) / 1.6) - tanh(0.03 / 1.6)): unit slope near 0, a
// ceiling near +-1.6, and the 0.03 bias makes it slightly asymmetric (even harmonics) while the
// offset keeps S(0) = 0 so silence stays silence.
inline constexpr double kShaperCeiling = 1.6;
inline constexpr double kShaperBias = 0.03;
inline const double kShaperOffset = std::tanh(0.01875);  // tanh(bias / ceiling)

inline double Shaper(double v) {
  return kShaperCeiling * (std::tanh((v + kShaperBias) / kShaperCeiling) - kShaperOffset);
}

// The filter loop's constants. tanh(60 v) makes the damping d a nearly constant loss for all but
// the smallest states; the resonance feedback saturates at +-2.2 k, which holds the amplitude of
// self-oscillation; the states are clamped to +-2.6 so no input can run the loop away.
inline constexpr double kLossSharpness = 60.0;
inline constexpr double kFeedbackCeiling = 2.2;
inline constexpr double kFilterStateLimit = 2.6;

// One oversampled filter step on filter input x; returns the limited output. Inline: every
// voice runs it at the oversampled rate.
inline double TickFilter(SynthVoice& voice, const VoiceControl& control, const ControlValues& c,
                         bool bandPass, double x) {
  const double g = control.filterCoef;
  const double d = control.damping;
  const double b0 = voice.filterBand;
  const double l0 = voice.filterLow;
  const double b = b0 - d * std::tanh(kLossSharpness * b0);
  const double l = l0 + g * voice.cutoffSpread * Shaper(b);
  const double lp = l - d * std::tanh(kLossSharpness * l);
  const double h =
      2.0 * x - lp - 2.0 * b + kFeedbackCeiling * c.resonanceK * std::tanh(b / kFeedbackCeiling);
  voice.filterBand = std::clamp(b0 + g * Shaper(h), -kFilterStateLimit, kFilterStateLimit);
  voice.filterLow = std::clamp(l, -kFilterStateLimit, kFilterStateLimit);
  const double y = bandPass ? b : lp;
  const double y2 = y * y;
  const double limiterBase = 1.0 + y2 * y2;
  // y / (1 + y^4)^(1/4): linear for small signals, approaching +-1; a base of exactly 1 divides
  // by exactly 1.
  return limiterBase == 1.0 ? y : y / std::pow(limiterBase, 0.25);
}

}  // namespace ostrel
