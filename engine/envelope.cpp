// The envelope generators and the set-up of a voice slot's envelopes.
#include "engine/envelope.h"

#include <algorithm>
#include <cmath>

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
  envelope.sustain = sustainLevel;
  envelope.periodic = periodic;
  // Every stretch sets the times again; the three exp calls only when one has changed.
  if (attackSeconds == envelope.coefAttackSeconds && decaySeconds == envelope.coefDecaySeconds &&
      releaseSeconds == envelope.coefReleaseSeconds && sampleRate == envelope.coefSampleRate) {
    return;
  }
  envelope.coefAttackSeconds = attackSeconds;
  envelope.coefDecaySeconds = decaySeconds;
  envelope.coefReleaseSeconds = releaseSeconds;
  envelope.coefSampleRate = sampleRate;
  envelope.attackCoef = 1.0 - std::exp(-1.0 / (std::max(attackSeconds, kMinAttackSeconds) *
                                               sampleRate * kAttackTauPerSecond));
  envelope.decayCoef =
      1.0 -
      std::exp(-1.0 / (std::max(decaySeconds, kMinDecaySeconds) * sampleRate * kFallTauPerSecond));
  envelope.releaseCoef = 1.0 - std::exp(-1.0 / (std::max(releaseSeconds, kMinDecaySeconds) *
                                                sampleRate * kFallTauPerSecond));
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
                   c.releaseSecondsVcf, sr, p.vcfEnvMode == kPeriodic);
  SetEnvelopeTimes(voice.ampEnv, c.attackSecondsVca, c.decaySecondsVca, p.vcaSustain,
                   c.releaseSecondsVca, sr, p.vcaEnvMode == kPeriodic);
}

void ReleaseUnusedSlot(SynthVoice& voice, const Patch& p, const ControlValues& c, double sr) {
  constexpr double kFastReleaseSeconds = 0.02;  // short, yet long enough not to click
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

}  // namespace ostrel
