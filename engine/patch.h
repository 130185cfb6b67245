// The engine-side sound description: the 55 parameters in engine form, and their defaults.
#pragma once

#include <cstdint>

namespace ostrel {

// Continuous parameters are float64 in their parameter range, enumerations and integer
// parameters int32 (truncated toward zero), "Power Off" a bool. The parameters keep every field
// in its range; the engine clamps only some of them (rates, envelope times, resonance, unit,
// poly voices, ranges and waves) and uses the rest as they are, so a negative "Volume" or
// "Phones" would give a NaN level.
struct Patch {
  double lfoRate = 0.6;   // 0..1
  int32_t lfoShape = 0;   // 0 triangle, 1 square (up), 2 noise, other sample & hold
  double phones = 0.7;    // 0..1, level while output is 0
  double tune = 0.0;      // -1..1, +-2 semitones
  double glide = 0.0;     // 0..1, off at or below 0.001
  int32_t voices = 0;     // 0 1-voice, other 2-voice
  double volume = 0.7;    // 0..1, level while output is not 0
  int32_t output = 1;     // 0 muted (phones), other on
  int32_t vco1Range = 2;  // 0..4 = 32', 16', 8', 4', 2'
  int32_t vco1Wave = 1;   // 0 triangle, 1 saw, 2 square, 3 pulse, 4 narrow pulse
  double vco1Mod = 0.0;   // 0..1
  double vco1Fm = 0.0;    // 0..1, VCO II to VCO I
  int32_t vco2Range = 2;
  int32_t vco2Wave = 1;
  double vco2Mod = 0.0;         // 0..1
  double vco2Detune = 0.0;      // -1..1, +-4 semitones
  double mixVco1 = 0.75;        // 0..1
  double mixVco2 = 0.75;        // 0..1
  double mixNoise = 0.0;        // 0..1
  double mixExt = 0.0;          // 0..1, own output fed back
  double vcfAttack = 0.0;       // 0..1
  double vcfDecay = 0.35;       // 0..1
  double vcfSustain = 0.0;      // 0..1
  double vcfRelease = 0.25;     // 0..1
  int32_t vcfEnvMode = 0;       // 1 periodic, other one-shot
  double cutoff = 0.55;         // 0..1
  double resonance = 0.25;      // 0..1
  int32_t filterMode = 0;       // 0 low-pass, other band-pass
  double vcfMod = 0.0;          // 0..1
  double vcfEnv = 0.55;         // 0..1
  double vcaAttack = 0.0;       // 0..1
  double vcaDecay = 0.35;       // 0..1
  double vcaSustain = 0.85;     // 0..1
  double vcaRelease = 0.25;     // 0..1
  int32_t vcaEnvMode = 0;       // 1 periodic, other one-shot
  double vcaMod = 0.0;          // 0..1
  int32_t gateHold = 0;         // other than 0: gate open without keys
  int32_t polyMode = 0;         // 1 poly, other panel
  int32_t polyVoices = 6;       // clamped to 2..8 at use
  double velocityToVcf = 0.0;   // 0..1
  double velocityToVca = 0.0;   // 0..1
  double bendRange = 2.0;       // 0..12 semitones
  double wheelToVibrato = 0.5;  // 0..1
  double drift = 0.35;          // 0..1
  double stereoSpread = 0.0;    // 0..1
  double filterDrive = 0.5;     // 0..1
  double keyTrack = 0.62;       // 0..1
  int32_t trigger = 0;          // 0 every key, other legato
  int32_t keyPriority = 1;      // 0 last, other lowest
  int32_t cutoffLaw = 0;        // 0 linear (original), other exponential
  bool powerOff = false;
  int32_t driftRange = 0;     // 0 calibrated, other wide
  double warmUp = 0.0;        // 0..1
  double uncalibrated = 0.0;  // 0..1
  int32_t unit = 1;           // clamped to 1..12 at use
};

// Writes the default sound; GEN starts every generated sound from it.
void PatchDefaults(Patch& patch);

}  // namespace ostrel
