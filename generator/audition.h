// Offline audition of a Patch (peak and RMS of a few test notes) and level normalisation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/patch.h"

namespace ostrel {

// The audition's fixed settings: 48 kHz, blocks of 512, notes held for 1.2 s.
constexpr double kAuditionSampleRate = 48000.0;
constexpr int32_t kAuditionBlockFrames = 512;
constexpr int32_t kAuditionVelocity = 100;
constexpr uint32_t kAuditionReleaseSample = 57600;  // 1.2 s
constexpr std::array<int32_t, 8> AuditionChord = {48, 52, 55, 59, 62, 65, 69, 72};

// The notes one audition presses, in order.
struct AuditionNotes {
  std::array<int32_t, 8> keys{};
  int32_t count = 0;
};

struct AuditionLevels {
  double peakDb = 0.0;  // largest |sample| of either channel
  double rmsDb = 0.0;   // over both channels and the whole length, tail included
};

// Poly: the chord (as many notes as "Poly Voices", 2..8) or 48, 55, 60; panel: 36 (and 43) in
// the low register, else 57 (or 48 and 60 for 2-voice).
AuditionNotes ChooseAuditionNotes(const Patch& patch, bool lowRegister, bool chord);
// Frames rendered: 1.2 s plus a tail of 2.0 s, or 0.4 s for the chord audition.
uint32_t AuditionLength(bool chord);
// First sample of the block that holds the release sample: the notes are released before it.
uint32_t ReleaseBlockStart(uint32_t releaseSample, int32_t blockFrames);
// "VCA Sustain" at most 0.05, or a periodic amplifier envelope.
bool IsPercussive(const Patch& patch);

// Plays the patch on a private engine (4 times oversampling, velocity 100) and measures it.
// Same patch, same numbers: the engine starts from its construction state every time.
// [any-thread] touches nothing outside its arguments.
AuditionLevels AuditionPatch(const Patch& patch, bool lowRegister, bool chord);

// One audition's sound before the output level and soft clip, both channels, every frame.
struct AuditionRender {
  std::vector<double> left;
  std::vector<double> right;
};

// Renders AuditionPatch's voices once, leaving out the level: the same engine, notes and
// blocks. Answers false, the render unfinished, when cancel turns true (read once per block).
bool RenderAuditionBeforeLevel(const Patch& patch, bool lowRegister, bool chord,
                               AuditionRender& render, const std::atomic<bool>* cancel);
// AuditionPatch's levels from such a render at the patch's "Volume" (nothing else of the
// patch plays a part): bit for bit what AuditionPatch measures.
AuditionLevels MeasureAuditionAtLevel(const AuditionRender& render, const Patch& patch);

// Moves "Volume" toward the target loudness in a few auditions (percussive sounds by their
// peak, -3 dB; others by their RMS, -17 dB with the peak kept at or below -1 dB; poly chords
// lowered until their peak is at most -3 dB), rounds it to 0.001 and tells whether the sound
// is audible enough to keep. A sound under -60 dB RMS is given up at once (false, "Volume"
// left at that pass's unrounded value).
// A cancel flag that turns true gives up within one block: false, "Volume" undefined.
bool NormalizePatchLevel(Patch& patch, bool lowRegister, const std::atomic<bool>* cancel = nullptr);

}  // namespace ostrel
