// Rendering does not depend on how a passage is split into stretches, and is repeatable.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/key_assign.h"
#include "engine/render.h"
#include "engine/synth_engine.h"
#include "tests/engine/engine_test_support.h"

namespace ostrel {
namespace {

// Positions count from the start of the passage and must not decrease along the list. Events at
// the same position are applied in list order, as with the two notes at 0.
struct Event {
  int32_t at;  // sample position in the passage
  std::function<void(SynthEngine&)> apply;
};

Patch BusyPatch() {
  Patch p;
  p.polyMode = kPoly;
  p.polyVoices = 3;  // four keys below force a steal
  p.glide = 0.3;
  p.lfoShape = kLfoSampleHold;  // draws from the shared sequence
  p.lfoRate = 0.9;
  p.vco1Mod = 0.2;
  p.vcfMod = 0.4;
  p.vcaMod = 0.3;
  p.mixNoise = 0.4;
  p.mixExt = 0.5;
  p.vco1Fm = 0.3;
  p.vco2Wave = kPulse;
  p.drift = 1.0;
  p.driftRange = kWideDrift;
  p.uncalibrated = 0.7;
  p.unit = 5;
  p.stereoSpread = 0.6;
  p.vcfEnvMode = kPeriodic;
  p.vcfSustain = 0.0;
  p.resonance = 0.8;
  p.warmUp = 0.0;
  return p;
}

std::vector<Event> Passage() {
  // Changes the patch in the middle of the passage, lowering the voice limit from 3 to 2 while
  // notes sound. The event captures it by copy, since this local is gone when the event runs.
  Patch darker = BusyPatch();
  darker.cutoff = 0.3;
  darker.polyVoices = 2;
  return {
      {0, [](SynthEngine& e) { NoteOn(e, 48, 100); }},
      {0, [](SynthEngine& e) { NoteOn(e, 55, 90); }},
      {700, [](SynthEngine& e) { SetModWheel(e, 0.8); }},
      {1500, [](SynthEngine& e) { NoteOn(e, 60, 70); }},
      {2222, [](SynthEngine& e) { SetSustainPedal(e, true); }},
      {3000, [](SynthEngine& e) { NoteOn(e, 67, 127); }},
      {3001, [](SynthEngine& e) { NoteOff(e, 48); }},
      {5000, [](SynthEngine& e) { SetPitchBend(e, -0.4); }},
      {6100, [darker](SynthEngine& e) { ApplyPatch(e, darker); }},
      {7000, [](SynthEngine& e) { SetSustainPedal(e, false); }},
      {9000, [](SynthEngine& e) { NoteOff(e, 55); }},
      {11000, [](SynthEngine& e) { AllNotesOff(e); }},
  };
}

// The last event releases the notes at 11000, so 3000 samples of tail follow it.
constexpr int32_t kLength = 14000;

// Renders the passage; `split` chooses each stretch's length given what remains before the
// next event.
test::Stereo RenderPassage(const std::function<int32_t(int32_t)>& split) {
  ScopedDenormalsOff denormals;
  SynthEngine engine;
  test::StartEngine(engine, BusyPatch());
  const std::vector<Event> events = Passage();
  test::Stereo out;
  out.left.assign(kLength, 0.0);
  out.right.assign(kLength, 0.0);
  size_t next = 0;
  for (int32_t pos = 0; pos < kLength;) {
    while (next < events.size() && events[next].at <= pos) events[next++].apply(engine);
    const int32_t limit = next < events.size() ? events[next].at : kLength;
    // The chosen length is cut at the next event, so a split function may return too much. It may
    // also return 0, but not forever, because the loop ends only when pos advances.
    const int32_t count = std::min(split(limit - pos), limit - pos);
    double* channels[2] = {out.left.data() + pos, out.right.data() + pos};
    // A finer split applies the unchanged patch more often. The results can agree only if applying
    // it again has no effect on the sound.
    ApplyPatch(engine, engine.patch);
    RenderBlock(engine, channels, 2, count);
    pos += count;
  }
  return out;
}

TEST(RenderInvariance, OneCallAndRandomShortStretchesGiveIdenticalSamples) {
  // Returning what remains gives one call per gap between events, for example 700 samples, then
  // 800. The pieces are at most 37 samples long.
  const test::Stereo whole = RenderPassage([](int32_t remaining) { return remaining; });
  std::mt19937 random(1234);
  std::uniform_int_distribution<int32_t> length(1, 37);
  const test::Stereo pieces = RenderPassage([&](int32_t) { return length(random); });

  // Guards against a silent passage, for which the comparison would hold without showing anything.
  ASSERT_GT(test::Rms(whole.left), 0.01);
  ASSERT_GT(test::Rms(whole.left, 11000, 11500), 0.0);  // the release tail is rendered too
  for (int32_t i = 0; i < kLength; ++i) {
    ASSERT_EQ(std::memcmp(&whole.left[i], &pieces.left[i], sizeof(double)), 0) << "left " << i;
    ASSERT_EQ(std::memcmp(&whole.right[i], &pieces.right[i], sizeof(double)), 0) << "right " << i;
  }
}

TEST(RenderInvariance, ZeroLengthStretchesChangeNothing) {
  const test::Stereo plain = RenderPassage([](int32_t remaining) { return remaining; });
  int calls = 0;
  // Every other call renders nothing (count 0), the rest at most 64 samples.
  const test::Stereo padded = RenderPassage(
      [&](int32_t remaining) { return ++calls % 2 == 0 ? 0 : std::min(remaining, 64); });
  for (int32_t i = 0; i < kLength; ++i) ASSERT_EQ(plain.left[i], padded.left[i]) << i;
}

TEST(RenderInvariance, NegativeLengthRendersNothing) {
  SynthEngine engine;
  Patch p;
  p.warmUp = 1.0;  // the warm-up clock shapes the pitch, so any change to it would be heard
  test::StartEngine(engine, p);
  NoteOn(engine, 57, 100);
  test::Render(engine, 1000);
  SynthEngine untouched = engine;
  // One double is enough for both channels because nothing may be written. The odd value would
  // reveal a write of zero as well as one of sound.
  double sample = 123.0;
  double* channels[2] = {&sample, &sample};
  RenderBlock(engine, channels, 2, -64);
  EXPECT_EQ(sample, 123.0);
  // Both engines play on from the same point. If the negative length had moved a clock or a phase
  // backwards, the samples would differ from those of the untouched copy.
  const test::Stereo a = test::Render(engine, 4800);
  const test::Stereo b = test::Render(untouched, 4800);
  for (size_t i = 0; i < a.left.size(); ++i) ASSERT_EQ(a.left[i], b.left[i]) << i;
}

}  // namespace
}  // namespace ostrel
