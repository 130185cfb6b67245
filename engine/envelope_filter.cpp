// Envelopes, the saturating state-variable filter and the amplifier of one voice.
#include "engine/envelope_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel {

void SetEnvelopeTimes(Envelope& envelope, double attackSeconds, double decaySeconds,
                      double sustainLevel, double releaseSeconds, double sampleRate,
                      bool periodic) {
  envelope.attackCoef = 1.0 - std::exp(-1.0 / (std::max(attackSeconds, 0.0005) * sampleRate * 0.9));
  envelope.decayCoef = 1.0 - std::exp(-1.0 / (std::max(decaySeconds, 0.001) * sampleRate * 0.25));
  envelope.releaseCoef =
      1.0 - std::exp(-1.0 / (std::max(releaseSeconds, 0.001) * sampleRate * 0.25));
  envelope.sustain = sustainLevel;
  envelope.periodic = periodic;
}

double TickEnvelope(Envelope& e) {
  switch (e.stage) {
    case kStageAttack:
      // An exponential rise toward 1.35, cut at 1.
      e.level += (1.35 - e.level) * e.attackCoef;
      if (e.level >= 1.0) {
        e.level = 1.0;
        e.stage = kStageDecay;
      }
      break;
    case kStageDecay:
      e.level += (e.sustain - 0.01 - e.level) * e.decayCoef;
      if (e.periodic && e.sustain < 0.03 && e.level < 0.04) {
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
      e.level += (-0.02 - e.level) * e.releaseCoef;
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
