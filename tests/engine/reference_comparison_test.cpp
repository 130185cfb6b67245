// The engine renders what the straightforward reference engine renders, bit for bit, over a
// battery of patches, rates and ways of playing, in stretches of random length.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/oversampling.h"
#include "engine/render.h"
#include "engine/synth_engine.h"
#include "tests/engine/engine_test_support.h"
#include "tests/reference_engine/reference_engine.h"

namespace ostrel {
namespace {

using RenderFunction = void (*)(SynthEngine&, double* const*, int32_t, int32_t);

struct Case {
  std::string name;
  std::function<void(Patch&)> edit;
  double sampleRate = 48000.0;
  bool highQuality = false;
  int32_t channels = 2;
};

struct Event {
  double at;  // seconds
  std::function<void(SynthEngine&)> apply;
};

// Keys overlapping so that poly modes steal and the panel modes reassign, with the pedal, bend,
// wheel and a release tail that lets the voices fall silent.
std::vector<Event> Phrase() {
  return {
      {0.0, [](SynthEngine& e) { NoteOn(e, 48, 100); }},
      {0.02, [](SynthEngine& e) { NoteOn(e, 55, 64); }},
      {0.045, [](SynthEngine& e) { NoteOn(e, 60, 127); }},
      {0.05, [](SynthEngine& e) { SetModWheel(e, 0.9); }},
      {0.06, [](SynthEngine& e) { SetSustainPedal(e, true); }},
      {0.07, [](SynthEngine& e) { NoteOff(e, 48); }},
      {0.08, [](SynthEngine& e) { NoteOn(e, 67, 30); }},
      {0.09, [](SynthEngine& e) { SetPitchBend(e, 0.6); }},
      {0.1, [](SynthEngine& e) { NoteOn(e, 72, 90); }},
      {0.12, [](SynthEngine& e) { SetSustainPedal(e, false); }},
      {0.14, [](SynthEngine& e) { NoteOff(e, 55); }},
      {0.15, [](SynthEngine& e) { NoteOff(e, 60); }},
      {0.16, [](SynthEngine& e) { NoteOff(e, 67); }},
      {0.17, [](SynthEngine& e) { NoteOff(e, 72); }},
  };
}
constexpr double kSeconds = 0.3;

test::Stereo RenderPhrase(const Case& c, uint32_t seed, RenderFunction render) {
  ScopedDenormalsOff denormals;
  Patch patch;
  c.edit(patch);
  SynthEngine engine;
  test::StartEngine(engine, patch, c.sampleRate, c.highQuality);
  const int32_t total = static_cast<int32_t>(kSeconds * c.sampleRate);
  test::Stereo out;
  out.left.assign(static_cast<size_t>(total), 0.0);
  out.right.assign(static_cast<size_t>(total), 0.0);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> length(1, 700);
  const std::vector<Event> events = Phrase();
  size_t next = 0;
  for (int32_t pos = 0; pos < total;) {
    while (next < events.size() &&
           static_cast<int32_t>(events[next].at * c.sampleRate) <= pos) {
      events[next++].apply(engine);
    }
    const int32_t limit =
        next < events.size() ? static_cast<int32_t>(events[next].at * c.sampleRate) : total;
    const int32_t count = std::min(length(random), limit - pos);
    double* channels[2] = {out.left.data() + pos, out.right.data() + pos};
    ApplyPatch(engine, engine.patch);
    render(engine, channels, c.channels, count);
    pos += count;
  }
  return out;
}

std::vector<Case> Battery() {
  std::vector<Case> cases;
  auto add = [&cases](std::string name, std::function<void(Patch&)> edit) {
    cases.push_back(Case{std::move(name), std::move(edit)});
  };
  add("Default1Voice", [](Patch&) {});
  for (int wave = 0; wave < 5; ++wave) {
    add("Wave" + std::to_string(wave), [wave](Patch& p) {
      p.vco1Wave = wave;
      p.vco2Wave = (wave + 2) % 5;
      p.vco2Range = wave;
    });
  }
  add("BandPassExponential", [](Patch& p) {
    p.filterMode = 1;
    p.cutoffLaw = 1;
    p.vcfMod = 0.5;
    p.velocityToVcf = 0.7;
  });
  add("HighDriveFullResonance", [](Patch& p) {
    p.filterDrive = 1.0;
    p.resonance = 1.0;
    p.cutoff = 0.4;
  });
  add("Fm", [](Patch& p) {
    p.vco1Fm = 0.8;
    p.vco2Wave = 0;
  });
  add("PulseWidthByModulator", [](Patch& p) {
    p.vco1Wave = 3;
    p.vco1Mod = 0.5;
    p.lfoShape = 1;
    p.lfoRate = 0.8;
  });
  add("SampleAndHold", [](Patch& p) {
    p.lfoShape = 3;
    p.lfoRate = 1.0;
    p.vcfMod = 0.6;
    p.vcaMod = 0.7;
    p.vco2Mod = 0.3;
  });
  add("NoiseModulatorAndNoise", [](Patch& p) {
    p.lfoShape = 2;
    p.mixNoise = 1.0;
    p.vcaMod = 0.4;
  });
  add("ExternalChannel", [](Patch& p) {
    p.mixExt = 0.9;
    p.polyMode = 1;
  });
  add("StereoSpreadPoly8", [](Patch& p) {
    p.polyMode = 1;
    p.polyVoices = 8;
    p.stereoSpread = 1.0;
  });
  add("WideDriftWarmUp", [](Patch& p) {
    p.drift = 1.0;
    p.driftRange = 1;
    p.warmUp = 1.0;
  });
  for (int unit = 1; unit <= 12; ++unit) {
    add("UncalibratedUnit" + std::to_string(unit), [unit](Patch& p) {
      p.uncalibrated = 1.0;
      p.unit = unit;
    });
  }
  add("TwoVoiceGlideLegato", [](Patch& p) {
    p.voices = 1;
    p.glide = 0.4;
    p.trigger = 1;
  });
  add("OneVoiceLastKeyPeriodic", [](Patch& p) {
    p.keyPriority = 0;
    p.vcfEnvMode = 1;
    p.vcaEnvMode = 1;
    p.vcaSustain = 0.0;
  });
  add("PolyStealingWithGlide", [](Patch& p) {
    p.polyMode = 1;
    p.polyVoices = 2;
    p.glide = 0.2;
    p.velocityToVca = 0.8;
  });
  add("GateHoldPoly", [](Patch& p) {
    p.polyMode = 1;
    p.gateHold = 1;
  });
  add("PowerOffPhones", [](Patch& p) {
    p.powerOff = true;
    p.output = 0;
  });
  cases.push_back(Case{"Poly32kMono", [](Patch& p) { p.polyMode = 1; }, 32000.0, false, 1});
  cases.push_back(Case{"Poly44k8x", [](Patch& p) { p.polyMode = 1; }, 44100.0, true});
  cases.push_back(Case{"Fm48k8x", [](Patch& p) { p.vco1Fm = 0.5; }, 48000.0, true});
  cases.push_back(Case{"Poly88kHighQuality", [](Patch& p) { p.polyMode = 1; }, 88200.0, true});
  cases.push_back(Case{"Poly96k", [](Patch& p) { p.polyMode = 1; }, 96000.0, false});
  return cases;
}

class ReferenceComparison : public testing::TestWithParam<Case> {};

TEST_P(ReferenceComparison, SameSamplesBitForBit) {
  const Case& c = GetParam();
  const uint32_t seed = static_cast<uint32_t>(std::hash<std::string>{}(c.name));
  const test::Stereo expected = RenderPhrase(c, seed, &reference::RenderBlock);
  const test::Stereo actual = RenderPhrase(c, seed, &RenderBlock);
  if (c.name != "PowerOffPhones") {
    ASSERT_GT(test::Rms(expected.left), 1e-4);
  }
  for (size_t i = 0; i < expected.left.size(); ++i) {
    ASSERT_EQ(std::memcmp(&expected.left[i], &actual.left[i], sizeof(double)), 0)
        << "left " << i << ": " << expected.left[i] << " vs " << actual.left[i];
    ASSERT_EQ(std::memcmp(&expected.right[i], &actual.right[i], sizeof(double)), 0)
        << "right " << i << ": " << expected.right[i] << " vs " << actual.right[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Battery, ReferenceComparison, testing::ValuesIn(Battery()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A silent stretch after the voices have died away renders as the reference does, and the
// engine's state comes out the same (random sequence, decimator positions, output stage).
TEST(ReferenceComparisonSilence, SilentStretchesKeepTheStateExact) {
  ScopedDenormalsOff denormals;
  Patch patch;
  patch.lfoShape = 2;  // the noise modulator draws every host sample, silent or not
  SynthEngine a;
  test::StartEngine(a, patch, 48000.0, true);
  NoteOn(a, 60, 100);
  test::Render(a, 2000);
  NoteOff(a, 60);
  SynthEngine b = a;
  std::vector<double> left(480), right(480);
  double* channels[2] = {left.data(), right.data()};
  std::vector<double> left2(480), right2(480);
  double* channels2[2] = {left2.data(), right2.data()};
  for (int block = 0; block < 400; ++block) {
    reference::RenderBlock(a, channels, 2, 480);
    RenderBlock(b, channels2, 2, 480);
    ASSERT_EQ(std::memcmp(left.data(), left2.data(), 480 * sizeof(double)), 0) << block;
  }
  ASSERT_EQ(CountSoundingVoices(b), 0);
  ASSERT_TRUE(DecimationIsSilent(b));  // the silent path has run
  EXPECT_EQ(a.randomState, b.randomState);
  EXPECT_EQ(a.sampleCounter, b.sampleCounter);
  EXPECT_EQ(a.modPhase, b.modPhase);
  for (int d = 0; d < kDecimatorCount; ++d) {
    EXPECT_EQ(a.decimators[d].writeIndex, b.decimators[d].writeIndex) << d;
    EXPECT_EQ(a.decimators[d].ring, b.decimators[d].ring) << d;
  }
  EXPECT_EQ(a.outputDcLeftOut, b.outputDcLeftOut);
  EXPECT_EQ(a.externalFeedback, b.externalFeedback);
  for (int v = 0; v < kVoiceCount; ++v) {
    EXPECT_EQ(a.voices[v].driftTarget1, b.voices[v].driftTarget1);
    EXPECT_EQ(a.voices[v].filterLow, b.voices[v].filterLow);
  }
}

}  // namespace
}  // namespace ostrel
