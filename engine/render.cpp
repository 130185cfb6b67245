// Rendering a stretch of host samples: modulator, voices at the oversampled rate, output stage.
//
// Every voice does, sample for sample, the arithmetic the straightforward engine does, in the same
// order; only tanh, 2^x, the filter's sine and the limiter's fourth root are the engine's own
// within 1 ulp (with the C library's, selected by SetLaneMath, the output is the same bit for
// bit). What differs is how the work is laid out: what depends only on the stretch is computed
// once per stretch (and kept while the next stretch's inputs are the same), the sounding voices
// run side by side in SIMD lanes (voice_lanes.cpp), the noise is drawn up front in the order the
// voices would have drawn it, the oversampled frames wait and are decimated a chunk of host
// samples at a time (only the external feedback is needed at once), and a silent engine skips
// the decimators, whose zeros it knows.
#include "engine/render.h"

#include <cmath>
#include <limits>

#include "engine/control_laws.h"
#include "engine/envelope.h"
#include "engine/filter_amplifier.h"
#include "engine/oversampling.h"
#include "engine/repeat_cache.h"
#include "engine/sources.h"
#include "engine/voice_lanes.h"

namespace ostrel {

namespace {

// What holds for a whole stretch.
struct Stretch {
  const Patch* patch;
  const ControlValues* controls;
  double osr;
  double range1, range2;
  bool duo;  // 2-voice panel mode: only VCO I glides
};

struct VoiceCaches {
  VoiceControlCache control;
};

// Glide, drift, pitch and the voice's control values for one host sample, into its lane.
void StepVoice(SynthEngine& engine, int slot, const Stretch& s, double m, VoiceCaches& cache,
               VoiceLanes& lanes) {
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
  // The frequencies follow for all lanes at once (VoiceLaneFrequencies).
  lanes.pitchExponent1[slot] = (note1 - kPitchReferenceNote) / kPitchSemitonesPerOctave;
  lanes.pitchExponent2[slot] = (note2 - kPitchReferenceNote) / kPitchSemitonesPerOctave;
  const VoiceControl control =
      TickVoiceControl(voice, slot, p, c, m, s.osr, engine.polyGain, cache.control);
  lanes.filterCoef[slot] = control.filterCoef;
  lanes.spreadCoef[slot] = control.filterCoef * voice.cutoffSpread;
  lanes.damping[slot] = control.damping;
  lanes.leftGain[slot] = control.leftGain;
  lanes.rightGain[slot] = control.rightGain;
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

// gain: the smoothed output gain of host sample i.
void WriteSample(double gain, double* out0, double* out1, int32_t channels, int32_t i, double left,
                 double right, bool beforeLevel) {
  if (!beforeLevel) {
    left = OutputLevelSample(left, gain);
    right = OutputLevelSample(right, gain);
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
  const ControlValues c = StartStretch(engine, n);
  const Patch& p = engine.patch;

  double* out0 = outputs != nullptr && channels >= 1 ? outputs[0] : nullptr;
  double* out1 = outputs != nullptr && channels >= 2 ? outputs[1] : nullptr;

  // No voice can start inside a stretch, so one that starts silent stays silent.
  if (n > 0 && !AnySounding(engine) && DecimationIsSilent(engine)) {
    for (int32_t i = 0; i < n; ++i) {
      StepShared(engine, c);
      double left;
      double right;
      FinishSilentHostSampleBeforeLevel(engine, left, right);
      WriteSample(engine.outputGain, out0, out1, channels, i, left, right, beforeLevel);
    }
    AdvanceSilentDecimators(engine, n);
    return;
  }

  Stretch s;
  s.patch = &p;
  s.controls = &c;
  s.osr = engine.oversamplingFactor * sr;
  s.range1 = RangeOffsetSemitones(p.vco1Range);
  s.range2 = RangeOffsetSemitones(p.vco2Range);
  s.duo = !IsPolyMode(p) && p.voices != kOneVoice;

  LaneShared shared;
  shared.wave1 = p.vco1Wave;
  shared.wave2 = p.vco2Wave;
  shared.factor = engine.oversamplingFactor;
  shared.noiseEvery = shared.factor / kNoiseDrawsPerHostSample;
  shared.osr = s.osr;
  shared.sawCoef = engine.sawSmoothingCoef;
  shared.pulseCoef = engine.pulseSmoothingCoef;
  shared.mixVco1 = c.mixVco1;
  shared.mixVco2 = c.mixVco2;
  shared.noiseLevel = c.noiseSourceLevel;
  shared.halfDrive = 0.5 * c.driveGain;
  shared.resonanceK = c.resonanceK;
  shared.fmDepthOctaves = c.fmDepthOctaves;
  shared.fm = c.fmDepthOctaves != 0.0;  // else 2^(VCO II x 0) is exactly 1
  shared.bandPass = p.filterMode != kLowPass;

  VoiceCaches caches[kVoiceCount];
  PendingFrames pending;
  double pendingGains[kDecimationChunk];
  VoiceLanes lanes{};
  LoadVoiceLanes(lanes, engine);
  for (int32_t i = 0; i < n; ++i) {
    const double m = StepShared(engine, c);

    int sounding[kVoiceCount];
    int count = 0;
    for (int slot = 0; slot < kVoiceCount; ++slot) {
      const bool on = IsSounding(engine.voices[slot]);
      lanes.active[slot] = on ? 1.0 : 0.0;
      if (!on) continue;
      StepVoice(engine, slot, s, m, caches[slot], lanes);
      sounding[count++] = slot;
    }
    VoiceLaneFrequencies(lanes, s.osr);
    // The draws each voice would take in its own oversampled loop, voice after voice.
    for (int k = 0; k < count; ++k) {
      for (auto& draws : lanes.noise) draws[sounding[k]] = BipolarDraw(engine);
    }
    shared.clickLevel = engine.cycleClick * c.mixNoise * 0.35;
    shared.external = engine.externalFeedback * c.mixExt;
    RenderVoiceLanes(lanes, shared);
    // Summed in slot order, as the voices one after another would have added them.
    for (int32_t j = 0; j < shared.factor; ++j) {
      double& left = engine.frame[j];
      double& right = engine.frame[kMaxOversampling + j];
      for (int k = 0; k < count; ++k) {
        left += lanes.left[j][sounding[k]];
        right += lanes.right[j][sounding[k]];
      }
    }
    for (int k = 0; k < count; ++k) {
      SynthVoice& voice = engine.voices[sounding[k]];
      if (voice.age < std::numeric_limits<int32_t>::max()) ++voice.age;
    }

    pendingGains[pending.count] = engine.outputGain;
    TakeHostFrame(engine, pending);
    if (pending.count == kDecimationChunk || i == n - 1) {
      const int32_t first = i + 1 - pending.count;
      const int32_t count = pending.count;
      double left[kDecimationChunk];
      double right[kDecimationChunk];
      DecimatePendingFrames(engine, pending, left, right);
      for (int32_t k = 0; k < count; ++k) {
        WriteSample(pendingGains[k], out0, out1, channels, first + k, left[k], right[k],
                    beforeLevel);
      }
    }
  }
  StoreVoiceLanes(lanes, engine);
}

}  // namespace

ControlValues StartStretch(SynthEngine& engine, int32_t n) {
  const double sr = engine.sampleRate;
  const double w = WarmFactor(engine.patch, engine.warmupClockSeconds);
  if (n > 0) engine.warmupClockSeconds += n / sr;
  if (!(engine.patch == engine.stretchPatch && engine.pitchBend == engine.stretchBend &&
        sr == engine.stretchRate && w == engine.stretchWarmFactor)) {
    engine.stretchControls = DeriveControls(engine, w);
    engine.stretchPatch = engine.patch;
    engine.stretchBend = engine.pitchBend;
    engine.stretchRate = sr;
    engine.stretchWarmFactor = w;
  }
  const ControlValues c = engine.stretchControls;
  const Patch& p = engine.patch;
  for (int32_t s = 0; s < c.voicesInUse; ++s) SetVoiceEnvelopes(engine.voices[s], p, c, sr);
  for (int32_t s = c.voicesInUse; s < kVoiceCount; ++s) {
    ReleaseUnusedSlot(engine.voices[s], p, c, sr);
  }
  return c;
}

void RenderBlock(SynthEngine& engine, double* const* outputs, int32_t channels, int32_t n) {
  RenderSamples(engine, outputs, channels, n, false);
}

void RenderBlockBeforeLevel(SynthEngine& engine, double* left, double* right, int32_t n) {
  double* outputs[2] = {left, right};
  RenderSamples(engine, outputs, 2, n, true);
}

}  // namespace ostrel
