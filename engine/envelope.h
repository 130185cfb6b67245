// The envelope generators: times to coefficients, one host sample's step, attack and release,
// and the set-up of a voice slot's two envelopes for each rendered stretch.
#pragma once

#include "engine/control_laws.h"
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

}  // namespace ostrel
