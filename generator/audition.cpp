// Offline audition and level normalisation on a private engine.
#include "generator/audition.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <system_error>
#include <thread>

#include "engine/control_laws.h"
#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/oversampling.h"
#include "engine/render.h"
#include "engine/synth_engine.h"

namespace ostrel {

namespace {

constexpr double kHeldSeconds = 1.2;
constexpr double kTailSeconds = 2.0;
constexpr double kChordTailSeconds = 0.4;
// The double nearest 1 / 1.7: a gain on the level knob is heard through its 1.7 power law.
constexpr double kInverseLevelLaw = 0.5882352941176471;
constexpr double kMinVolume = 0.2;
constexpr int kLevelPasses = 4;
constexpr int kChordPasses = 4;

constexpr double kSilentRmsDb = -60.0;
constexpr double kPercussivePeakTargetDb = -3.0;
constexpr double kSustainedRmsTargetDb = -17.0;
constexpr double kPeakCeilingDb = -1.0;
constexpr double kChordPeakTargetDb = -3.0;
constexpr double kAudiblePercussivePeakDb = -12.0;
constexpr double kAudibleSustainedRmsDb = -26.0;

AuditionNotes NotesOf(std::initializer_list<int32_t> keys) {
  AuditionNotes notes;
  for (int32_t key : keys) notes.keys[notes.count++] = key;
  return notes;
}

// The knob gain that moves the level by gainDb, through the 1.7 law.
double LevelGain(double gainDb) {
  return std::pow(std::pow(10.0, gainDb / 20.0), kInverseLevelLaw);
}

}  // namespace

AuditionNotes ChooseAuditionNotes(const Patch& patch, bool lowRegister, bool chord) {
  if (IsPolyMode(patch)) {
    if (!chord) return NotesOf({48, 55, 60});
    AuditionNotes notes;
    notes.count = std::clamp(patch.polyVoices, 2, 8);
    std::copy_n(AuditionChord.begin(), notes.count, notes.keys.begin());
    return notes;
  }
  if (patch.voices != kOneVoice) return lowRegister ? NotesOf({36, 43}) : NotesOf({48, 60});
  return lowRegister ? NotesOf({36}) : NotesOf({57});
}

uint32_t AuditionLength(bool chord) {
  return static_cast<uint32_t>((kHeldSeconds + (chord ? kChordTailSeconds : kTailSeconds)) *
                               kAuditionSampleRate);
}

uint32_t ReleaseBlockStart(uint32_t releaseSample, int32_t blockFrames) {
  const uint32_t block = static_cast<uint32_t>(blockFrames);
  return releaseSample / block * block;
}

bool IsPercussive(const Patch& patch) {
  return patch.vcaSustain <= 0.05 || patch.vcaEnvMode == kPeriodic;
}

namespace {

// Peak and energy over both channels, frame by frame.
struct LevelSums {
  double peak = 0.0;
  double sum = 0.0;
  void Add(double left, double right) {
    peak = std::max({peak, std::abs(left), std::abs(right)});
    sum = sum + left * left + right * right;
  }
  AuditionLevels Levels(uint32_t length) const {
    AuditionLevels levels;
    levels.peakDb = 20.0 * std::log10(std::max(peak, 1e-12));
    levels.rmsDb = 10.0 * std::log10(std::max(sum / (2.0 * length), 1e-24));
    return levels;
  }
};

// Plays one audition on a private engine; render(engine, left, right, n) renders each block.
// Stops early, answering false, when cancel turns true (read once per block).
template <typename RenderFn>
bool PlayAudition(const Patch& patch, bool lowRegister, bool chord, const std::atomic<bool>* cancel,
                  RenderFn&& render) {
  ScopedDenormalsOff denormals;
  const uint32_t length = AuditionLength(chord);
  const AuditionNotes notes = ChooseAuditionNotes(patch, lowRegister, chord);
  const uint32_t releaseAt = ReleaseBlockStart(kAuditionReleaseSample, kAuditionBlockFrames);

  SynthEngine engine;
  engine.highQuality = false;
  UpdateOversampling(engine);
  Prepare(engine, kAuditionSampleRate, kAuditionBlockFrames);
  ApplyPatch(engine, patch);
  ResetEngine(engine);
  for (int32_t i = 0; i < notes.count; ++i) NoteOn(engine, notes.keys[i], kAuditionVelocity);

  for (uint32_t start = 0; start < length; start += kAuditionBlockFrames) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    const uint32_t n = std::min<uint32_t>(kAuditionBlockFrames, length - start);
    if (start == releaseAt) {
      for (int32_t i = 0; i < notes.count; ++i) NoteOff(engine, notes.keys[i]);
    }
    render(engine, start, n);
  }
  return true;
}

}  // namespace

AuditionLevels AuditionPatch(const Patch& patch, bool lowRegister, bool chord) {
  std::array<double, kAuditionBlockFrames> left{};
  std::array<double, kAuditionBlockFrames> right{};
  double* outputs[2] = {left.data(), right.data()};
  LevelSums sums;
  PlayAudition(patch, lowRegister, chord, nullptr, [&](SynthEngine& engine, uint32_t, uint32_t n) {
    left.fill(0.0);
    right.fill(0.0);
    RenderBlock(engine, outputs, 2, static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) sums.Add(left[i], right[i]);
  });
  return sums.Levels(AuditionLength(chord));
}

bool RenderAuditionBeforeLevel(const Patch& patch, bool lowRegister, bool chord,
                               AuditionRender& render, const std::atomic<bool>* cancel) {
  const uint32_t length = AuditionLength(chord);
  render.left.assign(length, 0.0);
  render.right.assign(length, 0.0);
  return PlayAudition(
      patch, lowRegister, chord, cancel, [&](SynthEngine& engine, uint32_t start, uint32_t n) {
        RenderBlockBeforeLevel(engine, render.left.data() + start, render.right.data() + start,
                               static_cast<int32_t>(n));
      });
}

AuditionLevels MeasureAuditionAtLevel(const AuditionRender& render, const Patch& patch) {
  // The same arithmetic as inside the audition, denormals included.
  ScopedDenormalsOff denormals;
  // A fresh engine starts its smoothed gain at the target, so it holds it exactly.
  const double gain = OutputLevelTarget(patch);
  LevelSums sums;
  for (size_t i = 0; i < render.left.size(); ++i) {
    sums.Add(OutputLevelSample(render.left[i], gain), OutputLevelSample(render.right[i], gain));
  }
  return sums.Levels(static_cast<uint32_t>(render.left.size()));
}

bool NormalizePatchLevel(Patch& patch, bool lowRegister, const std::atomic<bool>* cancel) {
  // Only the level and the soft clip depend on "Volume": each audition's voices are rendered
  // once and every pass re-runs the output stage alone.
  // A poly sound's chord audition is rendered alongside the plain one, on a second thread when
  // the system gives one; neither depends on the other or on "Volume".
  const bool poly = IsPolyMode(patch);
  AuditionRender plain;
  AuditionRender chord;
  bool chordRendered = false;
  bool plainRendered = false;
  {
    std::jthread chordThread;
    if (poly) {
      try {
        chordThread = std::jthread([&, snapshot = patch] {
          try {
            chordRendered = RenderAuditionBeforeLevel(snapshot, lowRegister, true, chord, cancel);
          } catch (const std::bad_alloc&) {
            // Rendered after the plain passes instead.
          }
        });
      } catch (const std::system_error&) {
        // No second thread: rendered after the plain passes instead.
      }
    }
    plainRendered = RenderAuditionBeforeLevel(patch, lowRegister, false, plain, cancel);
  }  // the chord thread joins here, also when the plain render throws
  if (!plainRendered) return false;
  const bool percussive = IsPercussive(patch);
  double v = 0.7;
  for (int pass = 0; pass < kLevelPasses; ++pass) {
    patch.volume = v;
    const AuditionLevels levels = MeasureAuditionAtLevel(plain, patch);
    if (levels.rmsDb < kSilentRmsDb) return false;
    double d;
    if (percussive) {
      d = kPercussivePeakTargetDb - levels.peakDb;
    } else {
      d = kSustainedRmsTargetDb - levels.rmsDb;
      if (d + levels.peakDb > kPeakCeilingDb) d = kPeakCeilingDb - levels.peakDb;
    }
    v = v * LevelGain(d);
    v = std::min(std::max(v, kMinVolume), 1.0);
  }
  if (poly) {
    if (!chordRendered && !RenderAuditionBeforeLevel(patch, lowRegister, true, chord, cancel)) {
      return false;
    }
    for (int pass = 0; pass < kChordPasses; ++pass) {
      patch.volume = v;
      const AuditionLevels levels = MeasureAuditionAtLevel(chord, patch);
      if (levels.peakDb <= kChordPeakTargetDb || v <= kMinVolume) break;
      v = v * LevelGain(kChordPeakTargetDb - levels.peakDb);
      v = std::max(v, kMinVolume);
    }
  }
  patch.volume = std::round(v * 1000.0) / 1000.0;
  const AuditionLevels levels = MeasureAuditionAtLevel(plain, patch);
  return percussive ? levels.peakDb > kAudiblePercussivePeakDb
                    : levels.rmsDb > kAudibleSustainedRmsDb;
}

}  // namespace ostrel
