// The straightforward engine: rendering one voice and one oversampled sample at a time, each
// voice's control work, oscillators, filter and pan in turn, then the decimators one pair at a
// time. The building blocks it shares with the engine (oscillator, filter step, modulator,
// decimator, output filters) are the scalar ones the engine's lanes and pairs are checked
// against.
#include "tests/reference_engine/reference_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/control_laws.h"
#include "engine/envelope.h"
#include "engine/filter_amplifier.h"
#include "engine/oversampling.h"
#include "engine/render.h"
#include "engine/sources.h"

namespace ostrel::reference {

namespace {

// One voice for one host sample: control work once, then the oversampled sources and filter.
void RenderVoice(SynthEngine& engine, int slot, const ControlValues& c, double m, bool duo) {
  SynthVoice& voice = engine.voices[slot];
  const Patch& p = engine.patch;
  const int32_t factor = engine.oversamplingFactor;
  // Rate of the inner loop in Hz: at a factor of 8 and 48000 Hz it is 384000, and each
  // oscillator's phase step is its frequency over this.
  const double osr = factor * engine.sampleRate;

  // Closes a fixed fraction of the remaining distance per host sample, so with a coefficient of
  // 0.5 a 12-semitone glide has 6 left, then 3.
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
  // The scale error pivots on note 60: an error of 0.01 adds 0.12 semitones at note 72 and nothing
  // at 60, where just the offset remains.
  if (c.uncalibrated > 0.0) {
    note1 += (note1 - 60.0) * c.vco1ScaleError + c.vco1Offset;
    note2 += (note2 - 60.0) * c.vco2ScaleError + c.vco2Offset;
  }
  const double freq1 = NoteToOscillatorHz(note1);
  const double freq2 = NoteToOscillatorHz(note2);

  // Comes after the glide above because key tracking reads the updated pitches, and stays outside
  // the loop because it advances both envelopes.
  const VoiceControl control =
      reference::TickVoiceControl(voice, slot, p, c, m, osr, engine.polyGain);

  const bool bandPass = p.filterMode != kLowPass;
  // Gives four noise draws per host sample at either factor: every sample at 4, every second one
  // at 8. A factor below 4 would make this zero and the modulo below invalid.
  const int32_t noiseEvery = factor / 4;
  const double inc2 = freq2 / osr;
  const double clickLevel = engine.cycleClick * c.mixNoise * 0.35;
  double noise = 0.0;
  for (int32_t j = 0; j < factor; ++j) {
    if (j % noiseEvery == 0) noise = BipolarDraw(engine);
    // VCO 2 runs first because its fresh output bends VCO 1's frequency in the same oversampled
    // sample; an output of 1 at a depth of one octave doubles it.
    const double vco2 = TickBlepOscillator(voice.osc2, p.vco2Wave, inc2, engine.sawSmoothingCoef,
                                           engine.pulseSmoothingCoef);
    const double vco1 = TickBlepOscillator(voice.osc1, p.vco1Wave,
                                           freq1 * std::pow(2.0, vco2 * c.fmDepthOctaves) / osr,
                                           engine.sawSmoothingCoef, engine.pulseSmoothingCoef);
    const double mix = vco1 * c.mixVco1 + vco2 * c.mixVco2 + noise * c.noiseSourceLevel +
                       clickLevel + engine.externalFeedback * c.mixExt;
    const double x = std::tanh(0.5 * c.driveGain * mix);
    const double y = TickFilter(voice, control, c, bandPass, x);
    // Adds to what earlier voices left, so the frame must be zero when the first voice starts.
    // Left fills the front, right starts at kMaxOversampling.
    engine.frame[j] += y * control.leftGain;
    engine.frame[kMaxOversampling + j] += y * control.rightGain;
  }
  if (voice.age < std::numeric_limits<int32_t>::max()) ++voice.age;
}

}  // namespace

VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& c, double m, double osr, double polyGain) {
  const double ef = TickEnvelope(voice.filterEnv);
  const double ea = TickEnvelope(voice.ampEnv);

  // In octaves from note 60: both pitches at 72 with full tracking give 1, which doubles the
  // cutoff.
  const double kt = patch.keyTrack * ((voice.pitch1 + voice.pitch2) / 2.0 - 60.0) / 12.0;
  // Velocity 0.75 is neutral. At full sensitivity, velocity 1 gives 0.25, which is one octave up
  // in the exponential law or 2000 Hz in the linear one, before key tracking.
  const double vt = (voice.velocity - 0.75) * patch.velocityToVcf;
  double fc;
  if (patch.cutoffLaw != kLinearCutoff) {
    fc = c.baseCutoffHz *
         std::pow(2.0, 4.0 * c.cutoffModAmount * m + 9.0 * c.cutoffEnvAmount * ef + kt + 4.0 * vt);
  } else {
    // Envelope and modulator add hertz, as on the original.
    fc = std::pow(2.0, kt) * (c.baseCutoffHz + 16000.0 * (c.cutoffEnvAmount * ef + 0.5 * vt) +
                              6000.0 * c.cutoffModAmount * m);
  }
  fc *= c.resonanceCutoffFactor;
  // Comes last so no modulation escapes it; the linear sum can even go negative. The ceiling keeps
  // the sine's argument within 0.4 pi, on its rising side.
  fc = fc < 18.0 ? 18.0 : std::min(fc, 0.4 * osr);

  VoiceControl out;
  out.filterCoef = 2.0 * std::sin(std::numbers::pi * fc / osr);
  // Falls as the cutoff rises: 0.015 at 150 Hz, approaching 0.004 at the top.
  out.damping = 0.022 / (fc / 150.0 + 1.0) + 0.004;

  // The triangle is shifted from -1..1 to 0..1; other shapes act with their positive half alone.
  const double x = patch.lfoShape == kLfoTriangle ? 0.5 * m + 0.5 : std::max(m, 0.0);
  const double vcaMod = patch.vcaMod * patch.vcaMod;
  // Dividing by tanh(1.4) makes the gain exactly 1 without modulation; full modulation brings it
  // to 0.
  const double a = std::tanh(1.4 * (1.0 - vcaMod * x)) / std::tanh(1.4) * ea *
                   (1.0 - patch.velocityToVca * (1.0 - voice.velocity)) * polyGain;

  double pan = 0.0;
  if (IsPolyMode(patch)) pan = (slot % 2 == 0 ? -0.8 : 0.8) * c.spread;
  // Equal-power pan, scaled by the root of 2 so the centre has unity gain. At -0.8 the left gets
  // about 1.34 and the right 0.45.
  out.leftGain = std::sqrt((1.0 - pan) / 2.0) * a * 1.41421356;
  out.rightGain = std::sqrt((1.0 + pan) / 2.0) * a * 1.41421356;
  return out;
}

void FinishHostSample(SynthEngine& engine, double& left, double& right) {
  auto& f = engine.frame;
  auto& dec = engine.decimators;
  const int32_t factor = engine.oversamplingFactor;
  constexpr int kRight = kMaxOversampling;

  // The instrument's own sound, before decimation and level, one host sample late.
  const double x = f[factor - 1] + f[kRight + factor - 1];
  // A DC blocker: a constant input cancels against its predecessor and the output decays. It needs
  // the last oversampled sample, so it must run before the frame is cleared.
  const double y = x - engine.feedbackDcPrevIn + engine.dcBlockerCoef * engine.feedbackDcOut;
  engine.feedbackDcPrevIn = x;
  engine.feedbackDcOut = y;
  // Bounded to -1..1 and held for the whole next host sample, where every sounding voice mixes it
  // in.
  engine.externalFeedback = std::tanh(0.4 * y);

  if (factor == 8) {
    // Halving in place works in ascending order: slot i is written once inputs 2i and 2i+1 have
    // been read, and later inputs lie further on.
    for (int i = 0; i < 4; ++i) f[i] = DecimateTwoToOne(dec[0], f[2 * i], f[2 * i + 1]);
    for (int i = 0; i < 4; ++i) {
      f[kRight + i] = DecimateTwoToOne(dec[1], f[kRight + 2 * i], f[kRight + 2 * i + 1]);
    }
  }
  // Four samples per channel become two, then one. The earlier pair must go through first, and
  // each channel keeps its own decimators.
  const double a = DecimateTwoToOne(dec[2], f[0], f[1]);
  const double b = DecimateTwoToOne(dec[2], f[2], f[3]);
  const double c = DecimateTwoToOne(dec[4], f[kRight + 0], f[kRight + 1]);
  const double e = DecimateTwoToOne(dec[4], f[kRight + 2], f[kRight + 3]);
  const double l = DecimateTwoToOne(dec[3], a, b);
  const double r = DecimateTwoToOne(dec[5], c, e);
  // The voices accumulate into the frame, so leftovers would leak into the next host sample.
  f.fill(0.0);

  double yl;
  double yr;
  RunOutputFilters(engine, l, r, yl, yr);
  left = OutputLevelSample(yl, engine.outputGain);
  right = OutputLevelSample(yr, engine.outputGain);
}

void RenderBlock(SynthEngine& engine, double* const* outputs, int32_t channels, int32_t n) {
  // Taken once per block and constant throughout it; level and poly gain approach their targets
  // sample by sample below.
  const ControlValues c = StartStretch(engine, n);
  const Patch& p = engine.patch;
  const int32_t inUse = c.voicesInUse;

  const bool duo = !IsPolyMode(p) && p.voices != kOneVoice;
  double* out0 = outputs != nullptr && channels >= 1 ? outputs[0] : nullptr;
  double* out1 = outputs != nullptr && channels >= 2 ? outputs[1] : nullptr;

  for (int32_t i = 0; i < n; ++i) {
    const double m = TickModulator(engine, c.modStep);
    engine.outputGain += (c.outputLevelTarget - engine.outputGain) * c.gainSmoothingCoef;
    // Tested before the increment, so a counter of 0 draws at once. The counter lives in the
    // engine, which keeps the 1024-sample spacing independent of block sizes.
    if (engine.sampleCounter % 1024u == 0) {
      for (int32_t s = 0; s < inUse; ++s) {
        engine.voices[s].driftTarget1 = BipolarDraw(engine);
        engine.voices[s].driftTarget2 = BipolarDraw(engine);
      }
    }
    ++engine.sampleCounter;
    engine.polyGain += (c.polyGainTarget - engine.polyGain) * c.gainSmoothingCoef;

    // Goes through every slot, not just those in use, so a voice still sounding beyond that count
    // is rendered too.
    for (int s = 0; s < kVoiceCount; ++s) {
      if (IsSounding(engine.voices[s])) RenderVoice(engine, s, c, m, duo);
    }

    double left;
    double right;
    // Runs even when no voice sounds, so the feedback, decimators and output filters keep
    // advancing.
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
