// Envelopes, the saturating state-variable filter and the amplifier of one voice.
#include "engine/envelope_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel {

namespace {

// Shortest stage times: a click-free edge even with the knobs at 0.
constexpr double kMinAttackSeconds = 0.0005;
constexpr double kMinDecaySeconds = 0.001;
// Time constants as fractions of the stage time. From 0 the attack is cut at 1 after
// ln(1.35 / 0.35) = 1.35 time constants, about 1.2 times the attack time.
constexpr double kAttackTauPerSecond = 0.9;
// Four time constants per stage time: a decay or release is 98 % done when its time has passed.
constexpr double kFallTauPerSecond = 0.25;
// The attack aims above full level, so the rise stays steep until it is cut at 1.
constexpr double kAttackTarget = 1.35;
// Decay aims just below sustain and release just below 0, so each reaches its end in finite
// time instead of creeping toward it forever.
constexpr double kDecayUndershoot = 0.01;
constexpr double kReleaseTarget = -0.02;
// A periodic envelope only cycles with a sustain near 0; it restarts once the decay is nearly
// down, a little above where a one-shot would settle.
constexpr double kPeriodicMaxSustain = 0.03;
constexpr double kPeriodicRestartLevel = 0.04;

}  // namespace

void SetEnvelopeTimes(Envelope& envelope, double attackSeconds, double decaySeconds,
                      double sustainLevel, double releaseSeconds, double sampleRate,
                      bool periodic) {
  envelope.attackCoef =
      1.0 - std::exp(-1.0 / (std::max(attackSeconds, kMinAttackSeconds) * sampleRate *
                             kAttackTauPerSecond));
  envelope.decayCoef = 1.0 - std::exp(-1.0 / (std::max(decaySeconds, kMinDecaySeconds) *
                                               sampleRate * kFallTauPerSecond));
  envelope.releaseCoef = 1.0 - std::exp(-1.0 / (std::max(releaseSeconds, kMinDecaySeconds) *
                                                 sampleRate * kFallTauPerSecond));
  envelope.sustain = sustainLevel;
  envelope.periodic = periodic;
}

double TickEnvelope(Envelope& e) {
  switch (e.stage) {
    case kStageAttack:
      e.level += (kAttackTarget - e.level) * e.attackCoef;
      if (e.level >= 1.0) {
        e.level = 1.0;
        e.stage = kStageDecay;
      }
      break;
    case kStageDecay:
      e.level += (e.sustain - kDecayUndershoot - e.level) * e.decayCoef;
      if (e.periodic && e.sustain < kPeriodicMaxSustain && e.level < kPeriodicRestartLevel) {
        e.stage = kStageAttack;  // cycles while the gate is held
      } else if (e.level <= e.sustain) {
        e.level = std::max(e.sustain, 0.0);
        e.stage = kStageSustain;
      }
      break;
    case kStageSustain:
      e.level = e.sustain;
      break;
    case kStageRelease:
      e.level += (kReleaseTarget - e.level) * e.releaseCoef;
      if (e.level <= 0.0) {
        e.level = 0.0;
        e.stage = kStageIdle;
      }
      break;
    default:
      break;
  }
  return e.level;
}

void SetVoiceEnvelopes(SynthVoice& voice, const Patch& p, const ControlValues& c, double sr) {
  SetEnvelopeTimes(voice.filterEnv, c.attackSecondsVcf, c.decaySecondsVcf, p.vcfSustain,
                   c.releaseSecondsVcf, sr, p.vcfEnvMode == 1);
  SetEnvelopeTimes(voice.ampEnv, c.attackSecondsVca, c.decaySecondsVca, p.vcaSustain,
                   c.releaseSecondsVca, sr, p.vcaEnvMode == 1);
}

void ReleaseUnusedSlot(SynthVoice& voice, const Patch& p, const ControlValues& c, double sr) {
  constexpr double kFastReleaseSeconds = 0.02;
  const int32_t stage = voice.ampEnv.stage;
  if (!voice.gate && stage != kStageAttack && stage != kStageDecay && stage != kStageSustain) {
    return;
  }
  voice.gate = false;
  voice.key = -1;
  SetEnvelopeTimes(voice.filterEnv, c.attackSecondsVcf, c.decaySecondsVcf, p.vcfSustain,
                   kFastReleaseSeconds, sr, false);
  SetEnvelopeTimes(voice.ampEnv, c.attackSecondsVca, c.decaySecondsVca, p.vcaSustain,
                   kFastReleaseSeconds, sr, false);
  ReleaseEnvelope(voice.filterEnv);
  ReleaseEnvelope(voice.ampEnv);
}

VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& c, double m, double osr, double polyGain,
                              VoiceControlCache& cache) {
  const double ef = TickEnvelope(voice.filterEnv);
  const double ea = TickEnvelope(voice.ampEnv);

  const double kt = patch.keyTrack * ((voice.pitch1 + voice.pitch2) / 2.0 - 60.0) / 12.0;
  const double vt = (voice.velocity - 0.75) * patch.velocityToVcf;
  const auto exp2 = [](double v) { return std::pow(2.0, v); };
  double fc;
  if (patch.cutoffLaw != 0) {
    fc = c.baseCutoffHz *
         cache.cutoffFactor.Get(
             4.0 * c.cutoffModAmount * m + 9.0 * c.cutoffEnvAmount * ef + kt + 4.0 * vt, exp2);
  } else {
    // Envelope and modulator add hertz, as on the original.
    fc = cache.keyTrackFactor.Get(kt, exp2) *
         (c.baseCutoffHz + 16000.0 * (c.cutoffEnvAmount * ef + 0.5 * vt) +
          6000.0 * c.cutoffModAmount * m);
  }
  fc *= c.resonanceCutoffFactor;
  fc = fc < 18.0 ? 18.0 : std::min(fc, 0.4 * osr);

  VoiceControl out;
  out.filterCoef = cache.filterCoef.Get(
      std::numbers::pi * fc / osr, [](double w) { return 2.0 * std::sin(w); });
  out.damping = 0.022 / (fc / 150.0 + 1.0) + 0.004;

  const double x = patch.lfoShape == 0 ? 0.5 * m + 0.5 : std::max(m, 0.0);
  const double vcaMod = patch.vcaMod * patch.vcaMod;
  static const double kLevelNorm = std::tanh(1.4);
  const double a = cache.modulatedLevel.Get(1.4 * (1.0 - vcaMod * x),
                                            [](double v) { return std::tanh(v); }) /
                   kLevelNorm * ea * (1.0 - patch.velocityToVca * (1.0 - voice.velocity)) *
                   polyGain;

  double pan = 0.0;
  if (IsPolyMode(patch)) pan = (slot % 2 == 0 ? -0.8 : 0.8) * c.spread;
  const auto root = [](double v) { return std::sqrt(v); };
  out.leftGain = cache.panLeft.Get((1.0 - pan) / 2.0, root) * a * 1.41421356;
  out.rightGain = cache.panRight.Get((1.0 + pan) / 2.0, root) * a * 1.41421356;
  return out;
}

VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& c, double m, double osr, double polyGain) {
  VoiceControlCache cache;
  return TickVoiceControl(voice, slot, patch, c, m, osr, polyGain, cache);
}

}  // namespace ostrel
