// Sounds that take the audition and its level normalisation down their paths, shared by the
// tests of both.
#pragma once

#include "engine/patch.h"

namespace ostrel::test {

// No oscillator and no resonance: nothing to hear, so the normalisation gives up at once.
inline constexpr Patch kSilentPatch{.mixVco1 = 0.0, .mixVco2 = 0.0, .resonance = 0.0};

// Both oscillators through a bright filter, no sustain: levelled by its peak.
inline constexpr Patch kPercussivePatch{
    .mixVco1 = 1.0, .mixVco2 = 1.0, .cutoff = 0.8, .vcaDecay = 0.45, .vcaSustain = 0.0};

// Eight poly voices of both oscillators through a bright filter: the chord passes lower it.
inline constexpr Patch kPolyChordPatch{
    .mixVco1 = 1.0, .mixVco2 = 1.0, .cutoff = 0.9, .polyMode = ostrel::kPoly, .polyVoices = 8};

}  // namespace ostrel::test
