// Rendering each audition's voices once gives what auditioning every pass afresh gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "generator/audition.h"
#include "generator/generate_patch.h"
#include "tests/generator/audition_patches.h"

namespace ostrel {
namespace {

// Checks that measuring levels from one stored render gives exactly what a fresh audition at each
// volume gives. Straightforward runs the normalisation step by step and logs its auditions as
// passes; the first test replays those volumes through MeasureAuditionAtLevel, on a plain and a
// chord render, and then compares the volume and verdict of NormalizePatchLevel. Comparisons are
// exact, with no tolerance. Cases supplies the patches, and three flags gathered from the
// reference passes show that they reach the clip, the chord loop and the early exit. The second
// test covers a cancel flag raised beforehand.
struct Pass {
  double volume;
  bool chord;
  AuditionLevels levels;
};

struct Outcome {
  std::vector<Pass> passes;
  double volume = 0.0;
  bool audible = false;
};

// Turns a level change in dB into a factor for the volume. The exponent below 1 makes the volume
// move less than the amplitude: -6 dB is a ratio of 0.501 and gives 0.666.
double Gain(double db) {
  return std::pow(std::pow(10.0, db / 20.0), 0.5882352941176471);
}

// The normalisation as written out step by step: a fresh audition (voices, level and soft
// clip together) at every pass.
Outcome Straightforward(Patch patch, bool lowRegister) {
  Outcome out;
  auto audition = [&](double v, bool chord) {
    patch.volume = v;
    AuditionLevels levels = AuditionPatch(patch, lowRegister, chord);
    out.passes.push_back({v, chord, levels});
    return levels;
  };
  const bool percussive = patch.vcaSustain <= 0.05 || patch.vcaEnvMode == kPeriodic;
  double v = 0.7;
  for (int pass = 0; pass < 4; ++pass) {
    AuditionLevels l = audition(v, false);
    // Too quiet to correct: the volume stays as it is, unrounded, and audible stays false.
    if (l.rmsDb < -60.0) {
      out.volume = v;
      return out;
    }
    double d;
    if (percussive) {
      d = -3.0 - l.peakDb;
    } else {
      // Sustained sounds aim at an RMS level, but the peak limit wins. With RMS -20 and peak -2, d
      // starts at 3, which would put the peak at +1, so d becomes 1.
      d = -17.0 - l.rmsDb;
      if (d + l.peakDb > -1.0) d = -1.0 - l.peakDb;
    }
    v = std::min(std::max(v * Gain(d), 0.2), 1.0);
  }
  if (patch.polyMode == kPoly) {
    for (int pass = 0; pass < 4; ++pass) {
      AuditionLevels l = audition(v, true);
      // The chord loop can only lower the volume, and stops at the floor of 0.2 because no further
      // cut is possible.
      if (l.peakDb <= -3.0 || v <= 0.2) break;
      v = std::max(v * Gain(-3.0 - l.peakDb), 0.2);
    }
  }
  // Rounded before the last audition, so that the verdict belongs to the volume handed back.
  v = std::round(v * 1000.0) / 1000.0;
  AuditionLevels l = audition(v, false);
  out.volume = v;
  out.audible = percussive ? l.peakDb > -12.0 : l.rmsDb > -26.0;
  return out;
}

struct LevelCase {
  const char* what;
  Patch patch;
  bool lowRegister;
};

std::vector<LevelCase> Cases() {
  Patch percussive = test::kPercussivePatch;
  percussive.mixExt = 0.5;
  Patch chord = test::kPolyChordPatch;
  chord.mixExt = 0.4;
  chord.stereoSpread = 0.8;
  std::vector<LevelCase> cases = {
      // The output fed back into the mixer.
      {"Mix Ext feedback", {.mixExt = 0.9, .resonance = 0.7}, false},
      {"soft clip",
       {.mixVco1 = 1.0,
        .mixVco2 = 1.0,
        .mixNoise = 1.0,
        .cutoff = 1.0,
        .resonance = 0.9,
        .filterDrive = 1.0},
       true},
      {"percussive", percussive, true},
      {"periodic", {.vcaDecay = 0.3, .vcaEnvMode = ostrel::kPeriodic}, false},
      {"chord", chord, false},
      {"early give-up", test::kSilentPatch, false},
  };
  // Generated sounds of every kind, panel and poly.
  for (int32_t kind = 0; kind < kGenKindCount; ++kind) {
    for (uint64_t seed : {3u}) {
      GenRandom rng = SeedGenRandom(kind, seed);
      Patch p;
      bool low = DrawGenSound(kind, DrawGenSubtype(kind, -1, rng), rng, p);
      cases.push_back({"generated", p, low});
    }
  }
  return cases;
}

TEST(LevelMatch, RenderOnceIsBitIdenticalToAFreshAuditionPerPass) {
  bool clipped = false;
  bool chordPass = false;
  bool gaveUp = false;
  for (const LevelCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Outcome reference = Straightforward(c.patch, c.lowRegister);
    for (const Pass& p : reference.passes) {
      clipped = clipped || p.levels.peakDb > 20.0 * std::log10(0.7);  // past the clip's knee
      chordPass = chordPass || p.chord;
    }
    // A run that does not give up logs at least five passes, so a single one marks the early exit.
    gaveUp = gaveUp || (reference.passes.size() == 1 && !reference.audible);
    // Every pass the reference made, measured from one render per kind of audition.
    AuditionRender plain;
    AuditionRender chord;
    ASSERT_TRUE(RenderAuditionBeforeLevel(c.patch, c.lowRegister, false, plain, nullptr));
    ASSERT_TRUE(RenderAuditionBeforeLevel(c.patch, c.lowRegister, true, chord, nullptr));
    for (const Pass& pass : reference.passes) {
      Patch at = c.patch;
      at.volume = pass.volume;
      const AuditionLevels levels = MeasureAuditionAtLevel(pass.chord ? chord : plain, at);
      EXPECT_EQ(levels.peakDb, pass.levels.peakDb) << "volume " << pass.volume;
      EXPECT_EQ(levels.rmsDb, pass.levels.rmsDb) << "volume " << pass.volume;
    }
    Patch patch = c.patch;
    EXPECT_EQ(NormalizePatchLevel(patch, c.lowRegister), reference.audible);
    EXPECT_EQ(patch.volume, reference.volume);
  }
  // The cases reach what they are there for.
  EXPECT_TRUE(clipped);
  EXPECT_TRUE(chordPass);
  EXPECT_TRUE(gaveUp);
}

TEST(LevelMatch, RaisedCancelFlagRendersNothing) {
  std::atomic<bool> cancel{true};
  AuditionRender render;
  EXPECT_FALSE(RenderAuditionBeforeLevel(Patch{}, false, false, render, &cancel));
  EXPECT_TRUE(
      std::all_of(render.left.begin(), render.left.end(), [](double x) { return x == 0.0; }));
  Patch patch;
  EXPECT_FALSE(NormalizePatchLevel(patch, false, &cancel));
}

}  // namespace
}  // namespace ostrel
