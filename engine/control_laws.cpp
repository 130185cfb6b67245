// The control laws, computed once per rendered stretch.
#include "engine/control_laws.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

double Clamp01(double x) {
  return std::clamp(x, 0.0, 1.0);
}

constexpr double kOutputLevelCurve = 1.7;  // level = knob^1.7

constexpr double kGlideTauBaseSeconds = 0.002;  // time constant at "Glide" 0
constexpr double kGlideTauSpan = 300.0;         // ... times 300^glide

constexpr double kTuneSemitones = 2.0;          // "Tune" at +-1
constexpr double kVco2DetuneSemitones = 4.0;    // "VCO II Detune" at +-1
constexpr double kGainSmoothingSeconds = 0.01;  // output and poly gain glide, 10 ms

// Resonance r: feedback 2 (1 - (1 - r)^1.5) + 0.4 r^6, 0 to 2.4; the filter oscillates past 2.
constexpr double kFeedbackBase = 2.0;
constexpr double kFeedbackCurve = 1.5;
constexpr double kFeedbackTop = 0.4;
constexpr double kResonanceTopCurve = 6.0;  // r^6: only the last part of the knob
// Cutoff rises with resonance by 2^(4/3 r^6) octaves.
constexpr double kResonanceCutoffOctaves = 4.0 / 3.0;

constexpr double kDriveMin = 0.6;   // filter drive gain at "Filter Drive" 0
constexpr double kDriveSpan = 2.4;  // ... plus this at 1

constexpr double kDriftSemitones = 0.4;           // "Drift" at 1, calibrated
constexpr double kWideDriftFactor = 4.0;          // "Drift Range" wide
constexpr double kColdDriftFactor = 3.0;          // a cold unit drifts up to 4 times as far
constexpr double kDriftRateCalibrated = 0.00005;  // per host sample
constexpr double kDriftRateWide = 0.00012;        // per host sample
constexpr double kWarmUpSeconds = 90.0;           // cold-start time constant

constexpr int32_t kFirstUnit = 1;
constexpr int32_t kLastUnit = 12;
constexpr double kScaleErrorSemitones = 0.08;  // per octave away from note 60
constexpr double kSemitonesPerOctave = 12.0;
constexpr double kVco1OffsetSemitones = 0.06;
constexpr double kVco2OffsetSemitones = 0.14;
constexpr double kVco1ColdSemitones = -0.35;  // a cold VCO I runs flat
constexpr double kVco2ColdSemitones = 0.2;    // a cold VCO II runs sharp
constexpr double kCutoffToleranceOctaves = 0.25;

constexpr double kNoiseMix = 2.7;            // noise level at "Mix Noise" 1
constexpr double kExternalMix = 2.5;         // external channel level at "Mix Ext" 1
constexpr double kNoiseFloor = 0.0002;       // hiss that starts a self-oscillating filter
constexpr double kFmOctaves = 2.5;           // per unit of VCO II output at "VCO I FM" 1
constexpr double kPitchModSemitones = 24.0;  // per unit of modulator output at "Mod" 1

}  // namespace

double LfoRateHz(double lfoRate) {
  const double ratePower = Clamp01(std::pow(Clamp01(lfoRate), kLfoRateCurve));
  return kLfoRateLaw.At(ratePower);
}

double OutputLevelTarget(const Patch& patch) {
  if (patch.powerOff) return 0.0;
  return std::pow(patch.output == kOutputMuted ? patch.phones : patch.volume, kOutputLevelCurve);
}

double PolyGainTarget(const Patch& patch) {
  return IsPolyMode(patch) ? std::sqrt(2.0 / VoicesInUse(patch)) : 1.0;
}

double WarmFactor(const Patch& patch, double warmupClockSeconds) {
  return patch.warmUp > 0.0 ? patch.warmUp * std::exp(-warmupClockSeconds / kWarmUpSeconds) : 0.0;
}

ControlValues DeriveControls(const SynthEngine& engine, double warmFactor) {
  const Patch& p = engine.patch;
  const double sr = engine.sampleRate;
  ControlValues c;

  c.modFrequencyHz = LfoRateHz(p.lfoRate);
  c.modStep = c.modFrequencyHz / sr;

  if (GlideOn(p)) {
    const double tau = kGlideTauBaseSeconds * std::pow(kGlideTauSpan, p.glide);
    c.glideCoef = 1.0 - std::exp(-1.0 / (sr * tau));
  } else {
    c.glideCoef = 1.0;
  }

  c.commonPitchOffset = p.bendRange * engine.pitchBend + kTuneSemitones * p.tune;
  c.vco2Detune = kVco2DetuneSemitones * p.vco2Detune;
  c.outputLevelTarget = OutputLevelTarget(p);

  c.attackSecondsVcf = kAttackLaw.At(Clamp01(p.vcfAttack));
  c.decaySecondsVcf = kDecayLaw.At(Clamp01(p.vcfDecay));
  c.releaseSecondsVcf = kReleaseLaw.At(Clamp01(p.vcfRelease));
  c.attackSecondsVca = kAttackLaw.At(Clamp01(p.vcaAttack));
  c.decaySecondsVca = kDecayLaw.At(Clamp01(p.vcaDecay));
  c.releaseSecondsVca = kReleaseLaw.At(Clamp01(p.vcaRelease));

  c.voicesInUse = VoicesInUse(p);
  c.polyGainTarget = PolyGainTarget(p);
  c.gainSmoothingCoef = 1.0 - std::exp(-1.0 / (kGainSmoothingSeconds * sr));

  const double r = Clamp01(p.resonance);
  c.resonanceK = kFeedbackBase * (1.0 - std::pow(1.0 - r, kFeedbackCurve)) +
                 kFeedbackTop * std::pow(r, kResonanceTopCurve);
  c.resonanceCutoffFactor =
      std::pow(2.0, kResonanceCutoffOctaves * std::pow(r, kResonanceTopCurve));
  c.driveGain = kDriveMin + kDriveSpan * p.filterDrive;
  c.spread = Clamp01(p.stereoSpread);

  const bool wide = p.driftRange != kCalibrated;
  c.warmFactor = warmFactor;
  c.driftDepth = p.drift * kDriftSemitones * (wide ? kWideDriftFactor : 1.0) *
                 (1.0 + kColdDriftFactor * warmFactor);
  c.driftRate = wide ? kDriftRateWide : kDriftRateCalibrated;

  c.tolerances = ComputeUnitTolerances(std::clamp(p.unit, kFirstUnit, kLastUnit));
  const double u = Clamp01(p.uncalibrated);
  const UnitTolerances& t = c.tolerances;
  c.uncalibrated = u;
  c.vco1ScaleError = u * t.vco1Scale * kScaleErrorSemitones / kSemitonesPerOctave;
  c.vco1Offset = u * t.vco1Offset * kVco1OffsetSemitones;
  c.vco2ScaleError = u * t.vco2Scale * kScaleErrorSemitones / kSemitonesPerOctave;
  c.vco2Offset = u * t.vco2Offset * kVco2OffsetSemitones;
  c.vco1WarmOffset = kVco1ColdSemitones * warmFactor;
  c.vco2WarmOffset = kVco2ColdSemitones * warmFactor;

  c.baseCutoffHz =
      kCutoffHzLaw.At(p.cutoff) * std::pow(2.0, kCutoffToleranceOctaves * u * t.cutoff);

  c.mixVco1 = p.mixVco1 * p.mixVco1;
  c.mixVco2 = p.mixVco2 * p.mixVco2;
  c.mixNoise = kNoiseMix * (p.mixNoise * p.mixNoise);
  c.mixExt = kExternalMix * (p.mixExt * p.mixExt);
  c.noiseSourceLevel = c.mixNoise + kNoiseFloor;
  c.fmDepthOctaves = kFmOctaves * (p.vco1Fm * p.vco1Fm);
  c.vco1ModSemitones = kPitchModSemitones * (p.vco1Mod * p.vco1Mod);
  c.vco2ModSemitones = kPitchModSemitones * (p.vco2Mod * p.vco2Mod);
  c.cutoffEnvAmount = p.vcfEnv * p.vcfEnv;
  c.cutoffModAmount = p.vcfMod * p.vcfMod;
  c.vibrato = p.wheelToVibrato > 0.0;
  return c;
}

}  // namespace ostrel
