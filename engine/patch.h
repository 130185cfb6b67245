// The engine-side sound description: the 55 parameters in engine form, and their defaults.
#pragma once

#include <cstdint>

namespace ostrel {

// The values of the enumerated parameters as the Patch stores them (int32, so the state and the
// presets hold plain numbers). "other: X" says what any value outside the enumerators means.
enum LfoShape : int32_t {
  kLfoTriangle = 0,
  kLfoSquareUp = 1,  // upward only, 0..1
  kLfoNoise = 2,
  kLfoSampleHold = 3,  // other: sample & hold
};
enum VoiceMode : int32_t { kOneVoice = 0, kTwoVoice = 1 };      // other: 2-voice
enum OutputMode : int32_t { kOutputMuted = 0, kOutputOn = 1 };  // other: on
// Footages, lowest first; clamped to k32ft..k2ft at use.
enum VcoRange : int32_t { k32ft = 0, k16ft = 1, k8ft = 2, k4ft = 3, k2ft = 4 };
// Clamped to kTriangle..kNarrowPulse at use.
enum VcoWave : int32_t { kTriangle = 0, kSaw = 1, kSquare = 2, kPulse = 3, kNarrowPulse = 4 };
enum EnvMode : int32_t { kOneShot = 0, kPeriodic = 1 };                  // other: one-shot
enum FilterMode : int32_t { kLowPass = 0, kBandPass = 1 };               // other: band-pass
enum PolyMode : int32_t { kPanel = 0, kPoly = 1 };                       // other: panel
enum Trigger : int32_t { kEveryKey = 0, kLegato = 1 };                   // other: legato
enum KeyPriority : int32_t { kLastKey = 0, kLowestKey = 1 };             // other: lowest
enum CutoffLaw : int32_t { kLinearCutoff = 0, kExponentialCutoff = 1 };  // other: exponential
enum DriftRange : int32_t { kCalibrated = 0, kWideDrift = 1 };           // other: wide

// Continuous parameters are float64 in their parameter range, enumerations and integer
// parameters int32 (truncated toward zero), "Power Off" a bool. The parameters keep every field
// in its range; the engine clamps only some of them (rates, envelope times, resonance, unit,
// poly voices, ranges and waves) and uses the rest as they are, so a negative "Volume" or
// "Phones" would give a NaN level.
struct Patch {
  double lfoRate = 0.6;             // 0..1
  int32_t lfoShape = kLfoTriangle;  // LfoShape
  double phones = 0.7;              // 0..1, level while output is muted
  double tune = 0.0;                // -1..1, +-2 semitones
  double glide = 0.0;               // 0..1, off at or below 0.001
  int32_t voices = kOneVoice;       // VoiceMode
  double volume = 0.7;              // 0..1, level while output is on
  int32_t output = kOutputOn;       // OutputMode
  int32_t vco1Range = k8ft;         // VcoRange
  int32_t vco1Wave = kSaw;          // VcoWave
  double vco1Mod = 0.0;             // 0..1
  double vco1Fm = 0.0;              // 0..1, VCO II to VCO I
  int32_t vco2Range = k8ft;
  int32_t vco2Wave = kSaw;
  double vco2Mod = 0.0;               // 0..1
  double vco2Detune = 0.0;            // -1..1, +-4 semitones
  double mixVco1 = 0.75;              // 0..1
  double mixVco2 = 0.75;              // 0..1
  double mixNoise = 0.0;              // 0..1
  double mixExt = 0.0;                // 0..1, own output fed back
  double vcfAttack = 0.0;             // 0..1
  double vcfDecay = 0.35;             // 0..1
  double vcfSustain = 0.0;            // 0..1
  double vcfRelease = 0.25;           // 0..1
  int32_t vcfEnvMode = kOneShot;      // EnvMode
  double cutoff = 0.55;               // 0..1
  double resonance = 0.25;            // 0..1
  int32_t filterMode = kLowPass;      // FilterMode
  double vcfMod = 0.0;                // 0..1
  double vcfEnv = 0.55;               // 0..1
  double vcaAttack = 0.0;             // 0..1
  double vcaDecay = 0.35;             // 0..1
  double vcaSustain = 0.85;           // 0..1
  double vcaRelease = 0.25;           // 0..1
  int32_t vcaEnvMode = kOneShot;      // EnvMode
  double vcaMod = 0.0;                // 0..1
  int32_t gateHold = 0;               // other than 0: gate open without keys
  int32_t polyMode = kPanel;          // PolyMode
  int32_t polyVoices = 6;             // clamped to 2..8 at use
  double velocityToVcf = 0.0;         // 0..1
  double velocityToVca = 0.0;         // 0..1
  double bendRange = 2.0;             // 0..12 semitones
  double wheelToVibrato = 0.5;        // 0..1
  double drift = 0.35;                // 0..1
  double stereoSpread = 0.0;          // 0..1
  double filterDrive = 0.5;           // 0..1
  double keyTrack = 0.62;             // 0..1
  int32_t trigger = kEveryKey;        // Trigger, panel mode
  int32_t keyPriority = kLowestKey;   // KeyPriority, 1-voice
  int32_t cutoffLaw = kLinearCutoff;  // CutoffLaw
  bool powerOff = false;
  int32_t driftRange = kCalibrated;  // DriftRange
  double warmUp = 0.0;               // 0..1
  double uncalibrated = 0.0;         // 0..1
  int32_t unit = 1;                  // clamped to 1..12 at use

  bool operator==(const Patch&) const = default;
};

// Writes the default sound; GEN starts every generated sound from it.
void PatchDefaults(Patch& patch);

}  // namespace ostrel
