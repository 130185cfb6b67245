// Key assignment: the held-key stack, pedal, bend and wheel, panel voice and poly allocation.
#include "engine/key_assign.h"

#include <algorithm>
#include <limits>

#include "engine/envelope.h"

namespace ostrel {

namespace {

// Linear search over the first keyCount entries; returns the index, or -1 when the key is not in
// the stack.
int32_t FindHeldKey(const SynthEngine& engine, int32_t key) {
  for (int32_t i = 0; i < engine.keyCount; ++i) {
    if (engine.heldKeys[i] == key) return i;
  }
  return -1;
}

// Closes the gap by shifting keys and their sustained flags together, so the stack stays in press
// order, which last-key priority relies on. The index must be valid, as keyCount drops
// unconditionally.
void RemoveHeldKey(SynthEngine& engine, int32_t index) {
  for (int32_t i = index; i + 1 < engine.keyCount; ++i) {
    engine.heldKeys[i] = engine.heldKeys[i + 1];
    engine.sustained[i] = engine.sustained[i + 1];
  }
  --engine.keyCount;
}

void AttackBoth(SynthVoice& voice) {
  AttackEnvelope(voice.filterEnv);
  AttackEnvelope(voice.ampEnv);
}

// An envelope that is already idle stays idle, so releasing a silent voice does not wake it.
void ReleaseBoth(SynthVoice& voice) {
  ReleaseEnvelope(voice.filterEnv);
  ReleaseEnvelope(voice.ampEnv);
}

bool ValidKey(int32_t key) {
  return key >= 0 && key <= 127;
}

}  // namespace

void NoteOn(SynthEngine& engine, int32_t key, int32_t velocity) {
  if (!ValidKey(key)) return;
  if (velocity <= 0) {
    NoteOff(engine, key);
    return;
  }
  const int32_t found = FindHeldKey(engine, key);
  // A restruck key moves to the top of the stack instead of appearing twice, and its new entry
  // drops any sustained mark left by the pedal.
  if (found >= 0) RemoveHeldKey(engine, found);
  if (engine.keyCount < kMaxHeldKeys) {
    engine.heldKeys[engine.keyCount] = key;
    engine.sustained[engine.keyCount] = false;
    ++engine.keyCount;
  }
  engine.lastVelocity = velocity / 127.0;
  if (IsPolyMode(engine.patch)) {
    AllocateVoice(engine, key, engine.lastVelocity);
  } else {
    AssignDuoKeys(engine, true);
  }
}

void NoteOff(SynthEngine& engine, int32_t key) {
  if (!ValidKey(key)) return;
  const int32_t found = FindHeldKey(engine, key);
  if (found >= 0) {
    if (engine.sustainPedal) {
      // With the pedal down the key stays in the stack and its voice keeps its gate;
      // SetSustainPedal removes it when the pedal lifts.
      engine.sustained[found] = true;
      return;
    }
    RemoveHeldKey(engine, found);
  }
  // Runs even when the key was not in the stack, so a voice started while the stack was full can
  // still be released.
  if (IsPolyMode(engine.patch)) {
    ReleaseVoiceForKey(engine, key);
  } else {
    AssignDuoKeys(engine, false);
  }
}

void SetSustainPedal(SynthEngine& engine, bool down) {
  engine.sustainPedal = down;
  if (down) return;
  const bool poly = IsPolyMode(engine.patch);
  int32_t i = 0;
  while (i < engine.keyCount) {
    if (!engine.sustained[i]) {
      ++i;
      continue;
    }
    const int32_t key = engine.heldKeys[i];
    RemoveHeldKey(engine, i);  // the next entry moves into place i and is examined next
    if (poly) ReleaseVoiceForKey(engine, key);
  }
  // The panel voice is reassigned once, after all the sustained keys are gone, so it does not step
  // through the intermediate chords.
  if (!poly) AssignDuoKeys(engine, false);
}

void SetPitchBend(SynthEngine& engine, double value) {
  engine.pitchBend = std::clamp(value, -1.0, 1.0);
}

void SetModWheel(SynthEngine& engine, double value) {
  engine.modWheel = std::clamp(value, 0.0, 1.0);
}

void AllNotesOff(SynthEngine& engine) {
  engine.keyCount = 0;
  for (SynthVoice& voice : engine.voices) {
    voice.gate = false;
    ReleaseBoth(voice);
    voice.key = -1;
  }
  if (GateHoldOn(engine.patch)) {
    SynthVoice& voice = engine.voices[0];
    voice.gate = true;
    // Panel mode opens the held voice afresh; poly mode keeps its gate while it releases.
    if (!IsPolyMode(engine.patch)) AttackBoth(voice);
  }
}

// Derives voice 0 from the whole stack on each call. Holding 60, 64 and 67 gives target1 = 67 and
// target2 = 60; a single key sets both the same.
void AssignDuoKeys(SynthEngine& engine, bool retrigger) {
  SynthVoice& voice = engine.voices[0];
  const Patch& patch = engine.patch;
  if (engine.keyCount == 0) {
    if (GateHoldOn(patch)) {
      if (!voice.gate) {
        voice.gate = true;
        AttackBoth(voice);
      }
    } else if (voice.gate) {
      voice.gate = false;
      ReleaseBoth(voice);
    }
    return;
  }
  int32_t lo = engine.heldKeys[0];
  int32_t hi = engine.heldKeys[0];
  for (int32_t i = 1; i < engine.keyCount; ++i) {
    lo = std::min(lo, engine.heldKeys[i]);
    hi = std::max(hi, engine.heldKeys[i]);
  }
  if (patch.voices == kOneVoice) {
    // With 64, 60, 67 pressed in that order, last-key priority picks 67, the top of the stack;
    // otherwise the lowest, 60, wins.
    const int32_t k = patch.keyPriority != kLastKey ? lo : engine.heldKeys[engine.keyCount - 1];
    lo = k;
    hi = k;
  }
  voice.target1 = hi;
  voice.target2 = lo;
  voice.velocity = engine.lastVelocity;
  if (!voice.gate) {
    // With glide on, the old pitches stay and only the targets move, so a new phrase slides from
    // the previous note.
    if (!GlideOn(patch)) {
      voice.pitch1 = hi;
      voice.pitch2 = lo;
    }
    voice.gate = true;
    // NoteOff and the pedal pass retrigger as false, so falling back to a remaining key changes
    // pitch without restarting the envelopes.
    AttackBoth(voice);
  } else if (retrigger && patch.trigger == kEveryKey) {
    AttackBoth(voice);
  }
}

// The order takes what the ear misses least: the key's own slot (a restruck key never doubles),
// a silent slot, the quietest release, and only when every slot is held, the oldest note.
void AllocateVoice(SynthEngine& engine, int32_t key, double velocity) {
  const int32_t n = VoicesInUse(engine.patch);
  int32_t chosen = -1;
  for (int32_t s = 0; s < n && chosen < 0; ++s) {
    if (engine.voices[s].key == key) chosen = s;
  }
  for (int32_t s = 0; s < n && chosen < 0; ++s) {
    const SynthVoice& v = engine.voices[s];
    if (v.ampEnv.stage == kStageIdle && !v.gate) chosen = s;
  }
  if (chosen < 0) {
    double lowest = std::numeric_limits<double>::infinity();
    for (int32_t s = 0; s < n; ++s) {
      const SynthVoice& v = engine.voices[s];
      // Starting from infinity accepts any finite level, and the strict comparison gives ties to
      // the lower slot: released levels 0.4, 0.1, 0.1 choose slot 1.
      if (!v.gate && v.ampEnv.level < lowest) {
        lowest = v.ampEnv.level;
        chosen = s;
      }
    }
  }
  if (chosen < 0) {
    int32_t oldest = -1;
    for (int32_t s = 0; s < n; ++s) {
      // Age is reset to 0 on allocation, so the largest is the oldest; starting at -1 lets a voice
      // of age 0 qualify.
      if (engine.voices[s].age > oldest) {
        oldest = engine.voices[s].age;
        chosen = s;
      }
    }
  }
  SynthVoice& voice = engine.voices[chosen];
  const double note = key;
  if (IsSounding(voice) && GlideOn(engine.patch)) {
    voice.target1 = note;  // glides from the stolen note
    voice.target2 = note;
  } else {
    voice.pitch1 = voice.pitch2 = voice.target1 = voice.target2 = note;
  }
  voice.key = key;
  voice.velocity = velocity;
  voice.age = 0;
  voice.gate = true;
  AttackBoth(voice);
}

void ReleaseVoiceForKey(SynthEngine& engine, int32_t key) {
  // Searches all slots, not just those in use, so a key still held in a slot above a lowered voice
  // count gets its release.
  for (int32_t s = 0; s < kVoiceCount; ++s) {
    SynthVoice& voice = engine.voices[s];
    if (voice.key != key || !voice.gate) continue;
    // Cleared before the hold test, so a droning slot 0 no longer belongs to a key and
    // SwitchPolyGateHold can close it later.
    voice.key = -1;
    if (s == 0 && GateHoldOn(engine.patch)) continue;  // the held drone of poly mode
    voice.gate = false;
    ReleaseBoth(voice);
  }
}

void SwitchPolyGateHold(SynthEngine& engine) {
  SynthVoice& voice = engine.voices[0];
  if (GateHoldOn(engine.patch)) {
    if (!voice.gate) {
      voice.gate = true;
      AttackBoth(voice);
    }
  } else if (voice.key < 0) {
    voice.gate = false;
    ReleaseBoth(voice);
  }
}

int32_t CountSoundingVoices(const SynthEngine& engine) {
  int32_t count = 0;
  for (const SynthVoice& voice : engine.voices) count += IsSounding(voice) ? 1 : 0;
  return count;
}

void HeldKeyMask(const SynthEngine& engine, uint32_t mask[4]) {
  for (int i = 0; i < 4; ++i) mask[i] = 0;
  for (int32_t i = 0; i < engine.keyCount; ++i) {
    const int32_t k = engine.heldKeys[i];
    // Key 60 sets bit 28 of word 1. The unsigned 1 keeps the shift to bit 31 well defined.
    if (k >= 0 && k < 128) mask[k / 32] |= 1u << (k % 32);
  }
}

}  // namespace ostrel
