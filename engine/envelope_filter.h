// Envelopes, the saturating state-variable filter and the amplifier of one voice.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/control_laws.h"
#include "engine/repeat_cache.h"
#include "engine/synth_engine.h"

namespace ostrel {

// Sets the coefficients for times in seconds at the host rate; stage and level stay.
void SetEnvelopeTimes(Envelope& envelope, double attackSeconds, double decaySeconds,
                      double sustainLevel, double releaseSeconds, double sampleRate, bool periodic);
// Advances one host sample; returns the new level.
double TickEnvelope(Envelope& envelope);
// The start of every rendered stretch: a slot in use takes the patch's envelope times; a slot
// above the voices in use that still holds a gate or has not reached release fades out in
// 20 ms (after "Poly Voices" is lowered or poly mode is left).
void SetVoiceEnvelopes(SynthVoice& voice, const Patch& patch, const ControlValues& controls,
                       double sampleRate);
void ReleaseUnusedSlot(SynthVoice& voice, const Patch& patch, const ControlValues& controls,
                       double sampleRate);
// Attack rises from the current level; release leaves an idle envelope idle.
inline void AttackEnvelope(Envelope& envelope) {
  envelope.stage = kStageAttack;
}
inline void ReleaseEnvelope(Envelope& envelope) {
  if (envelope.stage != kStageIdle) envelope.stage = kStageRelease;
}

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

inline const double kShaperOffset = std::tanh(0.01875);

// Slightly asymmetric saturation with S(0) = 0 and unit slope near 0.
inline double Shaper(double v) {
  return 1.6 * (std::tanh((v + 0.03) / 1.6) - kShaperOffset);
}

// One oversampled filter step on filter input x; returns the limited output. Inline: every
// voice runs it at the oversampled rate.
inline double TickFilter(SynthVoice& voice, const VoiceControl& control,
                         const ControlValues& c, bool bandPass, double x) {
  const double g = control.filterCoef;
  const double d = control.damping;
  const double b0 = voice.filterBand;
  const double l0 = voice.filterLow;
  const double b = b0 - d * std::tanh(60.0 * b0);
  const double l = l0 + g * voice.cutoffSpread * Shaper(b);
  const double lp = l - d * std::tanh(60.0 * l);
  const double h = 2.0 * x - lp - 2.0 * b + 2.2 * c.resonanceK * std::tanh(b / 2.2);
  voice.filterBand = std::clamp(b0 + g * Shaper(h), -2.6, 2.6);
  voice.filterLow = std::clamp(l, -2.6, 2.6);
  const double y = bandPass ? b : lp;
  const double y2 = y * y;
  const double limiterBase = 1.0 + y2 * y2;
  // Linear for small signals, approaching +-1; a base of exactly 1 divides by exactly 1.
  return limiterBase == 1.0 ? y : y / std::pow(limiterBase, 0.25);
}

}  // namespace ostrel
