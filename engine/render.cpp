// Rendering a stretch of host samples: modulator, voices at the oversampled rate, output stage.
#include "engine/render.h"

#include <cmath>
#include <limits>

#include "engine/control_laws.h"
#include "engine/envelope_filter.h"
#include "engine/oversampling.h"
#include "engine/sources.h"

namespace ostrel {

namespace {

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

  const VoiceControl control = TickVoiceControl(voice, slot, p, c, m, osr, engine.polyGain);

  const bool bandPass = p.filterMode != 0;
  const int32_t noiseEvery = factor / 4;
  const double inc2 = freq2 / osr;
  const double clickLevel = engine.cycleClick * c.mixNoise * 0.35;
  double noise = 0.0;
  for (int32_t j = 0; j < factor; ++j) {
    if (j % noiseEvery == 0) noise = BipolarDraw(engine);
    const double vco2 = TickBlepOscillator(voice.osc2, p.vco2Wave, inc2, engine.sawSmoothingCoef,
                                           engine.pulseSmoothingCoef);
    const double vco1 = TickBlepOscillator(voice.osc1, p.vco1Wave,
                                           freq1 * std::pow(2.0, vco2 * c.fmDepthOctaves) / osr,
                                           engine.sawSmoothingCoef, engine.pulseSmoothingCoef);
    const double mix = vco1 * c.mixVco1 + vco2 * c.mixVco2 + noise * c.noiseSourceLevel +
                       clickLevel + engine.externalFeedback * c.mixExt;
    const double x = std::tanh(0.5 * c.driveGain * mix);
    const double y = TickFilter(voice, control, c, bandPass, x);
    engine.frame[j] += y * control.leftGain;
    engine.frame[kMaxOversampling + j] += y * control.rightGain;
  }
  if (voice.age < std::numeric_limits<int32_t>::max()) ++voice.age;
}

// The whole stretch; beforeLevel leaves out the level and the soft clip.
void RenderSamples(SynthEngine& engine, double* const* outputs, int32_t channels, int32_t n,
                   bool beforeLevel) {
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
    const double m = TickModulator(engine, c.modStep);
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
    if (beforeLevel) {
      FinishHostSampleBeforeLevel(engine, left, right);
    } else {
      FinishHostSample(engine, left, right);
    }
    if (channels == 1) {
      if (out0 != nullptr) out0[i] = 0.5 * (left + right);
    } else {
      if (out0 != nullptr) out0[i] = left;
      if (out1 != nullptr) out1[i] = right;
    }
  }
}

}  // namespace

void RenderBlock(SynthEngine& engine, double* const* outputs, int32_t channels, int32_t n) {
  RenderSamples(engine, outputs, channels, n, false);
}

void RenderBlockBeforeLevel(SynthEngine& engine, double* left, double* right, int32_t n) {
  double* outputs[2] = {left, right};
  RenderSamples(engine, outputs, 2, n, true);
}

}  // namespace ostrel
