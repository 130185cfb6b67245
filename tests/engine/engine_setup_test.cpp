// Engine construction, set-up, patch changes, unit tolerances and the control laws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/control_laws.h"
#include "engine/denormals.h"
#include "engine/envelope.h"
#include "engine/key_assign.h"
#include "engine/synth_engine.h"
#include "tests/engine/engine_test_support.h"

namespace ostrel {
namespace {

// A new engine is silent, with gain 0 and its voices without a key (-1). The first patch sets the
// output gain directly, so playing does not begin with a fade from zero. PatchDefaults must also
// overwrite fields that were already changed, here the volume and the unit.
TEST(EngineSetup, ConstructedEngineHoldsDefaultsAndFirstApplySetsGainAtOnce) {
  SynthEngine engine;
  const Patch defaults;
  Patch written;
  written.volume = 0.1;
  written.unit = 7;
  PatchDefaults(written);
  EXPECT_EQ(written.volume, defaults.volume);
  EXPECT_EQ(written.unit, 1);
  EXPECT_EQ(engine.outputGain, 0.0);
  EXPECT_EQ(engine.polyGain, 1.0);
  EXPECT_EQ(engine.voices[3].key, -1);
  EXPECT_EQ(engine.voices[3].pitch1, 60.0);

  Prepare(engine, 48000.0, 512);
  ApplyPatch(engine, defaults);
  // The volume law is a power curve: 0.7 to the power 1.7 is about 0.5453.
  EXPECT_DOUBLE_EQ(engine.outputGain, std::pow(0.7, 1.7));
  EXPECT_NEAR(engine.outputGain, 0.5453, 5e-5);

  // Later patches reach the gain only through smoothing.
  Patch quiet = defaults;
  quiet.volume = 0.1;
  // The new volume asks for 0.1 to the power 1.7, about 0.02, but with nothing rendered yet the
  // gain must still be the old one. A jump here would be heard as a click.
  ApplyPatch(engine, quiet);
  EXPECT_DOUBLE_EQ(engine.outputGain, std::pow(0.7, 1.7));
}

// Each reset draws new random values instead of restarting the same sequence, so two resets in a
// row must differ.
TEST(EngineSetup, ResetTwiceGivesFreshPhasesAndSpreads) {
  SynthEngine engine;
  test::StartEngine(engine, Patch{});
  // A copy, not a reference: the second reset overwrites the voice in place.
  const SynthVoice first = engine.voices[0];
  ResetEngine(engine);
  const SynthVoice second = engine.voices[0];
  EXPECT_NE(first.osc1.phase, second.osc1.phase);
  EXPECT_NE(first.osc2.phase, second.osc2.phase);
  EXPECT_NE(first.cutoffSpread, second.cutoffSpread);
  for (const SynthVoice& v : engine.voices) {
    EXPECT_GE(v.osc1.phase, 0.0);
    EXPECT_LT(v.osc1.phase, 1.0);
    // The cutoff spread is a factor within 3 % of 1; phases run from 0 up to but not including 1.
    EXPECT_GE(v.cutoffSpread, 0.97);
    EXPECT_LE(v.cutoffSpread, 1.03);
  }
}

TEST(EngineSetup, NonPositiveSampleRateIsTakenAs48k) {
  // NaN is in the list because every ordered comparison with it is false, so a plain test for rate
  // <= 0 would let it through.
  for (double rate : {0.0, -44100.0, std::nan("")}) {
    SynthEngine engine;
    Prepare(engine, rate, 512);
    EXPECT_EQ(engine.sampleRate, 48000.0) << rate;
    EXPECT_EQ(engine.oversamplingFactor, 8);
  }
}

// Counts both infinities and NaN, over both channels.
int NonFiniteSamples(const test::Stereo& out) {
  int count = 0;
  for (const std::vector<double>* channel : {&out.left, &out.right})
    for (double v : *channel) count += std::isfinite(v) ? 0 : 1;
  return count;
}

// At 10 Hz the output DC blockers grow without bound: with the power off the samples are
// 0 x inf, with it on they stick at full scale. Preparing again at 48 kHz leaves nothing of it.
TEST(EngineSetup, PreparingAgainClearsWhatAnUnusableRateBroke) {
  for (bool powerOff : {true, false}) {
    SynthEngine engine;
    Patch p;
    p.powerOff = powerOff;
    test::StartEngine(engine, p, 10.0);
    NoteOn(engine, 60, 100);
    const test::Stereo broken = test::Render(engine, 2048);
    // Only the run with the power off must give non-finite samples; with the power on the fault
    // shows as a finite signal stuck at full scale. Should this check fail, the rest of the test
    // no longer proves a recovery.
    if (powerOff) {
      EXPECT_GT(NonFiniteSamples(broken), 0) << "the fixture no longer breaks";
    }
    // The full set-up order: prepare for the rate, apply the patch, reset, and only then play.
    Prepare(engine, 48000.0, 512);
    ApplyPatch(engine, p);
    ResetEngine(engine);
    NoteOn(engine, 60, 100);
    const test::Stereo out = test::Render(engine, 4800);
    EXPECT_EQ(NonFiniteSamples(out), 0) << "power off " << powerOff;
    // Mean and peak say nothing once a sample is non-finite, so they are checked only on finite
    // output.
    if (NonFiniteSamples(out) == 0) {
      // A mean near zero shows that no offset is left in the DC blockers, and the peak below 0.95
      // that the output is not stuck at full scale.
      EXPECT_LT(std::abs(test::Mean(out.left)), 0.05) << "power off " << powerOff;
      EXPECT_LT(test::PeakAbs(out.left), 0.95) << "power off " << powerOff;
    }
  }
}

// The five values fix both the numbers drawn for unit 1 and the order in which they go to the
// fields. A change to either would alter how an existing unit number sounds.
TEST(EngineSetup, UnitTolerancesOfUnitOne) {
  const UnitTolerances t = ComputeUnitTolerances(1);
  const double expected[5] = {0.429973, -0.510325, 0.949575, 0.555387, 0.763157};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(t.*kUnitToleranceOrder[i], expected[i], 5e-7) << i;
  for (int unit = 1; unit <= 12; ++unit) {
    const UnitTolerances u = ComputeUnitTolerances(unit);
    // Each entry is a pointer to a member, so the loop reaches every field in the list without
    // naming it. Tolerances run from -1 up to but not including 1.
    for (double UnitTolerances::*field : kUnitToleranceOrder) {
      EXPECT_GE(u.*field, -1.0);
      EXPECT_LT(u.*field, 1.0);
    }
  }
  EXPECT_NE(ComputeUnitTolerances(2).vco1Offset, t.vco1Offset);
}

// Fixes the values derived from the default patch, so a changed default shows up here as well as a
// changed law. The cutoff, for example, is 30 x 600^0.55 = 1011.8 Hz. A glide coefficient of 1
// means no glide.
TEST(EngineSetup, DefaultPatchControlLaws) {
  SynthEngine engine;
  test::StartEngine(engine, Patch{});
  const ControlValues c = DeriveControls(engine, 0.0);
  EXPECT_NEAR(c.modFrequencyHz, 4.178, 5e-4);
  EXPECT_NEAR(c.baseCutoffHz, 1011.8, 0.05);
  EXPECT_NEAR(c.outputLevelTarget, 0.5453, 5e-5);
  EXPECT_NEAR(c.resonanceK, 0.7011, 5e-5);
  EXPECT_NEAR(c.resonanceCutoffFactor, 1.0002, 5e-5);
  EXPECT_DOUBLE_EQ(c.driveGain, 1.8);
  EXPECT_DOUBLE_EQ(c.attackSecondsVca, 0.002);
  EXPECT_NEAR(c.decaySecondsVca, 0.1122, 5e-5);
  EXPECT_NEAR(c.releaseSecondsVca, 0.0334, 5e-5);
  EXPECT_EQ(c.glideCoef, 1.0);
  EXPECT_EQ(c.voicesInUse, 1);
  EXPECT_EQ(c.polyGainTarget, 1.0);

  Patch poly;
  poly.polyMode = kPoly;
  ApplyPatch(engine, poly);
  // 0.5774 is 1 / sqrt(3), against 1 outside poly mode. This is the target value, read without
  // rendering.
  EXPECT_NEAR(DeriveControls(engine, 0.0).polyGainTarget, 0.5774, 5e-5);
}

TEST(EngineSetup, ControlLawRangesAndClamps) {
  // Each case edits a default patch and reads back one derived value. The lambdas capture nothing,
  // so they convert to plain function pointers.
  struct Case {
    const char* what;
    void (*edit)(Patch&);
    double (*read)(const ControlValues&);
    double expected;
  };
  const Case cases[] = {
      {"LFO rate 0", [](Patch& p) { p.lfoRate = 0.0; },
       [](const ControlValues& c) { return c.modFrequencyHz; }, 0.7},
      {"LFO rate 1", [](Patch& p) { p.lfoRate = 1.0; },
       [](const ControlValues& c) { return c.modFrequencyHz; }, 40.0},
      {"resonance 1 feedback", [](Patch& p) { p.resonance = 1.0; },
       [](const ControlValues& c) { return c.resonanceK; }, 2.4},
      {"poly voices 1 acts as 2",
       [](Patch& p) {
         // Poly mode has to be set too: the default patch uses one voice, and the clamp to 2..8
         // would not show.
         p.polyMode = kPoly;
         p.polyVoices = 1;
       },
       [](const ControlValues& c) { return double(c.voicesInUse); }, 2.0},
      {"poly voices 9 acts as 8",
       [](Patch& p) {
         p.polyMode = kPoly;
         p.polyVoices = 9;
       },
       [](const ControlValues& c) { return double(c.voicesInUse); }, 8.0},
      {"glide 0.001 is off", [](Patch& p) { p.glide = 0.001; },
       [](const ControlValues& c) { return c.glideCoef; }, 1.0},
      {"power off silences", [](Patch& p) { p.powerOff = true; },
       [](const ControlValues& c) { return c.outputLevelTarget; }, 0.0},
      {"phones while muted",
       [](Patch& p) {
         // With the output muted the phones level takes over, through the same power curve as the
         // volume: 0.5 to the power 1.7 is about 0.308.
         p.output = kOutputMuted;
         p.phones = 0.5;
       },
       [](const ControlValues& c) { return c.outputLevelTarget; }, std::pow(0.5, 1.7)},
      {"noise at full", [](Patch& p) { p.mixNoise = 1.0; },
       [](const ControlValues& c) { return c.noiseSourceLevel; }, 2.7002},
      {"external at full", [](Patch& p) { p.mixExt = 1.0; },
       [](const ControlValues& c) { return c.mixExt; }, 2.5},
      {"FM at full", [](Patch& p) { p.vco1Fm = 1.0; },
       [](const ControlValues& c) { return c.fmDepthOctaves; }, 2.5},
      {"VCO II mod at full", [](Patch& p) { p.vco2Mod = 1.0; },
       [](const ControlValues& c) { return c.vco2ModSemitones; }, 24.0},
      {"wide drift",
       [](Patch& p) {
         p.driftRange = kWideDrift;
         p.drift = 1.0;
       },
       [](const ControlValues& c) { return c.driftDepth; }, 1.6},
  };
  for (const Case& tc : cases) {
    SynthEngine engine;
    Patch p;
    tc.edit(p);
    test::StartEngine(engine, p);
    EXPECT_NEAR(tc.read(DeriveControls(engine, 0.0)), tc.expected, 1e-9) << tc.what;
  }

  SynthEngine engine;
  Patch glide;
  // Just above the 0.001 that the table shows as off, so the two together pin the threshold
  // between them.
  glide.glide = 0.0011;
  test::StartEngine(engine, glide);
  EXPECT_LT(DeriveControls(engine, 0.0).glideCoef, 1.0);

  // Units outside 1..12 behave as the nearest unit.
  for (auto [given, used] : {std::pair{0, 1}, std::pair{13, 12}, std::pair{-5, 1}}) {
    Patch p;
    // The unit matters only through this amount. At 1 the cutoff tolerance moves the frequency by
    // up to a quarter of an octave, a factor of about 1.19 at most.
    p.uncalibrated = 1.0;
    p.unit = given;
    SynthEngine a;
    test::StartEngine(a, p);
    // Compared exactly, so rearranging the factors of the expected value could change its last bit
    // and fail the test.
    EXPECT_EQ(DeriveControls(a, 0.0).baseCutoffHz,
              30.0 * std::pow(600.0, p.cutoff) *
                  std::pow(2.0, 0.25 * 1.0 * ComputeUnitTolerances(used).cutoff))
        << given;
  }
}

TEST(EngineSetup, WarmUpClockRestartsOnlyWhenPowerComesBackOn) {
  SynthEngine engine;
  Patch p;
  p.warmUp = 1.0;
  test::StartEngine(engine, p);
  test::Render(engine, 4800);
  // 4800 samples at 48 kHz are 0.1 s.
  EXPECT_NEAR(engine.warmupClockSeconds, 0.1, 1e-12);

  p.powerOff = true;
  ApplyPatch(engine, p);
  // Switching off keeps the clock. Only the change from off to on sets it to zero, so a patch
  // applied with the power already on must not restart the warm-up.
  EXPECT_NEAR(engine.warmupClockSeconds, 0.1, 1e-12);
  p.powerOff = false;
  ApplyPatch(engine, p);
  EXPECT_EQ(engine.warmupClockSeconds, 0.0);
}

TEST(EngineSetup, ModeChangeReleasesVoicesOtherFieldsDoNot) {
  struct Case {
    const char* what;
    void (*edit)(Patch&);
    bool releases;
  };
  const Case cases[] = {
      {"poly mode", [](Patch& p) { p.polyMode = kPanel; }, true},
      {"voices", [](Patch& p) { p.voices = kTwoVoice; }, true},
      {"cutoff", [](Patch& p) { p.cutoff = 0.1; }, false},
      {"key priority", [](Patch& p) { p.keyPriority = kLastKey; }, false},
  };
  for (const Case& tc : cases) {
    SynthEngine engine;
    Patch p;
    // Poly mode from the start, so the two keys sound on voices 0 and 1 and both can be seen to
    // release.
    p.polyMode = kPoly;
    test::StartEngine(engine, p);
    NoteOn(engine, 60, 100);
    NoteOn(engine, 64, 100);
    // About 42 ms, well past the default 2 ms attack, so an attack stage seen later can only come
    // from a restart.
    test::Render(engine, 2000);
    tc.edit(p);
    ApplyPatch(engine, p);
    const bool released = engine.voices[0].ampEnv.stage == kStageRelease &&
                          engine.voices[1].ampEnv.stage == kStageRelease;
    // In panel mode voice 0 does not stay released: the keys are still down, so it starts again
    // while voice 1 fades. Cases that remain in poly mode go to the other branch, which also
    // checks that harmless edits release nothing.
    if (tc.releases && !IsPolyMode(p)) {
      // Panel mode rebuilds voice 0 from the keys still held.
      EXPECT_TRUE(engine.voices[0].gate) << tc.what;
      EXPECT_EQ(engine.voices[0].ampEnv.stage, kStageAttack) << tc.what;
      EXPECT_EQ(engine.voices[1].ampEnv.stage, kStageRelease) << tc.what;
      EXPECT_FALSE(engine.voices[1].gate) << tc.what;
    } else {
      EXPECT_EQ(released, tc.releases) << tc.what;
    }
  }
}

TEST(EngineSetup, LoweringPolyVoicesFadesUpperSlotsAtNextRender) {
  SynthEngine engine;
  Patch p;
  p.polyMode = kPoly;
  p.polyVoices = 4;
  p.vcaRelease = 1.0;  // 10 s: the fast fade must come from the slot release, not the patch
  test::StartEngine(engine, p);
  // Four keys fill all four slots, so lowering the count to 2 leaves voices 2 and 3 sounding
  // outside the range in use.
  for (int key : {60, 62, 64, 65}) NoteOn(engine, key, 100);
  test::Render(engine, 2000);
  p.polyVoices = 2;
  ApplyPatch(engine, p);
  EXPECT_TRUE(engine.voices[3].gate);  // nothing happens until the next render

  // 4800 samples. With the patch's own 10 s release the voices would still be far from idle by
  // then.
  const int32_t fadeSamples = 48000 / 10;  // 20 ms release reaches idle well within 100 ms
  test::Render(engine, fadeSamples);
  EXPECT_TRUE(engine.voices[0].gate);
  EXPECT_TRUE(engine.voices[1].gate);
  EXPECT_EQ(engine.voices[2].ampEnv.stage, kStageIdle);
  EXPECT_EQ(engine.voices[3].ampEnv.stage, kStageIdle);
  // A key of -1 marks the slot as free again.
  EXPECT_EQ(engine.voices[3].key, -1);
  EXPECT_EQ(CountSoundingVoices(engine), 2);
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

// After about 24.9 hours at 48 kHz the host-sample counter wraps; drift keeps its 1024 spacing.
TEST(EngineSetup, SampleCounterWrapsKeepingTheDriftSpacing) {
  // The second value is three short of 2^32, so its next multiple of 1024 is the wrapped 0.
  for (uint32_t start : {1021u, 4294967293u}) {
    SynthEngine engine;
    test::StartEngine(engine, Patch{});
    NoteOn(engine, 60, 100);
    engine.sampleCounter = start;  // three samples before a multiple of 1024
    const double target = engine.voices[0].driftTarget1;
    // Renders counter values 1021 to 1023 for the first start: no multiple of 1024, so no new
    // target. The next single sample falls on 1024 and must draw one.
    test::Render(engine, 3);
    EXPECT_EQ(engine.voices[0].driftTarget1, target) << start;
    test::Render(engine, 1);
    EXPECT_NE(engine.voices[0].driftTarget1, target) << start;
    // Unsigned addition wraps the same way as the counter: 4294967293 + 4 gives 1.
    EXPECT_EQ(engine.sampleCounter, start + 4u) << start;
  }
}

// Slots not in use must keep the 0 they start with, while those in use get two separate draws, one
// for each target.
TEST(EngineSetup, DriftTargetsAreDrawnForTheSlotsInUse) {
  SynthEngine engine;
  Patch p;
  p.polyMode = kPoly;
  p.polyVoices = 3;
  test::StartEngine(engine, p);
  test::Render(engine, 1);  // sample counter 0: every slot in use draws two targets
  for (int s = 0; s < kVoiceCount; ++s) {
    const SynthVoice& v = engine.voices[s];
    if (s < 3) {
      EXPECT_NE(v.driftTarget1, 0.0) << s;
      EXPECT_NE(v.driftTarget1, v.driftTarget2) << s;
    } else {
      EXPECT_EQ(v.driftTarget1, 0.0) << s;
    }
  }
}

// Ages count up with the rendered samples. Ten more would overflow both voices, which for a signed
// integer is undefined behaviour, so the age has to stop at the maximum.
TEST(EngineSetup, VoiceAgeSaturatesAndStealingStillPicksTheOldest) {
  SynthEngine engine;
  Patch p;
  p.polyMode = kPoly;
  p.polyVoices = 2;
  test::StartEngine(engine, p);
  NoteOn(engine, 60, 100);
  NoteOn(engine, 64, 100);
  engine.voices[0].age = std::numeric_limits<int32_t>::max() - 1;
  engine.voices[1].age = std::numeric_limits<int32_t>::max() - 3;
  test::Render(engine, 10);
  EXPECT_EQ(engine.voices[0].age, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(engine.voices[1].age, std::numeric_limits<int32_t>::max());
  // Both slots are taken, so this key must steal one. Voice 0 was the older, but at the limit that
  // difference is lost and the tie goes to the lower slot.
  NoteOn(engine, 67, 100);  // equal ages: the lower slot
  EXPECT_EQ(engine.voices[0].key, 67);
  EXPECT_EQ(engine.voices[1].key, 64);
}

TEST(Denormals, GuardFlushesInsideAndRestoresOnLeaving) {
  // Volatile keeps the compiler from working out the products in advance, which would bypass the
  // processor mode being tested.
  volatile double tiny = 1e-310;  // a denormal
  volatile double half = 0.5;
  // Checks that denormals are on to begin with; if they were already flushed, the last check could
  // not show that the guard restores anything.
  ASSERT_NE(tiny * half, 0.0);
  {
    ScopedDenormalsOff guard;
    EXPECT_EQ(tiny * half, 0.0);
    // Both factors are normal numbers, 1e-300 and 5e-11, and only their product of 5e-311 is
    // denormal. The line above has a denormal input instead.
    EXPECT_EQ(1e-300 * (half * 1e-10), 0.0);  // a result below the normal range flushes too
  }
  EXPECT_NE(tiny * half, 0.0);
}

}  // namespace
}  // namespace ostrel
