// The straightforward engine: rendering one voice and one oversampled sample at a time.
#include "tests/reference_engine/reference_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/control_laws.h"
#include "engine/envelope_filter.h"
#include "engine/sources.h"

namespace ostrel::reference {

namespace {

constexpr double kPulseWidths[5] = {0.0, 0.0, 0.45, 0.2, 0.088};
constexpr double kWaveGains[5] = {0.835, 1.0, 0.816, 1.088, 1.24};
constexpr double kTrianglePeak = 0.52;

// PolyBLEP residual for a unit step at phase 0.
double Blep(double x, double dt) {
  if (x < dt) {
    const double t = x / dt;
    return 2.0 * t - t * t - 1.0;
  }
  if (x > 1.0 - dt) {
    const double t = (x - 1.0) / dt;
    return t * t + 2.0 * t + 1.0;
  }
  return 0.0;
}

// PolyBLAMP residual for a unit slope change at phase 0.
double Blamp(double x, double dt) {
  if (x < dt) {
    const double t = x / dt - 1.0;
    return -(t * t * t) / 3.0;
  }
  if (x > 1.0 - dt) {
    const double t = (x - 1.0) / dt + 1.0;
    return t * t * t / 3.0;
  }
  return 0.0;
}

const double kShaperOffset = std::tanh(0.01875);

// Slightly asymmetric saturation with S(0) = 0 and unit slope near 0.
double Shaper(double v) {
  return 1.6 * (std::tanh((v + 0.03) / 1.6) - kShaperOffset);
}

constexpr int kHalfbandCentre = 23;
constexpr double kClipKnee = 0.7;

double SoftClip(double v) {
  const double magnitude = std::abs(v);
  if (magnitude <= kClipKnee) return v;
  const double range = 1.0 - kClipKnee;
  const double bent = kClipKnee + range * std::tanh((magnitude - kClipKnee) / range);
  return v < 0.0 ? -bent : bent;
}

double NoteToOscillatorHz(double note) {
  const double f = 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
  return 1.0 / (1.0 / (f + 0.25) + 0.000003);
}

constexpr double kFastReleaseSeconds = 0.02;

void SetVoiceEnvelopes(SynthVoice& voice, const Patch& p, const ControlValues& c, double sr) {
  SetEnvelopeTimes(voice.filterEnv, c.attackSecondsVcf, c.decaySecondsVcf, p.vcfSustain,
                   c.releaseSecondsVcf, sr, p.vcfEnvMode == 1);
  SetEnvelopeTimes(voice.ampEnv, c.attackSecondsVca, c.decaySecondsVca, p.vcaSustain,
                   c.releaseSecondsVca, sr, p.vcaEnvMode == 1);
}

// Slots above the voices in use fade out quickly once poly voices are lowered or poly is left.
void ReleaseUnusedSlot(SynthVoice& voice, const Patch& p, const ControlValues& c, double sr) {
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

// One voice for one host sample: control work once, then the oversampled sources and filter.
void RenderVoice(SynthEngine& engine, int slot, const ControlValues& c, double m, bool duo) {
  SynthVoice& voice = engine.voices[slot];
  const Patch& p = engine.patch;
  const int32_t factor = engine.oversamplingFactor;
  const double osr = factor * engine.sampleRate;

  voice.pitch1 += (voice.target1 - voice.pitch1) * c.glideCoef;
  if (duo) {
    voice.pitch2 = voice.target2;  // only VCO I glides in 2-voice
  } else {
    voice.pitch2 += (voice.target2 - voice.pitch2) * c.glideCoef;
  }
  voice.drift1 += (voice.driftTarget1 - voice.drift1) * c.driftRate;
  voice.drift2 += (voice.driftTarget2 - voice.drift2) * c.driftRate;

  const double v = c.vibrato ? m * engine.modWheel * p.wheelToVibrato : 0.0;
  double note1 = voice.pitch1 + RangeOffsetSemitones(p.vco1Range) + c.commonPitchOffset +
                 c.vco1ModSemitones * m + v + voice.drift1 * c.driftDepth + c.vco1WarmOffset;
  double note2 = voice.pitch2 + RangeOffsetSemitones(p.vco2Range) + c.commonPitchOffset +
                 c.vco2Detune + c.vco2ModSemitones * m + v + voice.drift2 * c.driftDepth +
                 c.vco2WarmOffset;
  if (c.uncalibrated > 0.0) {
    note1 += (note1 - 60.0) * c.vco1ScaleError + c.vco1Offset;
    note2 += (note2 - 60.0) * c.vco2ScaleError + c.vco2Offset;
  }
  const double freq1 = NoteToOscillatorHz(note1);
  const double freq2 = NoteToOscillatorHz(note2);

  const VoiceControl control = reference::TickVoiceControl(voice, slot, p, c, m, osr, engine.polyGain);

  const bool bandPass = p.filterMode != 0;
  const int32_t noiseEvery = factor / 4;
  const double inc2 = freq2 / osr;
  const double clickLevel = engine.cycleClick * c.mixNoise * 0.35;
  double noise = 0.0;
  for (int32_t j = 0; j < factor; ++j) {
    if (j % noiseEvery == 0) noise = BipolarDraw(engine);
    const double vco2 = reference::TickBlepOscillator(voice.osc2, p.vco2Wave, inc2, engine.sawSmoothingCoef,
                                           engine.pulseSmoothingCoef);
    const double vco1 = reference::TickBlepOscillator(voice.osc1, p.vco1Wave,
                                           freq1 * std::pow(2.0, vco2 * c.fmDepthOctaves) / osr,
                                           engine.sawSmoothingCoef, engine.pulseSmoothingCoef);
    const double mix = vco1 * c.mixVco1 + vco2 * c.mixVco2 + noise * c.noiseSourceLevel +
                       clickLevel + engine.externalFeedback * c.mixExt;
    const double x = std::tanh(0.5 * c.driveGain * mix);
    const double y = reference::TickFilter(voice, control, c, bandPass, x);
    engine.frame[j] += y * control.leftGain;
    engine.frame[kMaxOversampling + j] += y * control.rightGain;
  }
  if (voice.age < std::numeric_limits<int32_t>::max()) ++voice.age;
}

}  // namespace

double TickBlepOscillator(BlepOscillator& osc, int32_t wave, double increment,
                          double sawSmoothingCoef, double pulseSmoothingCoef) {
  wave = std::clamp(wave, 0, 4);
  const double p = osc.phase;
  const double dt = std::clamp(increment, 0.0000001, 0.45);
  double value;
  double coef;
  if (wave == 0) {
    double r =
        p < kTrianglePeak ? 2.0 * p / kTrianglePeak - 1.0 : 1.0 - 2.0 * (p - kTrianglePeak) / 0.48;
    double q = p - kTrianglePeak;
    if (q < 0.0) q += 1.0;
    r += (Blamp(p, dt) - Blamp(q, dt)) * dt * 4.006410256410256;  // 1/0.52 + 1/0.48
    value = r * (1.0 - 0.14 * (r * r)) / 0.86 + 0.12 * (r * r - 1.0 / 3.0);
    coef = 1.0;
  } else if (wave == 1) {
    value = 2.0 * p - 1.0 - Blep(p, dt);
    coef = sawSmoothingCoef;
  } else {
    const double w = kPulseWidths[wave];
    const double naive = p < w ? 1.0 : -1.0;
    double q = p + 1.0 - w;
    if (q >= 1.0) q -= 1.0;
    value = naive + Blep(p, dt) - Blep(q, dt) - (2.0 * w - 1.0);
    coef = pulseSmoothingCoef;
  }
  double next = p + dt;
  if (next >= 1.0) next -= 1.0;
  osc.phase = next;
  osc.smoothed += (value - osc.smoothed) * coef;
  return osc.smoothed * kWaveGains[wave];
}

double TickModulator(SynthEngine& engine, double modStep) {
  bool newCycle = false;
  engine.modPhase += modStep;
  if (engine.modPhase >= 1.0) {
    engine.modPhase -= 1.0;
    engine.cycleClick = 1.0;
    newCycle = true;
  }
  engine.cycleClick *= engine.clickDecay;  // a 1 ms exponential fall

  const double p = engine.modPhase;
  double& s = engine.smoothedMod;
  double m;
  switch (engine.patch.lfoShape) {
    case 0:  // triangle
      m = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
      s += (m - s) * 0.15;
      break;
    case 1: {  // square, upward only, edges softened
      const double x = p < 0.5 ? 1.0 : 0.0;
      s += (x - s) * 0.15;
      m = s;
      break;
    }
    case 2:  // noise
      engine.noiseModState += (BipolarDraw(engine) - engine.noiseModState) * 0.12;
      m = 2.2 * engine.noiseModState;
      s += (m - s) * 0.15;
      break;
    default:  // sample and hold
      if (newCycle) engine.sampleHoldValue = BipolarDraw(engine);
      s += (engine.sampleHoldValue - s) * 0.15;
      m = s;
      break;
  }
  return m;
}

VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& c, double m, double osr, double polyGain) {
  const double ef = TickEnvelope(voice.filterEnv);
  const double ea = TickEnvelope(voice.ampEnv);

  const double kt = patch.keyTrack * ((voice.pitch1 + voice.pitch2) / 2.0 - 60.0) / 12.0;
  const double vt = (voice.velocity - 0.75) * patch.velocityToVcf;
  double fc;
  if (patch.cutoffLaw != 0) {
    fc = c.baseCutoffHz *
         std::pow(2.0, 4.0 * c.cutoffModAmount * m + 9.0 * c.cutoffEnvAmount * ef + kt + 4.0 * vt);
  } else {
    // Envelope and modulator add hertz, as on the original.
    fc = std::pow(2.0, kt) * (c.baseCutoffHz + 16000.0 * (c.cutoffEnvAmount * ef + 0.5 * vt) +
                              6000.0 * c.cutoffModAmount * m);
  }
  fc *= c.resonanceCutoffFactor;
  fc = fc < 18.0 ? 18.0 : std::min(fc, 0.4 * osr);

  VoiceControl out;
  out.filterCoef = 2.0 * std::sin(std::numbers::pi * fc / osr);
  out.damping = 0.022 / (fc / 150.0 + 1.0) + 0.004;

  const double x = patch.lfoShape == 0 ? 0.5 * m + 0.5 : std::max(m, 0.0);
  const double vcaMod = patch.vcaMod * patch.vcaMod;
  const double a = std::tanh(1.4 * (1.0 - vcaMod * x)) / std::tanh(1.4) * ea *
                   (1.0 - patch.velocityToVca * (1.0 - voice.velocity)) * polyGain;

  double pan = 0.0;
  if (IsPolyMode(patch)) pan = (slot % 2 == 0 ? -0.8 : 0.8) * c.spread;
  out.leftGain = std::sqrt((1.0 - pan) / 2.0) * a * 1.41421356;
  out.rightGain = std::sqrt((1.0 + pan) / 2.0) * a * 1.41421356;
  return out;
}

double TickFilter(SynthVoice& voice, const VoiceControl& control, const ControlValues& c,
                  bool bandPass, double x) {
  const double g = control.filterCoef;
  const double d = control.damping;
  const double b0 = voice.filterBand;
  const double l0 = voice.filterLow;
  const double b = b0 - d * std::tanh(60.0 * b0);
  const double l = l0 + g * voice.cutoffSpread * Shaper(b);
  const double lp = l - d * std::tanh(60.0 * l);
  const double h = 2.0 * x - lp - 2.0 * b + 2.2 * c.resonanceK * std::tanh(b / 2.2);
  voice.filterBand = std::clamp(b0 + g * Shaper(h), -2.6, 2.6);
  voice.filterLow = std::clamp(l, -2.6, 2.6);
  const double y = bandPass ? b : lp;
  const double y2 = y * y;
  // Linear for small signals, approaching +-1.
  return y / std::pow(1.0 + y2 * y2, 0.25);
}

double DecimateTwoToOne(HalfbandDecimator& dec, double first, double second) {
  int32_t index = dec.writeIndex == 0 ? kHalfbandTaps - 1 : dec.writeIndex - 1;
  dec.ring[index] = dec.ring[index + kHalfbandTaps] = first;
  index = index == 0 ? kHalfbandTaps - 1 : index - 1;
  dec.ring[index] = dec.ring[index + kHalfbandTaps] = second;
  dec.writeIndex = index;
  // Only the even taps and the centre tap are non-zero.
  const double* ring = dec.ring.data() + index;
  double out = 0.0;
  for (int n = 0; n <= kHalfbandCentre; ++n) out += dec.taps[2 * n] * ring[2 * n];
  out += dec.taps[kHalfbandCentre] * ring[kHalfbandCentre];
  return out;
}

void FinishHostSample(SynthEngine& engine, double& left, double& right) {
  auto& f = engine.frame;
  auto& dec = engine.decimators;
  const int32_t factor = engine.oversamplingFactor;
  constexpr int kRight = kMaxOversampling;

  // The instrument's own sound, before decimation and level, one host sample late.
  const double x = f[factor - 1] + f[kRight + factor - 1];
  const double y = x - engine.feedbackDcPrevIn + engine.dcBlockerCoef * engine.feedbackDcOut;
  engine.feedbackDcPrevIn = x;
  engine.feedbackDcOut = y;
  engine.externalFeedback = std::tanh(0.4 * y);

  if (factor == 8) {
    for (int i = 0; i < 4; ++i) f[i] = reference::DecimateTwoToOne(dec[0], f[2 * i], f[2 * i + 1]);
    for (int i = 0; i < 4; ++i) {
      f[kRight + i] = reference::DecimateTwoToOne(dec[1], f[kRight + 2 * i], f[kRight + 2 * i + 1]);
    }
  }
  const double a = reference::DecimateTwoToOne(dec[2], f[0], f[1]);
  const double b = reference::DecimateTwoToOne(dec[2], f[2], f[3]);
  const double c = reference::DecimateTwoToOne(dec[4], f[kRight + 0], f[kRight + 1]);
  const double e = reference::DecimateTwoToOne(dec[4], f[kRight + 2], f[kRight + 3]);
  const double l = reference::DecimateTwoToOne(dec[3], a, b);
  const double r = reference::DecimateTwoToOne(dec[5], c, e);
  f.fill(0.0);

  engine.outputLowpassLeft += (l - engine.outputLowpassLeft) * engine.outputLowpassCoef;
  engine.outputLowpassRight += (r - engine.outputLowpassRight) * engine.outputLowpassCoef;

  const double yl = engine.outputLowpassLeft - engine.outputDcLeftPrevIn +
                    engine.dcBlockerCoef * engine.outputDcLeftOut;
  engine.outputDcLeftPrevIn = engine.outputLowpassLeft;
  engine.outputDcLeftOut = yl;
  const double yr = engine.outputLowpassRight - engine.outputDcRightPrevIn +
                    engine.dcBlockerCoef * engine.outputDcRightOut;
  engine.outputDcRightPrevIn = engine.outputLowpassRight;
  engine.outputDcRightOut = yr;

  left = SoftClip(yl * engine.outputGain * 0.8);
  right = SoftClip(yr * engine.outputGain * 0.8);
}

void RenderBlock(SynthEngine& engine, double* const* outputs, int32_t channels, int32_t n) {
  const double sr = engine.sampleRate;
  const double w = WarmFactor(engine.patch, engine.warmupClockSeconds);
  if (n > 0) engine.warmupClockSeconds += n / sr;
  const ControlValues c = DeriveControls(engine, w);
  const Patch& p = engine.patch;
  const int32_t inUse = c.voicesInUse;

  for (int32_t s = 0; s < inUse; ++s) SetVoiceEnvelopes(engine.voices[s], p, c, sr);
  for (int32_t s = inUse; s < kVoiceCount; ++s) ReleaseUnusedSlot(engine.voices[s], p, c, sr);

  const bool duo = !IsPolyMode(p) && p.voices != 0;
  double* out0 = outputs != nullptr && channels >= 1 ? outputs[0] : nullptr;
  double* out1 = outputs != nullptr && channels >= 2 ? outputs[1] : nullptr;

  for (int32_t i = 0; i < n; ++i) {
    const double m = reference::TickModulator(engine, c.modStep);
    engine.outputGain += (c.outputLevelTarget - engine.outputGain) * c.gainSmoothingCoef;
    if (engine.sampleCounter % 1024u == 0) {
      for (int32_t s = 0; s < inUse; ++s) {
        engine.voices[s].driftTarget1 = BipolarDraw(engine);
        engine.voices[s].driftTarget2 = BipolarDraw(engine);
      }
    }
    ++engine.sampleCounter;
    engine.polyGain += (c.polyGainTarget - engine.polyGain) * c.gainSmoothingCoef;

    for (int s = 0; s < kVoiceCount; ++s) {
      if (IsSounding(engine.voices[s])) RenderVoice(engine, s, c, m, duo);
    }

    double left;
    double right;
    reference::FinishHostSample(engine, left, right);
    if (channels == 1) {
      if (out0 != nullptr) out0[i] = 0.5 * (left + right);
    } else {
      if (out0 != nullptr) out0[i] = left;
      if (out1 != nullptr) out1[i] = right;
    }
  }
}

}  // namespace ostrel::reference
