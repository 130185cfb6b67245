// Key assignment: the held-key stack, pedal, bend and wheel, panel voice and poly allocation.
#pragma once

#include <cstdint>

#include "engine/synth_engine.h"

namespace ostrel {

// [audio-thread] (or the engine's one driving thread), between rendered stretches.
// Keys outside 0..127 are ignored; a velocity of 0 or less is a note off.
void NoteOn(SynthEngine& engine, int32_t key, int32_t velocity);
void NoteOff(SynthEngine& engine, int32_t key);
void SetSustainPedal(SynthEngine& engine, bool down);
void SetPitchBend(SynthEngine& engine, double value);  // clamped to -1..1
void SetModWheel(SynthEngine& engine, double value);   // clamped to 0..1
void AllNotesOff(SynthEngine& engine);

// Panel mode: voice 0 takes its pitches from the held keys.
void AssignDuoKeys(SynthEngine& engine, bool retrigger);
// Poly mode: a slot for the key, stealing when all are busy; and its release.
void AllocateVoice(SynthEngine& engine, int32_t key, double velocity);
void ReleaseVoiceForKey(SynthEngine& engine, int32_t key);
// Poly mode: "Gate Hold" was switched; opens or closes slot 0 (called by ApplyPatch).
void SwitchPolyGateHold(SynthEngine& engine);

// For the meters: slots sounding among all 8, and the held keys as a 128-bit mask
// (bit k mod 32 of word k / 32).
int32_t CountSoundingVoices(const SynthEngine& engine);
void HeldKeyMask(const SynthEngine& engine, uint32_t mask[4]);

}  // namespace ostrel
