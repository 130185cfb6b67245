// The control laws, computed once per rendered stretch.
#include "engine/control_laws.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {
double Clamp01(double x) {
  return std::clamp(x, 0.0, 1.0);
}
}  // namespace

double LfoRateHz(double lfoRate) {
  const double ratePower = Clamp01(std::pow(Clamp01(lfoRate), kLfoRateCurve));
  return kLfoRateLaw.At(ratePower);
}

double OutputLevelTarget(const Patch& patch) {
  if (patch.powerOff) return 0.0;
  return std::pow(patch.output == 0 ? patch.phones : patch.volume, 1.7);
}

double PolyGainTarget(const Patch& patch) {
  return IsPolyMode(patch) ? std::sqrt(2.0 / VoicesInUse(patch)) : 1.0;
}

double WarmFactor(const Patch& patch, double warmupClockSeconds) {
  return patch.warmUp > 0.0 ? patch.warmUp * std::exp(-warmupClockSeconds / 90.0) : 0.0;
}

ControlValues DeriveControls(const SynthEngine& engine, double warmFactor) {
  const Patch& p = engine.patch;
  const double sr = engine.sampleRate;
  ControlValues c;

  c.modFrequencyHz = LfoRateHz(p.lfoRate);
  c.modStep = c.modFrequencyHz / sr;

  if (GlideOn(p)) {
    const double tau = 0.002 * std::pow(300.0, p.glide);
    c.glideCoef = 1.0 - std::exp(-1.0 / (sr * tau));
  } else {
    c.glideCoef = 1.0;
  }

  c.commonPitchOffset = p.bendRange * engine.pitchBend + 2.0 * p.tune;
  c.vco2Detune = 4.0 * p.vco2Detune;
  c.outputLevelTarget = OutputLevelTarget(p);

  c.attackSecondsVcf = kAttackLaw.At(Clamp01(p.vcfAttack));
  c.decaySecondsVcf = kDecayLaw.At(Clamp01(p.vcfDecay));
  c.releaseSecondsVcf = kReleaseLaw.At(Clamp01(p.vcfRelease));
  c.attackSecondsVca = kAttackLaw.At(Clamp01(p.vcaAttack));
  c.decaySecondsVca = kDecayLaw.At(Clamp01(p.vcaDecay));
  c.releaseSecondsVca = kReleaseLaw.At(Clamp01(p.vcaRelease));

  c.voicesInUse = VoicesInUse(p);
  c.polyGainTarget = PolyGainTarget(p);
  c.gainSmoothingCoef = 1.0 - std::exp(-1.0 / (0.01 * sr));

  const double r = Clamp01(p.resonance);
  c.resonanceK = 2.0 * (1.0 - std::pow(1.0 - r, 1.5)) + 0.4 * std::pow(r, 6.0);
  c.resonanceCutoffFactor = std::pow(2.0, 4.0 / 3.0 * std::pow(r, 6.0));
  c.driveGain = 0.6 + 2.4 * p.filterDrive;
  c.spread = Clamp01(p.stereoSpread);

  const bool wide = p.driftRange != 0;
  c.warmFactor = warmFactor;
  c.driftDepth = p.drift * 0.4 * (wide ? 4.0 : 1.0) * (1.0 + 3.0 * warmFactor);
  c.driftRate = wide ? 0.00012 : 0.00005;

  c.tolerances = ComputeUnitTolerances(std::clamp(p.unit, 1, 12));
  const double u = Clamp01(p.uncalibrated);
  const double* t = c.tolerances.t;
  c.uncalibrated = u;
  c.vco1ScaleError = u * t[2] * 0.08 / 12.0;
  c.vco1Offset = u * t[0] * 0.06;
  c.vco2ScaleError = u * t[3] * 0.08 / 12.0;
  c.vco2Offset = u * t[1] * 0.14;
  c.vco1WarmOffset = -0.35 * warmFactor;
  c.vco2WarmOffset = 0.2 * warmFactor;

  c.baseCutoffHz = kCutoffHzLaw.At(p.cutoff) * std::pow(2.0, 0.25 * u * t[4]);

  c.mixVco1 = p.mixVco1 * p.mixVco1;
  c.mixVco2 = p.mixVco2 * p.mixVco2;
  c.mixNoise = 2.7 * (p.mixNoise * p.mixNoise);
  c.mixExt = 2.5 * (p.mixExt * p.mixExt);
  c.noiseSourceLevel = c.mixNoise + 0.0002;
  c.fmDepthOctaves = 2.5 * (p.vco1Fm * p.vco1Fm);
  c.vco1ModSemitones = 24.0 * (p.vco1Mod * p.vco1Mod);
  c.vco2ModSemitones = 24.0 * (p.vco2Mod * p.vco2Mod);
  c.cutoffEnvAmount = p.vcfEnv * p.vcfEnv;
  c.cutoffModAmount = p.vcfMod * p.vcfMod;
  c.vibrato = p.wheelToVibrato > 0.0;
  return c;
}

}  // namespace ostrel
