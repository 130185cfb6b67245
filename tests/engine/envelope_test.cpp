// Envelopes: stage timing, periodic cycling, decay and release timing through the render.
#include "engine/envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/key_assign.h"
#include "engine/synth_engine.h"
#include "tests/engine/engine_test_support.h"

namespace ostrel {
namespace {

// Drives an Envelope directly, tick by tick, and then the amplifier envelope of voice 0 through
// rendered samples. A direct test sets the times first, then calls AttackEnvelope and ticks, and
// ReleaseEnvelope starts the way back to idle. The amplifier tests start an engine, play key 60
// and render one sample per call, so that a change of stage can be dated to the sample and
// compared with the exponential law behind it. Many levels are compared exactly, because a
// finished stage must land on its end value and not merely come near it.
TEST(Envelope, ZeroAttackReachesOneOnThe30thSampleThenSettlesAtSustain) {
  for (double sustain : {0.0, 0.3, 0.85, 1.0}) {
    Envelope e;
    SetEnvelopeTimes(e, 0.0, 0.1, sustain, 0.05, 48000.0, false);
    AttackEnvelope(e);
    int reached = 0;
    for (int i = 1; i <= 40 && reached == 0; ++i) {
      if (TickEnvelope(e) == 1.0) reached = i;
    }
    EXPECT_EQ(reached, 30) << sustain;
    for (int i = 0; i < 48000; ++i) TickEnvelope(e);
    EXPECT_EQ(e.stage, kStageSustain) << sustain;
    EXPECT_EQ(e.level, sustain) << sustain;

    ReleaseEnvelope(e);
    int ticks = 0;
    while (e.stage != kStageIdle && ticks < 48000) {
      TickEnvelope(e);
      ++ticks;
    }
    EXPECT_EQ(e.level, 0.0) << sustain;
    EXPECT_EQ(e.stage, kStageIdle) << sustain;
  }
  Envelope idle;
  ReleaseEnvelope(idle);
  EXPECT_EQ(idle.stage, kStageIdle);  // an idle envelope stays idle
}

TEST(Envelope, PeriodicCyclesOnlyWithLowSustain) {
  struct Case {
    double sustain;
    bool cycles;
  };
  for (const Case tc : {Case{0.0, true}, Case{0.02, true}, Case{0.03, false}, Case{0.5, false}}) {
    Envelope e;
    SetEnvelopeTimes(e, 0.0, 0.01, tc.sustain, 0.05, 48000.0, true);
    AttackEnvelope(e);
    int attacks = 0;
    // Starts from the stage that AttackEnvelope leaves, so the attack already under way is not
    // counted, only later returns to it.
    int previous = e.stage;
    for (int i = 0; i < 48000; ++i) {
      TickEnvelope(e);
      if (e.stage == kStageAttack && previous != kStageAttack) ++attacks;
      previous = e.stage;
    }
    EXPECT_EQ(attacks > 5, tc.cycles) << tc.sustain;
    if (!tc.cycles) {
      EXPECT_EQ(e.level, tc.sustain);
    }
    ReleaseEnvelope(e);
    for (int i = 0; i < 48000; ++i) TickEnvelope(e);
    EXPECT_EQ(e.stage, kStageIdle) << "a released envelope never cycles";
  }
}

// Decay runs from 1 toward sustain - 0.01 with a time constant of a quarter of the decay time,
// and stops at the sustain level.
TEST(Amplifier, DecayTimingThroughRender) {
  for (double decay : {0.0, 0.35, 0.7}) {
    for (double sustain : {0.2, 0.6}) {
      SynthEngine engine;
      Patch p;
      p.vcaDecay = decay;
      p.vcaSustain = sustain;
      test::StartEngine(engine, p);
      NoteOn(engine, 60, 100);
      // A reference, so each read below sees the state after the latest render.
      const Envelope& env = engine.voices[0].ampEnv;
      int peakAt = -1;
      int sustainAt = -1;
      for (int i = 1; i <= 48000 * 4 && sustainAt < 0; ++i) {
        test::Render(engine, 1);
        if (peakAt < 0 && env.stage == kStageDecay) peakAt = i;
        if (env.stage == kStageSustain) sustainAt = i;
      }
      const double decaySeconds = 0.01 * std::pow(1000.0, decay);
      // Solves the decay for the moment it crosses sustain. With decay 0 and sustain 0.2 the time
      // constant is 0.01 * 48000 * 0.25 = 120 samples and the log is ln(0.81 / 0.01) = 4.39, which
      // gives about 527 samples.
      const double expected =
          decaySeconds * 48000.0 * 0.25 * std::log((1.0 + 0.01 - sustain) / 0.01);
      EXPECT_NEAR(sustainAt - peakAt, expected, 1.0) << decay << " " << sustain;
      EXPECT_EQ(env.level, sustain) << decay << " " << sustain;
    }
  }
}

TEST(Amplifier, ReleaseTimingThroughRender) {
  for (double release : {0.0, 0.25, 0.5}) {
    SynthEngine engine;
    Patch p;
    p.vcaRelease = release;
    // Keeps the filter from following its own envelope, so the loudness of the tail depends on the
    // amplifier's release.
    p.vcfEnv = 0.0;
    test::StartEngine(engine, p);
    NoteOn(engine, 60, 100);
    test::Render(engine, 24000);
    const double before = test::Rms(test::Render(engine, 2400).left);
    NoteOff(engine, 60);

    // Level falls from sustain toward -0.02 and is cut at 0.
    const double releaseSeconds = 0.005 * std::pow(2000.0, release);
    const double perSample = std::exp(-1.0 / (releaseSeconds * 48000.0 * 0.25));
    // The sample count at which (sustain + 0.02) has shrunk to 0.02, which is level 0. At release
    // 0 the time constant is 60 samples, so a sustain of 1 would take 60 * ln(51), about 236
    // samples.
    const double expected = std::log(0.02 / (p.vcaSustain + 0.02)) / std::log(perSample);

    std::vector<double> tail;
    int idleAt = -1;
    for (int i = 0; i < 48000 * 3 && idleAt < 0; ++i) {
      const test::Stereo one = test::Render(engine, 1);
      tail.push_back(one.left[0]);
      if (CountSoundingVoices(engine) == 0) idleAt = i + 1;
    }
    EXPECT_NEAR(idleAt, expected, 1.0) << release;
    // A quarter of the release length. From a sustain of 1 the level there is still about 0.36, so
    // a release that cut the sound at once would miss the bound below.
    const size_t half = static_cast<size_t>(expected / 4);
    EXPECT_GT(test::Rms(tail, half / 2, half), 0.2 * before) << release;

    // Once idle, the voice contributes nothing: only the 10 Hz DC blocker's tail remains.
    const test::Stereo after = test::Render(engine, 14400);
    EXPECT_LT(test::PeakAbs(std::vector<double>(after.left.begin() + 9600, after.left.end())),
              1e-4 * before)
        << release;
  }
}

}  // namespace
}  // namespace ostrel
