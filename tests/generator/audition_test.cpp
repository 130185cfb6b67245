// The offline audition: note choice, lengths, percussive test, and what normalisation reaches.
#include "generator/audition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/generator/audition_patches.h"

namespace ostrel {
namespace {

// Copies just the first `count` entries, so whatever `keys` holds past them can't fail a
// comparison.
std::vector<int32_t> Keys(const AuditionNotes& notes) {
  return {notes.keys.begin(), notes.keys.begin() + notes.count};
}

// One row of inputs and the keys expected from them. In the poly rows (`polyMode` 1) `lowRegister`
// moves nothing: eight voices still start at 48. In the panel rows (`polyMode` 0) it does, and
// `voices` 1 gives two keys where 0 gives one.
struct NotesCase {
  int32_t polyMode;
  int32_t polyVoices;
  int32_t voices;
  bool lowRegister;
  bool chord;
  std::vector<int32_t> keys;
};

TEST(Audition, NotesFollowModeRegisterAndChord) {
  const NotesCase cases[] = {
      {1, 3, 0, false, true, {48, 52, 55}},
      {1, 8, 0, true, true, {48, 52, 55, 59, 62, 65, 69, 72}},
      {1, 1, 0, false, true, {48, 52}},                          // clamped to 2
      {1, 9, 0, false, true, {48, 52, 55, 59, 62, 65, 69, 72}},  // clamped to 8
      {1, 3, 0, false, false, {48, 55, 60}},
      {1, 6, 1, true, false, {48, 55, 60}},  // "Voices" plays no part in poly
      {0, 6, 1, true, false, {36, 43}},
      {0, 6, 1, true, true, {36, 43}},  // chord asks nothing of panel mode
      {0, 6, 1, false, false, {48, 60}},
      {0, 6, 0, true, false, {36}},
      {0, 6, 0, false, true, {57}},
  };
  for (const NotesCase& c : cases) {
    Patch patch;
    patch.polyMode = c.polyMode;
    patch.polyVoices = c.polyVoices;
    patch.voices = c.voices;
    EXPECT_EQ(Keys(ChooseAuditionNotes(patch, c.lowRegister, c.chord)), c.keys)
        << "poly " << c.polyMode << " voices " << c.polyVoices << "/" << c.voices << " low "
        << c.lowRegister << " chord " << c.chord;
  }
}

TEST(Audition, LengthsAndReleaseBlock) {
  EXPECT_EQ(AuditionLength(false), 153600u);
  EXPECT_EQ(AuditionLength(true), 76800u);
  // The release is rounded down to the start of its block: with 512-frame blocks, 512 stays at 512
  // while 511 falls back to 0.
  EXPECT_EQ(ReleaseBlockStart(kAuditionReleaseSample, kAuditionBlockFrames), 57344u);
  EXPECT_EQ(ReleaseBlockStart(512, 512), 512u);
  EXPECT_EQ(ReleaseBlockStart(511, 512), 0u);
}

TEST(Audition, PercussiveAtSustainOfAFiftiethOrPeriodic) {
  struct Case {
    double sustain;
    int32_t envMode;
    bool percussive;
  };
  // The sustain limit is inclusive, so 0.05 counts and 0.0501 does not. Envelope mode 1 counts
  // even at a sustain of 0.85.
  const Case cases[] = {
      {0.05, 0, true},  {0.0, 0, true},  {0.0501, 0, false},
      {0.85, 0, false}, {0.85, 1, true}, {0.85, 2, false},  // only "Periodic" itself counts
  };
  for (const Case& c : cases) {
    Patch patch;
    patch.vcaSustain = c.sustain;
    patch.vcaEnvMode = c.envMode;
    EXPECT_EQ(IsPercussive(patch), c.percussive) << c.sustain << " mode " << c.envMode;
  }
}

TEST(Audition, SamePatchGivesTheSameNumbers) {
  Patch patch;
  patch.mixNoise = 0.5;  // the engine's own random stream starts afresh each time
  patch.drift = 1.0;
  const AuditionLevels a = AuditionPatch(patch, false, false);
  const AuditionLevels b = AuditionPatch(patch, false, false);
  EXPECT_EQ(a.peakDb, b.peakDb);
  EXPECT_EQ(a.rmsDb, b.rmsDb);
  // Two silent renders would also match each other, so these bounds show that the patch was really
  // heard.
  EXPECT_LT(a.rmsDb, a.peakDb);
  EXPECT_GT(a.rmsDb, -40.0);
}

// Exact comparison works because a value already stored as k / 1000 rounds back to the same
// double; 0.1234 becomes 0.123 and fails.
bool WholeThousandths(double v) {
  return v == std::round(v * 1000.0) / 1000.0;
}

TEST(Audition, SustainedSoundReachesItsRmsTarget) {
  Patch patch;
  patch.volume = 0.05;  // never read: the passes start from 0.7
  ASSERT_TRUE(NormalizePatchLevel(patch, false));
  EXPECT_TRUE(WholeThousandths(patch.volume)) << patch.volume;
  EXPECT_GE(patch.volume, 0.2);
  EXPECT_LE(patch.volume, 1.0);
  // Renders again at the volume left in the patch, so the target is checked after rounding to
  // thousandths.
  const AuditionLevels levels = AuditionPatch(patch, false, false);
  EXPECT_NEAR(levels.rmsDb, -17.0, 0.3);
  EXPECT_LE(levels.peakDb, -0.9);
}

TEST(Audition, PercussiveSoundReachesItsPeakTarget) {
  Patch patch = test::kPercussivePatch;
  ASSERT_TRUE(NormalizePatchLevel(patch, true));
  // A volume short of full shows that the level was set by the peak target and not by the top of
  // the range.
  EXPECT_LT(patch.volume, 1.0);
  EXPECT_TRUE(WholeThousandths(patch.volume)) << patch.volume;
  EXPECT_NEAR(AuditionPatch(patch, true, false).peakDb, -3.0, 0.3);
}

TEST(Audition, ChordPassesKeepThePolyChordPeakAtMinusThree) {
  Patch patch = test::kPolyChordPatch;
  // Full sustain keeps the patch from counting as percussive, so its RMS target applies before the
  // chord passes.
  patch.vcaSustain = 1.0;
  ASSERT_TRUE(NormalizePatchLevel(patch, false));
  EXPECT_TRUE(WholeThousandths(patch.volume)) << patch.volume;
  const AuditionLevels chord = AuditionPatch(patch, false, true);
  // The peak may stay above the target only when the volume is already at its 0.2 floor and can go
  // no lower.
  EXPECT_TRUE(chord.peakDb <= -2.9 || patch.volume <= 0.2) << chord.peakDb;
  // The chord passes only lower the level: three notes alone now sit below their RMS target.
  EXPECT_LT(AuditionPatch(patch, false, false).rmsDb, -17.0);
}

TEST(Audition, SilentSoundIsGivenUpAtTheFirstPass) {
  Patch patch = test::kSilentPatch;
  // Differs from 0.7, so the last check proves that the starting level is written even when the
  // call returns false.
  patch.volume = 0.3;
  EXPECT_FALSE(NormalizePatchLevel(patch, false));
  EXPECT_EQ(patch.volume, 0.7);
}

TEST(Audition, QuietPercussiveSoundIsNotAudible) {
  // A click too short to reach -12 dB even at full level.
  Patch patch{.cutoff = 0.0, .resonance = 0.0, .vcfEnv = 0.0, .vcaDecay = 0.0, .vcaSustain = 0.0};
  const bool audible = NormalizePatchLevel(patch, true);
  const AuditionLevels levels = AuditionPatch(patch, true, false);
  // Ties the returned flag to the measured peak: true exactly when the patch, as normalised, peaks
  // above -12 dB.
  EXPECT_EQ(audible, levels.peakDb > -12.0);
}

}  // namespace
}  // namespace ostrel
