// The filter and amplifier of one voice: the per-host-sample control values.
#include "engine/filter_amplifier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/envelope.h"
#include "engine/scalar_math.h"
#include "engine/voice_lanes.h"

namespace ostrel {

namespace {

// Key tracking counts octaves from note 60 (the glided key pitches, before range, tune, bend and
// modulation), so "Key Track" leaves the middle of the keyboard where "Cutoff" puts it.
constexpr double kKeyTrackCentreNote = 60.0;
constexpr double kSemitonesPerOctave = 12.0;
// Velocity 0.75 (about 95 of 127, a firm touch) leaves the cutoff alone; softer closes it,
// harder opens it.
constexpr double kVelocityCentre = 0.75;

// Exponential law, in octaves per unit at full depth: the modulator sweeps +-4, the envelope 9
// (from the 30 Hz bottom of "Cutoff" to about 15 kHz), velocity 4 (-3 to +1 from the centre).
constexpr double kModOctaves = 4.0;
constexpr double kEnvOctaves = 9.0;
constexpr double kVelocityOctaves = 4.0;
// Linear law, as on the original: envelope and modulator add hertz to the base cutoff, so they
// sweep far in the low register and little at the top. Velocity counts as half an envelope.
constexpr double kEnvHz = 16000.0;
constexpr double kVelocityEnvShare = 0.5;
constexpr double kModHz = 6000.0;

// The cutoff never closes below 18 Hz, so the filter never stalls; it stays under 0.4 of the
// oversampled rate, where the step g = 2 sin(pi fc / osr) (1.9 at the top) keeps the loop stable.
constexpr double kMinCutoffHz = 18.0;
constexpr double kMaxCutoffPerOversampledRate = 0.4;

// Damping d = 0.022 / (fc / 150 Hz + 1) + 0.004, the loop's loss per step: 0.026 near 18 Hz,
// falling toward 0.004 at high cutoff. A low cutoff takes many steps per cycle, so deep settings
// lose the most per cycle and their resonance rings least.
constexpr double kLowCutoffDamping = 0.022;
constexpr double kDampingCornerHz = 150.0;
constexpr double kMinDamping = 0.004;

// Level = tanh(1.4 (1 - mod)) / tanh(1.4): a soft knee, so "VCA Mod" dips the level gently near
// full and steeply toward silence; the division keeps the unmodulated level at exactly 1.
constexpr double kLevelCurve = 1.4;

// Poly slots alternate left (even) and right (odd) at +-0.8 x "Stereo Spread", never hard to one
// side. Equal-power gains sqrt((1 -+ p) / 2) times sqrt 2 give unity on each side at the centre.
constexpr double kPanWidth = 0.8;
constexpr double kCentreGain = 1.41421356;  // sqrt 2 to eight decimals

}  // namespace

VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& c, double m, double osr, double polyGain,
                              VoiceControlCache& cache) {
  const double ef = TickEnvelope(voice.filterEnv);
  const double ea = TickEnvelope(voice.ampEnv);

  const double kt = patch.keyTrack * ((voice.pitch1 + voice.pitch2) / 2.0 - kKeyTrackCentreNote) /
                    kSemitonesPerOctave;
  const double vt = (voice.velocity - kVelocityCentre) * patch.velocityToVcf;
  // The C library's functions only where the output must be the reference's bit for bit.
  const bool library = ChosenLaneMath() == LaneMath::kLibrary;
  const auto exp2 = [library](double v) { return library ? std::pow(2.0, v) : Exp2(v); };
  double fc;
  if (patch.cutoffLaw != kLinearCutoff) {
    fc = c.baseCutoffHz * cache.cutoffFactor.Get(kModOctaves * c.cutoffModAmount * m +
                                                     kEnvOctaves * c.cutoffEnvAmount * ef + kt +
                                                     kVelocityOctaves * vt,
                                                 exp2);
  } else {
    fc = cache.keyTrackFactor.Get(kt, exp2) *
         (c.baseCutoffHz + kEnvHz * (c.cutoffEnvAmount * ef + kVelocityEnvShare * vt) +
          kModHz * c.cutoffModAmount * m);
  }
  fc *= c.resonanceCutoffFactor;
  fc = fc < kMinCutoffHz ? kMinCutoffHz : std::min(fc, kMaxCutoffPerOversampledRate * osr);

  VoiceControl out;
  // w = pi fc / osr stays within (0, 0.4 pi], where Sin holds.
  out.filterCoef = cache.filterCoef.Get(std::numbers::pi * fc / osr, [library](double w) {
    return 2.0 * (library ? std::sin(w) : Sin(w));
  });
  out.damping = kLowCutoffDamping / (fc / kDampingCornerHz + 1.0) + kMinDamping;

  // The modulator as a 0..1 depth: the bipolar triangle lifted, the other shapes' positive part.
  const double x = patch.lfoShape == kLfoTriangle ? 0.5 * m + 0.5 : std::max(m, 0.0);
  const double vcaMod = patch.vcaMod * patch.vcaMod;
  static const double kLevelNorm = std::tanh(kLevelCurve);
  const double a = cache.modulatedLevel.Get(kLevelCurve * (1.0 - vcaMod * x),
                                            [](double v) { return std::tanh(v); }) /
                   kLevelNorm * ea * (1.0 - patch.velocityToVca * (1.0 - voice.velocity)) *
                   polyGain;

  double pan = 0.0;
  if (IsPolyMode(patch)) pan = (slot % 2 == 0 ? -kPanWidth : kPanWidth) * c.spread;
  const auto root = [](double v) { return std::sqrt(v); };
  out.leftGain = cache.panLeft.Get((1.0 - pan) / 2.0, root) * a * kCentreGain;
  out.rightGain = cache.panRight.Get((1.0 + pan) / 2.0, root) * a * kCentreGain;
  return out;
}

VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& c, double m, double osr, double polyGain) {
  VoiceControlCache cache;
  return TickVoiceControl(voice, slot, patch, c, m, osr, polyGain, cache);
}

}  // namespace ostrel
