// Envelopes, the saturating state-variable filter and the amplifier of one voice.
#pragma once

#include "engine/control_laws.h"
#include "engine/synth_engine.h"

namespace ostrel {

// Sets the coefficients for times in seconds at the host rate; stage and level stay.
void SetEnvelopeTimes(Envelope& envelope, double attackSeconds, double decaySeconds,
                      double sustainLevel, double releaseSeconds, double sampleRate, bool periodic);
// Advances one host sample; returns the new level.
double TickEnvelope(Envelope& envelope);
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

// Ticks both envelopes and derives cutoff, filter coefficient, damping and pan gains.
// m is the modulator output of this host sample, osr the oversampled rate.
VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& controls, double m, double osr, double polyGain);

// One oversampled filter step on filter input x; returns the limited output.
double TickFilter(SynthVoice& voice, const VoiceControl& control, const ControlValues& controls,
                  bool bandPass, double x);

}  // namespace ostrel
