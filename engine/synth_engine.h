// The engine's records (voices, envelopes, oscillators, decimators, one instrument) and set-up.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "engine/patch.h"

namespace ostrel {

constexpr int kVoiceCount = 8;
constexpr int kMaxHeldKeys = 32;
constexpr int kDecimatorCount = 6;
constexpr int kHalfbandTaps = 47;
constexpr int kMaxOversampling = 8;

enum EnvelopeStage : int32_t {
  kStageIdle = 0,
  kStageAttack = 1,
  kStageDecay = 2,
  kStageSustain = 3,
  kStageRelease = 4,
};

struct Envelope {
  int32_t stage = kStageIdle;
  double level = 0.0;
  double attackCoef = 0.0;  // per host sample
  double decayCoef = 0.0;
  double releaseCoef = 0.0;
  double sustain = 0.0;
  bool periodic = false;
  // The stage times and rate the coefficients were computed for (NaN: none yet).
  double coefAttackSeconds = std::numeric_limits<double>::quiet_NaN();
  double coefDecaySeconds = std::numeric_limits<double>::quiet_NaN();
  double coefReleaseSeconds = std::numeric_limits<double>::quiet_NaN();
  double coefSampleRate = std::numeric_limits<double>::quiet_NaN();
};

struct BlepOscillator {
  double phase = 0.0;     // cycles, in [0, 1)
  double smoothed = 0.0;  // one-pole smoothed output
};

struct SynthVoice {
  BlepOscillator osc1;
  BlepOscillator osc2;
  double filterLow = 0.0;
  double filterBand = 0.0;
  double cutoffSpread = 1.0;  // this voice's factor on the low-pass step, 1 +- 3 %
  Envelope filterEnv;
  Envelope ampEnv;
  double pitch1 = 60.0;  // glided note numbers
  double pitch2 = 60.0;
  double target1 = 60.0;  // note numbers the pitches glide toward
  double target2 = 60.0;
  double velocity = 1.0;  // 0..1
  double drift1 = 0.0;
  double drift2 = 0.0;
  double driftTarget1 = 0.0;  // in [-1, 1)
  double driftTarget2 = 0.0;
  bool gate = false;
  int32_t key = -1;  // -1: no key holds the voice
  int32_t age = 0;   // host samples since last assigned, saturating
};

// Input pair k is (e[k], o[k]), the later second. Output k is the sum of taps[2n] x o[k - n]
// for n = 0..23, newest first, then taps[23] x e[k - 11]: each parity of the input has its own
// linear history, so the outputs of consecutive pairs read them side by side.
inline constexpr int kHalfbandCentre = 23;       // the centre tap
inline constexpr int kHalfbandOddHistory = 23;   // o[k - 23..k - 1] before pair k
inline constexpr int kHalfbandEvenHistory = 11;  // e[k - 11..k - 1]: the centre's e[k - 11]
inline constexpr int kHalfbandRun = 32;          // pairs written between two slides
inline constexpr int kHalfbandEvenStart = kHalfbandOddHistory + kHalfbandRun;

struct HalfbandDecimator {
  std::array<double, kHalfbandTaps> taps{};
  // The odd samples, then the even ones, each its history followed by the pairs written since
  // the last slide; once kHalfbandRun pairs are in, the newest histories slide to the front.
  std::array<double, kHalfbandEvenStart + kHalfbandEvenHistory + kHalfbandRun> ring{};
  int32_t writeIndex = 0;  // pairs written since the last slide, 0..kHalfbandRun
};

// One physical unit's deviations, each in [-1, 1), in the order the unit's hash draws them.
struct UnitTolerances {
  double vco1Offset = 0.0;  // VCO I tuning offset
  double vco2Offset = 0.0;  // VCO II tuning offset
  double vco1Scale = 0.0;   // VCO I scale error away from note 60
  double vco2Scale = 0.0;   // VCO II scale error away from note 60
  double cutoff = 0.0;      // base cutoff offset
};
// The fields in their draw order.
inline constexpr double UnitTolerances::*kUnitToleranceOrder[5] = {
    &UnitTolerances::vco1Offset, &UnitTolerances::vco2Offset, &UnitTolerances::vco1Scale,
    &UnitTolerances::vco2Scale, &UnitTolerances::cutoff};

// What the patch, the bend and the sample rate give for one stretch (DeriveControls).
struct ControlValues {
  double modFrequencyHz = 0.0;
  double modStep = 0.0;            // modulator phase advance per host sample
  double glideCoef = 1.0;          // per host sample; 1 jumps
  double commonPitchOffset = 0.0;  // semitones: bend and tune
  double vco2Detune = 0.0;         // semitones
  double outputLevelTarget = 0.0;
  double attackSecondsVcf = 0.0, decaySecondsVcf = 0.0, releaseSecondsVcf = 0.0;
  double attackSecondsVca = 0.0, decaySecondsVca = 0.0, releaseSecondsVca = 0.0;
  int32_t voicesInUse = 1;
  double polyGainTarget = 1.0;
  double gainSmoothingCoef = 0.0;  // per host sample, 10 ms
  double resonanceK = 0.0;         // filter feedback, 0..2.4
  double resonanceCutoffFactor = 1.0;
  double driveGain = 0.0;
  double spread = 0.0;
  double warmFactor = 0.0;
  double driftDepth = 0.0;  // semitones
  double driftRate = 0.0;   // per host sample
  UnitTolerances tolerances;
  double uncalibrated = 0.0;
  double vco1ScaleError = 0.0, vco1Offset = 0.0;  // per semitone from note 60; semitones
  double vco2ScaleError = 0.0, vco2Offset = 0.0;
  double vco1WarmOffset = 0.0, vco2WarmOffset = 0.0;  // semitones
  double baseCutoffHz = 0.0;
  double mixVco1 = 0.0, mixVco2 = 0.0, mixNoise = 0.0, mixExt = 0.0;
  double noiseSourceLevel = 0.0;
  double fmDepthOctaves = 0.0;                            // per unit of VCO II output
  double vco1ModSemitones = 0.0, vco2ModSemitones = 0.0;  // per unit of modulator output
  double cutoffEnvAmount = 0.0, cutoffModAmount = 0.0;
  bool vibrato = false;
};

// One complete instrument. Plain data: copying an engine copies its whole sound state.
// Driven by one thread at a time; nothing in it is shared or atomic.
struct SynthEngine {
  Patch patch;
  std::array<SynthVoice, kVoiceCount> voices{};
  uint32_t randomState = 0x9e3779b9u;
  std::array<HalfbandDecimator, kDecimatorCount> decimators{};
  // Oversampled samples 0..7 of the left channel, then 0..7 of the right.
  std::array<double, 2 * kMaxOversampling> frame{};
  bool highQuality = true;
  bool oversamplingReady = false;
  int32_t oversamplingFactor = 4;
  std::array<int32_t, kMaxHeldKeys> heldKeys{};  // oldest first
  std::array<bool, kMaxHeldKeys> sustained{};
  int32_t keyCount = 0;
  double lastVelocity = 1.0;
  double sampleRate = 48000.0;
  double modPhase = 0.0;
  double sampleHoldValue = 0.0;
  double smoothedMod = 0.0;
  double noiseModState = 0.0;
  double externalFeedback = 0.0;
  double outputGain = 0.0;
  double polyGain = 1.0;
  bool patchSeen = false;
  double pitchBend = 0.0;  // -1..1
  double modWheel = 0.0;   // 0..1
  bool sustainPedal = false;
  // Host samples rendered, never reset. Unsigned so it wraps instead of overflowing; 2^32 is
  // a multiple of 1024, so the drift draws keep their spacing across the wrap.
  uint32_t sampleCounter = 0;
  double warmupClockSeconds = 0.0;
  double outputLowpassCoef = 0.5;
  double outputLowpassLeft = 0.0;
  double outputLowpassRight = 0.0;
  double sawSmoothingCoef = 1.0;
  double pulseSmoothingCoef = 1.0;
  double dcBlockerCoef = 0.9995;
  double cycleClick = 0.0;
  double clickDecay = 0.97;
  double feedbackDcOut = 0.0;
  double feedbackDcPrevIn = 0.0;
  double outputDcLeftOut = 0.0;
  double outputDcLeftPrevIn = 0.0;
  double outputDcRightOut = 0.0;
  double outputDcRightPrevIn = 0.0;
  // The last stretch's controls and what they were derived from: the next stretch reuses them
  // while all of it stays the same, which spares the laws' pow and exp calls.
  ControlValues stretchControls{};
  Patch stretchPatch{};
  double stretchBend = std::numeric_limits<double>::quiet_NaN();
  double stretchRate = std::numeric_limits<double>::quiet_NaN();
  double stretchWarmFactor = std::numeric_limits<double>::quiet_NaN();
};

// The engine's one random sequence: 32-bit xorshift. Every draw goes through these, in the
// order the sound needs them, so an engine is deterministic bit for bit.
inline double UniformDraw(SynthEngine& engine) {
  uint32_t s = engine.randomState;
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  engine.randomState = s;
  return static_cast<double>(s >> 8) * (1.0 / 16777216.0);  // [0, 1)
}
inline double BipolarDraw(SynthEngine& engine) {
  return 2.0 * UniformDraw(engine) - 1.0;
}

inline bool IsPolyMode(const Patch& patch) {
  return patch.polyMode == kPoly;
}
// "Gate Hold": any value but 0 holds the gate open without keys.
inline bool GateHoldOn(const Patch& patch) {
  return patch.gateHold != 0;
}

// "Glide" is off at or below this value.
inline constexpr double kGlideOffMax = 0.001;
inline bool GlideOn(const Patch& patch) {
  return patch.glide > kGlideOffMax;
}
// Voice slots in use: poly voices clamped to 2..8 in poly mode, slot 0 alone in panel mode.
int32_t VoicesInUse(const Patch& patch);
// A slot sounds while its amplifier envelope runs or a gate holds it.
inline bool IsSounding(const SynthVoice& voice) {
  return voice.ampEnv.stage != kStageIdle || voice.gate;
}

// The rates the engine is defined for. Below 4 kHz the loudness meter's 1.68 kHz shelf passes
// half the rate and the output DC blocker's coefficient (1 - 2 pi 10 / rate) heads for its
// unstable side; 768 kHz is the highest rate hosts offer and the highest one measured.
inline constexpr double kMinSampleRate = 4000.0;
inline constexpr double kMaxSampleRate = 768000.0;
inline bool SampleRateSupported(double sampleRate) {
  return sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate;
}

// [not-processing] The set-up calls run on the engine's driving thread (the plug-in's audio thread
// or a GEN worker), never concurrently with rendering.

// Sets the sample rate (0 or below, or not a number, is taken as 48000), designs the
// decimators, the output filters and the oversampling, then resets. The block size is
// accepted for the callers' symmetry; nothing depends on it.
void Prepare(SynthEngine& engine, double sampleRate, int32_t maxBlockSize);
// Silence with fresh voices and every sample-to-sample state at its start; pedal, bend, wheel
// and the random sequence run on.
void ResetEngine(SynthEngine& engine);
// Takes a new patch; once per host block before rendering.
void ApplyPatch(SynthEngine& engine, const Patch& patch);
// The fixed tolerances of one of the 12 units (caller clamps to 1..12).
UnitTolerances ComputeUnitTolerances(int32_t unit);

}  // namespace ostrel
