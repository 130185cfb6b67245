// Sound sources: oscillator pitch law, band-limited waves and the modulator, measured in the
// output.
#include "engine/sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/key_assign.h"
#include "engine/synth_engine.h"
#include "tests/engine/engine_test_support.h"

namespace ostrel {
namespace {

TEST(Sources, OscillatorFrequencyAtNote60) {
  EXPECT_NEAR(NoteToOscillatorHz(60.0), 1.0 / (1.0 / (261.6256 + 0.25) + 0.000003), 1e-4);
  // The 3 us extra period flattens the top: note 108 sits well below 4186 Hz + 0.25.
  EXPECT_LT(NoteToOscillatorHz(108.0), 4186.0 - 40.0);
}

TEST(Sources, HeldNotePitchFromZeroCrossings) {
  struct Case {
    int key;
    int range;
    double tune;
    double bend;
    double expectedNote;
    int wave;
  };
  const Case cases[] = {
      {60, 2, 0.0, 0.0, 60.0, 0},                               // 8'
      {69, 2, 0.0, 0.0, 69.0, 0},  {57, 3, 0.0, 0.0, 69.0, 0},  // 4' is an octave up
      {72, 0, 0.0, 0.0, 48.0, 0},                               // 32' is two octaves down
      {60, 2, 1.0, 0.0, 62.0, 0},                               // tune +2 semitones
      {60, 2, 0.0, -1.0, 58.0, 0},                              // bend range 2, full down
      {45, 2, 0.0, 0.0, 45.0, 2},                               // square
  };
  for (const Case& tc : cases) {
    SynthEngine engine;
    Patch p = test::SteadyPatch();
    p.vco1Range = tc.range;
    p.vco1Wave = tc.wave;
    p.tune = tc.tune;
    test::StartEngine(engine, p);
    SetPitchBend(engine, tc.bend);
    NoteOn(engine, tc.key, 100);
    const test::Stereo out = test::Render(engine, 96000);
    const double expected = NoteToOscillatorHz(tc.expectedNote);
    EXPECT_NEAR(test::ZeroCrossingHz(out.left, 48000.0, 24000), expected, expected * 2e-4)
        << "key " << tc.key << " range " << tc.range;
  }
}

TEST(Sources, VcoTwoPitchFollowsRangeAndDetune) {
  struct Case {
    int range;
    double detune;
    double expectedNote;
  };
  for (const Case tc : {Case{2, 0.5, 62.0}, Case{1, -1.0, 44.0}, Case{4, 0.0, 84.0}}) {
    SynthEngine engine;
    Patch p = test::SteadyPatch();
    p.mixVco1 = 0.0;
    p.mixVco2 = 1.0;
    p.vco2Wave = kTriangle;
    p.vco2Range = tc.range;
    p.vco2Detune = tc.detune;
    test::StartEngine(engine, p);
    NoteOn(engine, 60, 100);
    const test::Stereo out = test::Render(engine, 96000);
    const double expected = NoteToOscillatorHz(tc.expectedNote);
    EXPECT_NEAR(test::ZeroCrossingHz(out.left, 48000.0, 24000), expected, expected * 2e-4)
        << tc.range << " " << tc.detune;
  }
}

// An uncalibrated unit is out of tune by its tolerances (scale error away from note 60 and a
// fixed offset, different on each oscillator); a cold unit plays VCO I flat and VCO II sharp.
TEST(Sources, UncalibratedAndColdUnitsDetuneEachOscillatorByItsOwnAmount) {
  const UnitTolerances t = ComputeUnitTolerances(1);
  // Warm-up fades with a 90 s constant; the measured window is centred near 1.25 s.
  const double w = std::exp(-1.25 / 90.0);
  struct Case {
    const char* what;
    int vco;
    int key;
    double uncalibrated;
    double warmUp;
    double expectedNote;
  };
  const Case cases[] = {
      {"VCO I offset", 1, 60, 1.0, 0.0, 60.0 + t.vco1Offset * 0.06},
      {"VCO I scale", 1, 84, 1.0, 0.0,
       84.0 + 24.0 * t.vco1Scale * 0.08 / 12.0 + t.vco1Offset * 0.06},
      {"VCO I half depth", 1, 84, 0.5, 0.0,
       84.0 + 0.5 * (24.0 * t.vco1Scale * 0.08 / 12.0 + t.vco1Offset * 0.06)},
      {"VCO II offset", 2, 60, 1.0, 0.0, 60.0 + t.vco2Offset * 0.14},
      {"VCO II scale", 2, 36, 1.0, 0.0,
       36.0 - 24.0 * t.vco2Scale * 0.08 / 12.0 + t.vco2Offset * 0.14},
      {"VCO I cold", 1, 60, 0.0, 1.0, 60.0 - 0.35 * w},
      {"VCO II cold", 2, 60, 0.0, 1.0, 60.0 + 0.2 * w},
  };
  for (const Case& tc : cases) {
    SynthEngine engine;
    Patch p = test::SteadyPatch();
    if (tc.vco == 2) {
      p.mixVco1 = 0.0;
      p.mixVco2 = 1.0;
      p.vco2Wave = kTriangle;
    }
    p.uncalibrated = tc.uncalibrated;
    p.warmUp = tc.warmUp;
    test::StartEngine(engine, p);
    NoteOn(engine, tc.key, 100);
    const test::Stereo out = test::Render(engine, 96000);
    const double expected = NoteToOscillatorHz(tc.expectedNote);
    EXPECT_NEAR(test::ZeroCrossingHz(out.left, 48000.0, 24000), expected, expected * 1e-4)
        << tc.what;
  }
}

// The wheel adds the modulator to both pitches, scaled by "Wheel > Vibrato".
TEST(Sources, WheelVibratoFollowsTheModulator) {
  struct Case {
    double wheel;
    double amount;
    double raisedBy;  // semitones while the square is up
  };
  for (const Case tc : {Case{1.0, 1.0, 1.0}, Case{1.0, 0.5, 0.5}, Case{0.5, 1.0, 0.5},
                        Case{0.0, 1.0, 0.0}, Case{1.0, 0.0, 0.0}}) {
    SynthEngine engine;
    Patch p = test::SteadyPatch();
    p.lfoShape = kLfoSquareUp;  // 0..1
    p.lfoRate = 0.0;            // 0.7 Hz
    p.wheelToVibrato = tc.amount;
    test::StartEngine(engine, p);
    SetModWheel(engine, tc.wheel);
    NoteOn(engine, 48, 100);
    const test::Stereo out = test::Render(engine, 66000);
    const double up = test::ZeroCrossingHz(
        std::vector<double>(out.left.begin() + 4800, out.left.begin() + 30000), 48000.0);
    const double down = test::ZeroCrossingHz(
        std::vector<double>(out.left.begin() + 40000, out.left.begin() + 66000), 48000.0);
    const double expectedUp = NoteToOscillatorHz(48.0 + tc.raisedBy);
    EXPECT_NEAR(up, expectedUp, expectedUp * 2e-4) << tc.wheel << " " << tc.amount;
    EXPECT_NEAR(down, NoteToOscillatorHz(48.0), NoteToOscillatorHz(48.0) * 2e-4)
        << tc.wheel << " " << tc.amount;
  }
}

// VCO II bends VCO I exponentially: a slow square on VCO II (its two levels 1.1 and -0.9 times
// the square's gain 0.816) shifts VCO I up and down by those levels times the FM depth in octaves.
TEST(Sources, FmFromASlowSquareMovesVcoOneBetweenTwoPitches) {
  for (const double fm : {0.3, 0.2, 0.0}) {
    SynthEngine engine;
    Patch p = test::SteadyPatch();
    p.vco1Range = k2ft;   // VCO I at key + 24
    p.vco2Range = k32ft;  // VCO II at key - 28: about 6.9 Hz
    p.vco2Detune = -1.0;
    p.vco2Wave = kSquare;  // width 0.45
    p.vco1Fm = fm;         // depth 2.5 x fm^2 octaves
    test::StartEngine(engine, p);
    NoteOn(engine, 24, 100);
    const test::Stereo out = test::Render(engine, 96000);

    // The frequency of every VCO I cycle from its upward zero crossings.
    std::vector<double> cycles;
    double last = -1.0;
    for (size_t i = 24001; i < out.left.size(); ++i) {
      if (out.left[i - 1] < 0.0 && out.left[i] >= 0.0) {
        const double t =
            static_cast<double>(i - 1) + out.left[i - 1] / (out.left[i - 1] - out.left[i]);
        if (last >= 0.0) cycles.push_back(48000.0 / (t - last));
        last = t;
      }
    }
    std::sort(cycles.begin(), cycles.end());
    const double low = cycles[cycles.size() / 10];
    const double high = cycles[cycles.size() * 9 / 10];
    const double depth = 2.5 * fm * fm;
    const double base = NoteToOscillatorHz(48.0);
    EXPECT_NEAR(high, base * std::pow(2.0, 1.1 * 0.816 * depth), base * 2e-3) << fm;
    EXPECT_NEAR(low, base * std::pow(2.0, -0.9 * 0.816 * depth), base * 2e-3) << fm;
  }
}

TEST(Sources, PitchIsTheSameAtOtherRatesAndFactors) {
  for (auto [rate, high] :
       {std::pair{44100.0, true}, std::pair{96000.0, false}, std::pair{48000.0, true}}) {
    SynthEngine engine;
    test::StartEngine(engine, test::SteadyPatch(), rate, high);
    NoteOn(engine, 64, 100);
    const test::Stereo out = test::Render(engine, static_cast<int32_t>(rate * 2));
    const double expected = NoteToOscillatorHz(64.0);
    EXPECT_NEAR(test::ZeroCrossingHz(out.left, rate, static_cast<size_t>(rate / 2)), expected,
                expected * 2e-4)
        << rate;
  }
}

TEST(Sources, BlepOscillatorWavesAreBoundedZeroMeanAndClampIncrement) {
  for (int wave = kTriangle - 1; wave <= kNarrowPulse + 1; ++wave) {
    BlepOscillator osc;
    double sum = 0.0;
    double peak = 0.0;
    const int n = 100000;  // 100 whole cycles
    for (int i = 0; i < n; ++i) {
      const double v = TickBlepOscillator(osc, wave, 0.001, 0.5, 0.3);
      sum += v;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LT(std::abs(sum / n), 0.02) << wave;
    EXPECT_GT(peak, 0.5) << wave;
    EXPECT_LT(peak, 2.5) << wave;
  }
  // Out-of-range waves sound as the nearest one.
  BlepOscillator a, b;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(TickBlepOscillator(a, 9, 0.01, 0.5, 0.3),
              TickBlepOscillator(b, kNarrowPulse, 0.01, 0.5, 0.3));
  }
  // Increments are held to 1e-7..0.45 cycles per sample.
  for (auto [given, used] :
       {std::pair{0.0, 0.0000001}, std::pair{-1.0, 0.0000001}, std::pair{0.9, 0.45}}) {
    BlepOscillator osc;
    osc.phase = 0.25;
    TickBlepOscillator(osc, kSaw, given, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(osc.phase, 0.25 + used) << given;
  }
}

TEST(Sources, SquareUpModulationOnlyRaisesPitch) {
  SynthEngine engine;
  Patch p = test::SteadyPatch();
  p.lfoShape = kLfoSquareUp;
  p.lfoRate = 0.0;  // 0.7 Hz: each half cycle lasts about 0.71 s
  p.vco1Mod = 1.0;  // 0 to +24 semitones
  test::StartEngine(engine, p);
  NoteOn(engine, 48, 100);
  const test::Stereo out = test::Render(engine, 96000);
  // First half cycle: up two octaves; second half: back to the key.
  const double up = test::ZeroCrossingHz(
      std::vector<double>(out.left.begin() + 4800, out.left.begin() + 30000), 48000.0);
  const double down = test::ZeroCrossingHz(
      std::vector<double>(out.left.begin() + 40000, out.left.begin() + 66000), 48000.0);
  EXPECT_NEAR(up, NoteToOscillatorHz(72.0), NoteToOscillatorHz(72.0) * 1e-3);
  EXPECT_NEAR(down, NoteToOscillatorHz(48.0), NoteToOscillatorHz(48.0) * 1e-3);
}

TEST(Sources, ModulatorShapes) {
  // Sample and hold: one new value per cycle, approached with 0.15 smoothing per sample.
  SynthEngine engine;
  Patch p;
  p.lfoShape = kLfoSampleHold;
  engine.patch = p;
  const double step = 0.01;  // 100 samples a cycle
  double previous = 0.0;
  int changes = 0;
  for (int i = 0; i < 1000; ++i) {
    const double held = engine.sampleHoldValue;
    const double m = TickModulator(engine, step);
    if (engine.sampleHoldValue != held) ++changes;
    EXPECT_DOUBLE_EQ(m, previous + (engine.sampleHoldValue - previous) * 0.15);
    previous = m;
  }
  EXPECT_GE(changes, 9);
  EXPECT_LE(changes, 10);

  // Triangle spans -1..1; noise stays within +-2.2.
  for (auto [shape, lo, hi] :
       {std::tuple{0, -1.0, 1.0}, std::tuple{2, -2.2, 2.2}, std::tuple{1, 0.0, 1.0}}) {
    SynthEngine e;
    e.patch.lfoShape = shape;
    double minimum = 10.0, maximum = -10.0;
    for (int i = 0; i < 2000; ++i) {
      const double m = TickModulator(e, 0.003);
      minimum = std::min(minimum, m);
      maximum = std::max(maximum, m);
    }
    EXPECT_GE(minimum, lo) << shape;
    EXPECT_LE(maximum, hi) << shape;
    EXPECT_GT(maximum - minimum, 0.5 * (hi - lo) * (shape == 2 ? 0.2 : 1.0)) << shape;
  }
}

TEST(Sources, NoiseFloorRemainsWithNoiseMixedOut) {
  SynthEngine engine;
  Patch p;
  p.mixVco1 = 0.0;
  p.mixVco2 = 0.0;
  p.resonance = 0.0;
  p.cutoff = 1.0;
  p.vcaSustain = 1.0;
  test::StartEngine(engine, p);
  NoteOn(engine, 60, 100);
  const test::Stereo held = test::Render(engine, 48000);
  const double floorRms = test::Rms(held.left, 4800);
  EXPECT_GT(floorRms, 1e-6);
  EXPECT_LT(floorRms, 1e-3);
  NoteOff(engine, 60);
  const test::Stereo after = test::Render(engine, 48000);
  EXPECT_LT(test::PeakAbs(std::vector<double>(after.left.begin() + 24000, after.left.end())), 1e-9);
}

}  // namespace
}  // namespace ostrel
