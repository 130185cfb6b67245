// Oversampling, half-band decimation and the output stage: kernel, factor, DC, clip, feedback.
#include "engine/oversampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/render.h"
#include "engine/synth_engine.h"
#include "engine/voice_lanes.h"
#include "tests/engine/engine_test_support.h"
#include "tests/reference_engine/reference_engine.h"

namespace ostrel {
namespace {

// With 47 taps the centre is index 23 and the mirror of i is 46 - i. The loop checks three
// properties: mirror symmetry, zeros at even distances from the centre, and a centre tap larger
// than the rest.
TEST(Halfband, KernelIsSymmetricUnityGainWithZeroTaps) {
  std::array<double, kHalfbandTaps> taps{};
  DesignHalfbandKernel(taps);
  double sum = 0.0;
  for (int i = 0; i < kHalfbandTaps; ++i) {
    sum += taps[i];
    EXPECT_NEAR(taps[i], taps[46 - i], 1e-15) << i;
    // The distance from the centre decides the case: i = 21 gives d = -2, a tap that must be zero,
    // and i = 22 gives d = -1, one that must not be. The centre itself, d = 0, is even too, so it
    // is excluded by hand and checked as a nonzero tap.
    const int d = i - 23;
    if (d != 0 && d % 2 == 0) {
      EXPECT_NEAR(taps[i], 0.0, 1e-15) << i;
    } else {
      EXPECT_GT(std::abs(taps[i]), 1e-6) << i;
    }
    if (i != 23) {
      EXPECT_LT(std::abs(taps[i]), taps[23]);
    }
  }
  EXPECT_NEAR(sum, 1.0, 1e-15);
  // The sum is 1, so a centre tap near one half leaves the other half of the gain at zero
  // frequency to the taps around it.
  EXPECT_NEAR(taps[23], 0.5, 1e-3);
}

TEST(Halfband, BesselI0KnownValues) {
  EXPECT_EQ(BesselI0(0.0), 1.0);
  EXPECT_NEAR(BesselI0(1.0), 1.2660658777520082, 1e-15);
  // Dividing by the expected value makes the tolerance relative. An absolute 1e-13 would be about
  // two steps of a double at this size.
  EXPECT_NEAR(BesselI0(8.0) / 427.56411572180474, 1.0, 1e-13);
}

// Gain of one decimator for a sine at `cycles` per input sample.
double DecimatorGain(double cycles) {
  HalfbandDecimator dec;
  DesignHalfbandKernel(dec.taps);
  double sum = 0.0;
  // The first 100 outputs consume 200 inputs, far more than the 47 taps, so the zeros the ring
  // starts with no longer affect the measured part. The 4000 counted outputs hold whole cycles at
  // the frequencies used below: 0.05 per input is 0.1 per output, or 400 cycles.
  const int settle = 100, count = 4000;
  for (int i = 0; i < settle + count; ++i) {
    const double a = std::sin(2.0 * std::numbers::pi * cycles * (2 * i));
    const double b = std::sin(2.0 * std::numbers::pi * cycles * (2 * i + 1));
    const double y = DecimateTwoToOne(dec, a, b);
    if (i >= settle) sum += y * y;
  }
  return std::sqrt(2.0 * sum / count);  // RMS over that of a unit sine
}

TEST(Halfband, DecimatorPassesTheLowBandAndRejectsTheImages) {
  EXPECT_NEAR(DecimatorGain(0.05), 1.0, 1e-3);
  EXPECT_NEAR(DecimatorGain(0.15), 1.0, 1e-3);
  // The output runs at half the input rate, so anything above 0.25 cycles per input sample folds
  // down. A sine at 0.40 would come out at 0.2 cycles per output sample if the filter let it
  // through.
  EXPECT_LT(DecimatorGain(0.40), 1e-3);
  EXPECT_LT(DecimatorGain(0.45), 1e-3);
}

// One decimator against the filter written on the whole input stream s (zeros before it):
// output k is taps[2n] x s[2k + 1 - 2n] summed for n = 0..23, then taps[23] x s[2k - 22],
// bit for bit, across many slides of the ring.
TEST(Halfband, DecimatorIsTheFilterOnTheWholeStream) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  HalfbandDecimator dec;
  DesignHalfbandKernel(dec.taps);
  std::vector<double> s(2 * 1000);
  for (double& v : s) v = uniform(random);
  // Reads before the start give zero, as the fresh ring does. For k = 0 just s[1] x taps[0]
  // remains, and the centre tap first meets s[0] at k = 11.
  const auto at = [&](int64_t i) { return i < 0 ? 0.0 : s[static_cast<size_t>(i)]; };
  for (int64_t k = 0; k < 1000; ++k) {
    double expected = 0.0;
    // The comparison is exact, so the order of the additions is part of what is tested: the even
    // taps from the newest sample back, then the centre tap last. Another order could round
    // differently.
    for (int n = 0; n <= 23; ++n) expected += dec.taps[2 * n] * at(2 * k + 1 - 2 * n);
    expected += dec.taps[23] * at(2 * k - 22);
    ASSERT_EQ(DecimateTwoToOne(dec, s[2 * k], s[2 * k + 1]), expected) << k;
  }
}

// The decimation of pending frames against DecimateTwoToOne pair by pair (the reference's end
// of a host sample): random frames, now and then all -0 or +0, decimated in chunks of uneven
// sizes for long enough that every ring slides many times. Each output sample and the rings
// must come out bit for bit the same, on the widest instruction set and on the baseline.
TEST(Halfband, PendingFramesDecimateAsThePairByPairForm) {
  ScopedDenormalsOff denormals;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  // The sizes mix single frames, short runs and full chunks, so that chunk borders fall at
  // changing places in the rings. No size may exceed kDecimationChunk, which is the length of the
  // local output arrays below.
  constexpr int32_t kChunks[] = {1, kDecimationChunk, 3, 17, kDecimationChunk, 2, 29};
  for (const LaneTarget target : {LaneTarget::kWidest, LaneTarget::kBaseline}) {
    SetLaneTarget(target);
    for (const bool highQuality : {false, true}) {
      SCOPED_TRACE(std::string(LaneTargetName()) + (highQuality ? " 8x" : " 4x"));
      SynthEngine straight;
      test::StartEngine(straight, Patch{}, 48000.0, highQuality);
      straight.outputGain = 1.0;
      // The copy is taken after the gain is set, so both engines start from identical rings,
      // indices and output state.
      SynthEngine pendingEngine = straight;
      PendingFrames pending;
      std::vector<double> expected;
      std::vector<double> got;
      const auto decimate = [&] {
        // The count is read before the call, because the call uses up the pending frames and the
        // loop below still needs their number.
        const int32_t count = pending.count;
        double l[kDecimationChunk];
        double r[kDecimationChunk];
        DecimatePendingFrames(pendingEngine, pending, l, r);
        for (int32_t k = 0; k < count; ++k) {
          got.push_back(OutputLevelSample(l[k], pendingEngine.outputGain));
          got.push_back(OutputLevelSample(r[k], pendingEngine.outputGain));
        }
      };
      int32_t chunk = 0;
      for (int32_t i = 0; i < 3000; ++i) {
        const int kind = i % 23;
        for (double& v : straight.frame) {
          // Out of 23 frames one is all -0 and the next all +0. The two zeros compare equal as
          // numbers, but the byte comparison at the end tells them apart.
          v = kind == 5 ? -0.0 : kind == 6 ? 0.0 : uniform(random);
        }
        // The frame is copied before either engine finishes the sample, so both get the same input
        // whatever happens to the frame afterwards.
        pendingEngine.frame = straight.frame;
        double left;
        double right;
        reference::FinishHostSample(straight, left, right);
        expected.push_back(left);
        expected.push_back(right);
        TakeHostFrame(pendingEngine, pending);
        if (pending.count == kChunks[chunk % std::size(kChunks)]) {
          decimate();
          ++chunk;
        }
      }
      // The 3000 frames need not end on a chunk border, so what is still pending is decimated
      // here. Without this the two outputs could differ in length.
      decimate();
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0);
      EXPECT_EQ(pendingEngine.externalFeedback, straight.externalFeedback);
      for (int d = 0; d < kDecimatorCount; ++d) {
        EXPECT_EQ(pendingEngine.decimators[d].writeIndex, straight.decimators[d].writeIndex) << d;
        EXPECT_EQ(pendingEngine.decimators[d].ring, straight.decimators[d].ring) << d;
      }
    }
  }
  // The lane target belongs to the program and not to an engine, so it is put back for the tests
  // that run later.
  SetLaneTarget(LaneTarget::kWidest);
}

TEST(Oversampling, FactorByRateAndQuality) {
  struct Case {
    double rate;
    bool high;
    int factor;
  };
  // High quality gives 8 up to the 50000 Hz tried here and 4 from 88200 Hz, so 44100 x 8 and 88200
  // x 4 reach the same inner rate of 352800 Hz.
  for (const Case tc :
       {Case{44100, true, 8}, Case{48000, true, 8}, Case{50000, true, 8}, Case{88200, true, 4},
        Case{96000, true, 4}, Case{44100, false, 4}, Case{48000, false, 4}}) {
    SynthEngine engine;
    engine.highQuality = tc.high;
    Prepare(engine, tc.rate, 512);
    EXPECT_EQ(engine.oversamplingFactor, tc.factor) << tc.rate << " " << tc.high;
    EXPECT_TRUE(engine.oversamplingReady);
    const double osr = tc.factor * tc.rate;
    // The smoothing is a one-pole low-pass at 12 kHz whose coefficient follows the inner rate. At
    // 48000 Hz and factor 8 that rate is 384000 Hz and the coefficient about 0.178; with factor 4
    // it is about 0.325.
    EXPECT_DOUBLE_EQ(engine.sawSmoothingCoef,
                     1.0 - std::exp(-2.0 * std::numbers::pi * 12000.0 / osr));
  }
}

TEST(Oversampling, SwitchingClearsTheChainOnceSameChoiceChangesNothing) {
  SynthEngine engine;
  test::StartEngine(engine, Patch{}, 48000.0, false);
  NoteOn(engine, 60, 100);
  test::Render(engine, 1000);
  // This snapshot holds rings already filled by the note. An update with an unchanged choice must
  // leave them alone, or sound in progress would be cut.
  const SynthEngine before = engine;
  UpdateOversampling(engine);
  EXPECT_EQ(engine.decimators[2].ring, before.decimators[2].ring);
  EXPECT_EQ(engine.decimators[2].writeIndex, before.decimators[2].writeIndex);

  // Setting the flag does not change the factor by itself; UpdateOversampling applies it. Going
  // from 4 to 8 resets rings and write indices but keeps the taps.
  engine.highQuality = true;
  UpdateOversampling(engine);
  EXPECT_EQ(engine.oversamplingFactor, 8);
  for (const HalfbandDecimator& d : engine.decimators) {
    EXPECT_EQ(d.writeIndex, 0);
    for (double v : d.ring) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(d.taps, before.decimators[0].taps);
  }
  // Sound goes on after the switch.
  EXPECT_GT(test::Rms(test::Render(engine, 4800).left, 2400), 0.05);
}

// Drives the output stage directly with a constant in the oversampled frame.
TEST(OutputStage, DcInTheVoiceSumIsRemovedAndNotFedBack) {
  SynthEngine engine;
  test::StartEngine(engine, Patch{}, 48000.0, false);
  engine.outputGain = 1.0;
  double left = 0.0, right = 0.0;
  double early = 0.0;
  for (int i = 0; i < 48000; ++i) {
    // The frame has to be filled again on each pass, because finishing a host sample clears it.
    engine.frame.fill(0.3);
    FinishHostSample(engine, left, right);
    if (i == 200) early = left;
    // Half a second in, a first-order 10 Hz high-pass has let a step decay by exp(-31.4), about
    // 2e-14, so 1e-6 leaves plenty of room. At sample 200 the same filter still passes about 77
    // percent.
    if (i == 24000) {
      EXPECT_LT(std::abs(left), 1e-6);
      EXPECT_LT(std::abs(right), 1e-6);
      EXPECT_LT(std::abs(engine.externalFeedback), 1e-6);
    }
  }
  EXPECT_GT(early, 0.01);  // a step passes at first and then decays with the 10 Hz corner
  for (double v : engine.frame) EXPECT_EQ(v, 0.0);  // cleared for the next host sample
}

TEST(OutputStage, DcFromTheVoicesIsRemovedInTheRenderedOutput) {
  SynthEngine engine;
  Patch p;
  p.vco1Wave = kNarrowPulse;  // through full drive: a lopsided wave with a DC part
  p.vco2Wave = kNarrowPulse;
  p.filterDrive = 1.0;
  p.cutoff = 1.0;
  p.vcaSustain = 1.0;
  test::StartEngine(engine, p);
  NoteOn(engine, 40, 100);
  const test::Stereo out = test::Render(engine, 96000);
  // The first half is left out so that the attack and the settling of the DC filter do not count.
  // The limit is relative to the RMS level, so it does not depend on how loud the patch is.
  EXPECT_LT(std::abs(test::Mean(out.left, 48000)), 1e-3 * test::Rms(out.left, 48000));
}

TEST(OutputStage, SoftClipBendsAboveSevenTenthsAndNeverPassesOne) {
  struct Case {
    double amplitude;
    bool linear;
  };
  double linearGain = 0.0;
  // The linear cases must come first, since the first one sets the gain that the others are
  // compared with. At a gain of 0.8 the amplitude 0.5 peaks at 0.4, below the bend, while 2.0
  // would reach 1.6 and has to be held under 1.
  for (const Case tc : {Case{0.1, true}, Case{0.5, true}, Case{2.0, false}, Case{50.0, false}}) {
    SynthEngine engine;
    test::StartEngine(engine, Patch{}, 48000.0, false);
    engine.outputGain = 1.0;
    double peak = 0.0;
    for (int i = 0; i < 9600; ++i) {
      for (int j = 0; j < 4; ++j) {
        const double v =
            tc.amplitude * std::sin(2.0 * std::numbers::pi * 500.0 * (i * 4 + j) / (4 * 48000.0));
        engine.frame[j] = v;
        // The left channel's samples start at index 0 of the frame and the right channel's at
        // kMaxOversampling, even when the factor is 4 and part of each half goes unused.
        engine.frame[kMaxOversampling + j] = v;
      }
      double left, right;
      FinishHostSample(engine, left, right);
      EXPECT_LE(std::abs(left), 1.0);
      // The peak is taken from the second half, after the DC filter has settled. The limit of 1
      // applies from the first sample.
      if (i > 4800) peak = std::max(peak, std::abs(left));
    }
    const double gain = peak / tc.amplitude;
    if (tc.linear) {
      if (linearGain == 0.0) linearGain = gain;
      EXPECT_NEAR(gain, linearGain, 1e-3) << tc.amplitude;
    } else {
      EXPECT_LT(gain, 0.9 * linearGain) << tc.amplitude;
      EXPECT_GT(peak, 0.9) << tc.amplitude;
    }
  }
  EXPECT_NEAR(linearGain, 0.8, 0.01);
}

Patch HotPatch() {
  Patch p;
  p.polyMode = kPoly;
  p.polyVoices = 8;
  p.mixVco1 = p.mixVco2 = p.mixNoise = p.mixExt = 1.0;
  p.filterDrive = 1.0;
  p.resonance = 1.0;
  p.volume = 1.0;
  p.vcaSustain = 1.0;
  p.vco1Fm = 1.0;
  p.filterMode = kBandPass;
  return p;
}

TEST(OutputStage, OutputNeverAboveOneEvenFullyDriven) {
  for (int mode : {kLowPass, kBandPass}) {
    SynthEngine engine;
    Patch p = HotPatch();
    p.filterMode = mode;
    test::StartEngine(engine, p, 44100.0, true);
    for (int key : {24, 31, 36, 43, 48, 55, 60, 96}) NoteOn(engine, key, 127);
    const test::Stereo out = test::Render(engine, 44100);
    EXPECT_LE(test::PeakAbs(out.left), 1.0);
    EXPECT_LE(test::PeakAbs(out.right), 1.0);
    // The level must also get past the point where the clip begins to bend, otherwise a quiet
    // render would pass the upper limit without testing it.
    EXPECT_GT(test::PeakAbs(out.left), 0.7);
  }
}

TEST(OutputStage, OneChannelGetsTheMeanOfLeftAndRight) {
  SynthEngine stereo;
  Patch p;
  p.polyMode = kPoly;
  p.stereoSpread = 1.0;
  test::StartEngine(stereo, p);
  NoteOn(stereo, 48, 100);  // slot 0, panned left
  test::Render(stereo, 1000);
  // The copy carries the notes and the complete state, so the stereo and the mono render play the
  // same 2000 samples and can be compared exactly.
  SynthEngine mono = stereo;
  std::vector<double> l(2000), r(2000), m(2000);
  double* two[2] = {l.data(), r.data()};
  double* one[1] = {m.data()};
  RenderBlock(stereo, two, 2, 2000);
  RenderBlock(mono, one, 1, 2000);
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(m[i], 0.5 * (l[i] + r[i])) << i;
  // Left must be clearly louder than right. If the channels were equal, their mean would be equal
  // to either one and the check above would prove little.
  EXPECT_GT(test::Rms(l) - test::Rms(r), 0.01);

  // No channel at all: the engine still runs on, exactly as if it had been heard.
  SynthEngine silent = stereo;
  RenderBlock(stereo, two, 2, 500);
  // With no channels the pointer may be null, but the state still has to advance by 500 samples.
  // The 100 samples rendered next show whether it did.
  RenderBlock(silent, nullptr, 0, 500);
  RenderBlock(stereo, two, 2, 100);
  RenderBlock(silent, one, 1, 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(m[i], 0.5 * (l[i] + r[i])) << i;
}

TEST(OutputStage, ExternalFeedbackRunsWhilePoweredOff) {
  SynthEngine engine;
  Patch p;
  p.mixExt = 1.0;
  p.powerOff = true;
  test::StartEngine(engine, p);
  NoteOn(engine, 60, 100);
  const test::Stereo out = test::Render(engine, 4800);
  EXPECT_EQ(test::PeakAbs(out.left), 0.0);
  // The output is exactly zero while the feedback is not, so the feedback must be taken from a
  // point ahead of the power switch.
  EXPECT_GT(std::abs(engine.externalFeedback), 1e-4);

  // The feedback changes the voice: compare with the same engine fed nothing.
  SynthEngine plain;
  p.mixExt = 0.0;
  test::StartEngine(plain, p);
  NoteOn(plain, 60, 100);
  test::Render(plain, 4800);
  // Both outputs are muted, so the difference is looked for in the filter state of the first
  // voice. The two patches differ in mixExt alone.
  EXPECT_NE(plain.voices[0].filterLow, engine.voices[0].filterLow);
}

}  // namespace
}  // namespace ostrel
