// Rendering a stretch of host samples: modulator, voices at the oversampled rate, output stage.
//
// Every voice does, sample for sample, the arithmetic the straightforward engine does, in the same
// order and with the same library calls, so the output is the same bit for bit. What differs is
// how the work is laid out: what depends only on the stretch is computed once per stretch, the
// sounding voices step through each oversampled sample together (their chains of tanh calls are
// independent, so the processor overlaps them), the noise is drawn up front in the order the
// voices would have drawn it, and a silent engine skips the decimators, whose zeros it knows.
#include "engine/render.h"

#include <cmath>
#include <limits>

#include "engine/control_laws.h"
#include "engine/envelope_filter.h"
#include "engine/oversampling.h"
#include "engine/repeat_cache.h"
#include "engine/sources.h"

namespace ostrel {

namespace {

constexpr double kFastReleaseSeconds = 0.02;
constexpr int kNoiseDrawsPerHostSample = 4;  // noise runs at four times the host rate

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

// What holds for a whole stretch.
struct Stretch {
  const Patch* patch;
  const ControlValues* controls;
  int32_t factor;
  double osr;
  int32_t noiseEvery;  // oversampled samples per noise draw
  double range1, range2;
  double halfDrive;  // 0.5 x drive gain, as the filter input's tanh takes it
  bool duo;          // 2-voice panel mode: only VCO I glides
  bool bandPass;
  bool fm;  // VCO II modulates VCO I; otherwise 2^(VCO II x 0) is exactly 1
};

// Per sounding voice per host sample.
struct VoiceStep {
  SynthVoice* voice;
  VoiceControl control;
  double freq1;
  double inc1;  // without FM
  double inc2;
  double noise[kNoiseDrawsPerHostSample];
};

struct VoiceCaches {
  VoiceControlCache control;
  RepeatCache freq1;
  RepeatCache freq2;
};

// Glide, drift, pitch and the voice's control values for one host sample.
void StepVoice(SynthEngine& engine, int slot, const Stretch& s, double m, VoiceCaches& cache,
               VoiceStep& step) {
  SynthVoice& voice = engine.voices[slot];
  const Patch& p = *s.patch;
  const ControlValues& c = *s.controls;

  voice.pitch1 += (voice.target1 - voice.pitch1) * c.glideCoef;
  if (s.duo) {
    voice.pitch2 = voice.target2;  // only VCO I glides in 2-voice
  } else {
    voice.pitch2 += (voice.target2 - voice.pitch2) * c.glideCoef;
  }
  voice.drift1 += (voice.driftTarget1 - voice.drift1) * c.driftRate;
  voice.drift2 += (voice.driftTarget2 - voice.drift2) * c.driftRate;

  const double v = c.vibrato ? m * engine.modWheel * p.wheelToVibrato : 0.0;
  double note1 = voice.pitch1 + s.range1 + c.commonPitchOffset + c.vco1ModSemitones * m + v +
                 voice.drift1 * c.driftDepth + c.vco1WarmOffset;
  double note2 = voice.pitch2 + s.range2 + c.commonPitchOffset + c.vco2Detune +
                 c.vco2ModSemitones * m + v + voice.drift2 * c.driftDepth + c.vco2WarmOffset;
  if (c.uncalibrated > 0.0) {
    note1 += (note1 - 60.0) * c.vco1ScaleError + c.vco1Offset;
    note2 += (note2 - 60.0) * c.vco2ScaleError + c.vco2Offset;
  }
  step.voice = &voice;
  step.freq1 = cache.freq1.Get(note1, NoteToOscillatorHz);
  step.inc1 = step.freq1 / s.osr;
  step.inc2 = cache.freq2.Get(note2, NoteToOscillatorHz) / s.osr;
  step.control =
      TickVoiceControl(voice, slot, p, c, m, s.osr, engine.polyGain, cache.control);
}

// One oversampled sample j of every sounding voice, added into the frame in slot order.
void RenderOversampledSample(SynthEngine& engine, const Stretch& s, VoiceStep* steps, int count,
                             int32_t j, double clickLevel) {
  const ControlValues& c = *s.controls;
  const int32_t wave1 = s.patch->vco1Wave;
  const int32_t wave2 = s.patch->vco2Wave;
  const double saw = engine.sawSmoothingCoef;
  const double pulse = engine.pulseSmoothingCoef;
  const double external = engine.externalFeedback * c.mixExt;
  double& left = engine.frame[j];
  double& right = engine.frame[kMaxOversampling + j];
  for (int k = 0; k < count; ++k) {
    VoiceStep& step = steps[k];
    SynthVoice& voice = *step.voice;
    const double noise = step.noise[j / s.noiseEvery];
    const double vco2 = TickBlepOscillator(voice.osc2, wave2, step.inc2, saw, pulse);
    const double inc1 =
        s.fm ? step.freq1 * std::pow(2.0, vco2 * c.fmDepthOctaves) / s.osr : step.inc1;
    const double vco1 = TickBlepOscillator(voice.osc1, wave1, inc1, saw, pulse);
    const double mix = vco1 * c.mixVco1 + vco2 * c.mixVco2 + noise * c.noiseSourceLevel +
                       clickLevel + external;
    const double x = std::tanh(s.halfDrive * mix);
    const double y = TickFilter(voice, step.control, c, s.bandPass, x);
    left += y * step.control.leftGain;
    right += y * step.control.rightGain;
  }
}

// The shared per-host-sample work before the voices: modulator, gains, drift draws.
double StepShared(SynthEngine& engine, const ControlValues& c) {
  const double m = TickModulator(engine, c.modStep);
  engine.outputGain += (c.outputLevelTarget - engine.outputGain) * c.gainSmoothingCoef;
  if (engine.sampleCounter % 1024u == 0) {
    for (int32_t s = 0; s < c.voicesInUse; ++s) {
      engine.voices[s].driftTarget1 = BipolarDraw(engine);
      engine.voices[s].driftTarget2 = BipolarDraw(engine);
    }
  }
  ++engine.sampleCounter;
  engine.polyGain += (c.polyGainTarget - engine.polyGain) * c.gainSmoothingCoef;
  return m;
}

void WriteSample(const SynthEngine& engine, double* out0, double* out1, int32_t channels,
                 int32_t i, double left, double right, bool beforeLevel) {
  if (!beforeLevel) {
    left = OutputLevelSample(left, engine.outputGain);
    right = OutputLevelSample(right, engine.outputGain);
  }
  if (channels == 1) {
    if (out0 != nullptr) out0[i] = 0.5 * (left + right);
  } else {
    if (out0 != nullptr) out0[i] = left;
    if (out1 != nullptr) out1[i] = right;
  }
}

bool AnySounding(const SynthEngine& engine) {
  for (const SynthVoice& voice : engine.voices) {
    if (IsSounding(voice)) return true;
  }
  return false;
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

  double* out0 = outputs != nullptr && channels >= 1 ? outputs[0] : nullptr;
  double* out1 = outputs != nullptr && channels >= 2 ? outputs[1] : nullptr;

  // No voice can start inside a stretch, so one that starts silent stays silent.
  if (n > 0 && !AnySounding(engine) && DecimationIsSilent(engine)) {
    for (int32_t i = 0; i < n; ++i) {
      StepShared(engine, c);
      double left;
      double right;
      FinishSilentHostSampleBeforeLevel(engine, left, right);
      WriteSample(engine, out0, out1, channels, i, left, right, beforeLevel);
    }
    AdvanceSilentDecimators(engine, n);
    return;
  }

  Stretch s;
  s.patch = &p;
  s.controls = &c;
  s.factor = engine.oversamplingFactor;
  s.osr = s.factor * sr;
  s.noiseEvery = s.factor / kNoiseDrawsPerHostSample;
  s.range1 = RangeOffsetSemitones(p.vco1Range);
  s.range2 = RangeOffsetSemitones(p.vco2Range);
  s.halfDrive = 0.5 * c.driveGain;
  s.duo = !IsPolyMode(p) && p.voices != 0;
  s.bandPass = p.filterMode != 0;
  s.fm = c.fmDepthOctaves != 0.0;

  VoiceCaches caches[kVoiceCount];
  VoiceStep steps[kVoiceCount];
  for (int32_t i = 0; i < n; ++i) {
    const double m = StepShared(engine, c);

    int count = 0;
    for (int slot = 0; slot < kVoiceCount; ++slot) {
      if (IsSounding(engine.voices[slot])) StepVoice(engine, slot, s, m, caches[slot], steps[count++]);
    }
    // The draws each voice would take in its own oversampled loop, voice after voice.
    for (int k = 0; k < count; ++k) {
      for (double& noise : steps[k].noise) noise = BipolarDraw(engine);
    }
    const double clickLevel = engine.cycleClick * c.mixNoise * 0.35;
    for (int32_t j = 0; j < s.factor; ++j) {
      RenderOversampledSample(engine, s, steps, count, j, clickLevel);
    }
    for (int k = 0; k < count; ++k) {
      SynthVoice& voice = *steps[k].voice;
      if (voice.age < std::numeric_limits<int32_t>::max()) ++voice.age;
    }

    double left;
    double right;
    FinishHostSampleBeforeLevel(engine, left, right);
    WriteSample(engine, out0, out1, channels, i, left, right, beforeLevel);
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
