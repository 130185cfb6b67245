// The engine against the straightforward reference engine over a battery of patches, rates and
// ways of playing, in stretches of random length: bit for bit with the C library's tanh and pow
// in the voice lanes (on the widest instruction set and on the baseline), and with the vector
// ones within 1e-9 over the first 100 ms and -120 dB RMS error over 2 s, or for the patches
// whose feedback is chaotic, within 0.01 dB in level and in every octave band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/oversampling.h"
#include "engine/render.h"
#include "engine/synth_engine.h"
#include "engine/voice_lanes.h"
#include "tests/engine/engine_test_support.h"
#include "tests/reference_engine/reference_engine.h"

namespace ostrel {
namespace {

using RenderFunction = void (*)(SynthEngine&, double* const*, int32_t, int32_t);

// One parameter of the suite. The name is also used as the test name, so it must be unique and
// made of letters and digits, and it seeds the random stretch lengths.
struct Case {
  std::string name;
  std::function<void(Patch&)> edit;
  double sampleRate = 48000.0;
  bool highQuality = false;
  int32_t channels = 2;
  bool chaotic = false;  // feedback that amplifies any difference: compared by level and spectrum
};

// GoogleTest finds this by argument-dependent lookup and prints the name on a failure instead of
// the bytes of the structure.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Sets the lanes' instruction set and mathematics for one test, and puts them back after.
class ScopedLanes {
 public:
  // Both settings are global, so an object of this class must live as long as the render it is
  // meant for. The destructor sets fixed defaults and not the earlier values, so nested scopes
  // would not restore the outer one.
  ScopedLanes(LaneTarget target, LaneMath math) {
    SetLaneTarget(target);
    SetLaneMath(math);
  }
  ~ScopedLanes() {
    SetLaneTarget(LaneTarget::kWidest);
    SetLaneMath(LaneMath::kVector);
  }
  // A copy would reset the settings when it was destroyed, while the original was still in use.
  ScopedLanes(const ScopedLanes&) = delete;
  ScopedLanes& operator=(const ScopedLanes&) = delete;
};

struct Event {
  // Converted to a sample position by truncation: 0.045 s at 44100 Hz is 1984.5 and becomes 1984.
  // A list of events must be in rising order, because it is walked once from front to back.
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
constexpr double kSeconds = 0.3;  // the phrase and its release tail
#if defined(__SANITIZE_ADDRESS__)
// This is also shorter than the one second that the octave band comparison asks for, so that
// costly step is skipped here.
constexpr double kLongSeconds = 0.5;  // the sanitizers look for memory faults, not numbers
#else
constexpr double kLongSeconds = 2.0;
#endif

// Plays the phrase through either engine's render function. The same case and seed give the same
// events and the same stretch lengths, so two results can be compared sample by sample. Stretches
// end at event positions, so an event takes effect at its exact sample.
test::Stereo RenderPhrase(const Case& c, uint32_t seed, RenderFunction render,
                          double seconds = kSeconds) {
  ScopedDenormalsOff denormals;
  Patch patch;
  c.edit(patch);
  SynthEngine engine;
  test::StartEngine(engine, patch, c.sampleRate, c.highQuality);
  const int32_t total = static_cast<int32_t>(seconds * c.sampleRate);
  test::Stereo out;
  // Both channels start as zeros. With one channel the right side is not passed on as an output
  // and stays zero in both results.
  out.left.assign(static_cast<size_t>(total), 0.0);
  out.right.assign(static_cast<size_t>(total), 0.0);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> length(1, 700);
  const std::vector<Event> events = Phrase();
  size_t next = 0;
  for (int32_t pos = 0; pos < total;) {
    // Events that are due at the same position are applied together. After this loop the next
    // limit lies beyond pos, so the stretch has at least one sample and the outer loop moves
    // forward.
    while (next < events.size() && static_cast<int32_t>(events[next].at * c.sampleRate) <= pos) {
      events[next++].apply(engine);
    }
    const int32_t limit =
        next < events.size() ? static_cast<int32_t>(events[next].at * c.sampleRate) : total;
    // At 48000 Hz the second event is at sample 960. If the first draw is 700, a second draw of
    // 700 is cut to 260 so that the stretch stops there.
    const int32_t count = std::min(length(random), limit - pos);
    double* channels[2] = {out.left.data() + pos, out.right.data() + pos};
    // The patch in force is applied again before each stretch, so the comparison also covers
    // repeated updates that change nothing.
    ApplyPatch(engine, engine.patch);
    render(engine, channels, c.channels, count);
    pos += count;
  }
  return out;
}

std::vector<Case> Battery() {
  std::vector<Case> cases;
  // Cases added this way keep the defaults of 48000 Hz, normal quality and two channels. Those
  // that need something else are pushed directly.
  auto add = [&cases](std::string name, std::function<void(Patch&)> edit) {
    cases.push_back(Case{std::move(name), std::move(edit)});
  };
  add("Default1Voice", [](Patch&) {});
  for (int wave = kTriangle; wave <= kNarrowPulse; ++wave) {
    // The value is captured by copy because the function runs long after the loop variable is
    // gone.
    add("Wave" + std::to_string(wave), [wave](Patch& p) {
      p.vco1Wave = wave;
      // The shift by two, wrapped at five, gives the second oscillator a different wave from the
      // first: 3 becomes 0 and 4 becomes 1.
      p.vco2Wave = (wave + 2) % 5;
      p.vco2Range = wave;
    });
  }
  add("BandPassExponential", [](Patch& p) {
    p.filterMode = kBandPass;
    p.cutoffLaw = kExponentialCutoff;
    p.vcfMod = 0.5;
    p.velocityToVcf = 0.7;
  });
  cases.push_back(Case{"HighDriveFullResonance", [](Patch& p) {
                         p.filterDrive = 1.0;
                         p.resonance = 1.0;
                         p.cutoff = 0.4;
                       }});
  // This marks the case pushed last, so it has to stay directly after that push.
  cases.back().chaotic = true;  // self-oscillation with drift
  add("Fm", [](Patch& p) {
    p.vco1Fm = 0.8;
    p.vco2Wave = kTriangle;
  });
  add("PulseWidthByModulator", [](Patch& p) {
    p.vco1Wave = kPulse;
    p.vco1Mod = 0.5;
    p.lfoShape = kLfoSquareUp;
    p.lfoRate = 0.8;
  });
  add("SampleAndHold", [](Patch& p) {
    p.lfoShape = kLfoSampleHold;
    p.lfoRate = 1.0;
    p.vcfMod = 0.6;
    p.vcaMod = 0.7;
    p.vco2Mod = 0.3;
  });
  add("NoiseModulatorAndNoise", [](Patch& p) {
    p.lfoShape = kLfoNoise;
    p.mixNoise = 1.0;
    p.vcaMod = 0.4;
  });
  cases.push_back(Case{"ExternalChannel", [](Patch& p) {
                         p.mixExt = 0.9;
                         p.polyMode = kPoly;
                       }});
  cases.back().chaotic = true;  // the instrument's own output fed back
  add("StereoSpreadPoly8", [](Patch& p) {
    p.polyMode = kPoly;
    p.polyVoices = 8;
    p.stereoSpread = 1.0;
  });
  add("WideDriftWarmUp", [](Patch& p) {
    p.drift = 1.0;
    p.driftRange = kWideDrift;
    p.warmUp = 1.0;
  });
  for (int unit = 1; unit <= 12; ++unit) {
    add("UncalibratedUnit" + std::to_string(unit), [unit](Patch& p) {
      p.uncalibrated = 1.0;
      p.unit = unit;
    });
  }
  add("TwoVoiceGlideLegato", [](Patch& p) {
    p.voices = kTwoVoice;
    p.glide = 0.4;
    p.trigger = kLegato;
  });
  add("OneVoiceLastKeyPeriodic", [](Patch& p) {
    p.keyPriority = kLastKey;
    p.vcfEnvMode = kPeriodic;
    p.vcaEnvMode = kPeriodic;
    p.vcaSustain = 0.0;
  });
  add("PolyStealingWithGlide", [](Patch& p) {
    p.polyMode = kPoly;
    // The phrase uses five keys and several are held at once, so two voices are not enough and
    // notes must be stolen.
    p.polyVoices = 2;
    p.glide = 0.2;
    p.velocityToVca = 0.8;
  });
  add("GateHoldPoly", [](Patch& p) {
    p.polyMode = kPoly;
    p.gateHold = 1;
  });
  // The bit comparison looks for this name to allow a silent result, so the two strings must be
  // changed together.
  add("PowerOffPhones", [](Patch& p) {
    p.powerOff = true;
    p.output = kOutputMuted;
  });
  cases.push_back(Case{"Poly32kMono", [](Patch& p) { p.polyMode = kPoly; }, 32000.0, false, 1});
  cases.push_back(Case{"Poly44k8x", [](Patch& p) { p.polyMode = kPoly; }, 44100.0, true});
  cases.push_back(Case{"Fm48k8x", [](Patch& p) { p.vco1Fm = 0.5; }, 48000.0, true});
  cases.push_back(Case{"Poly88kHighQuality", [](Patch& p) { p.polyMode = kPoly; }, 88200.0, true});
  cases.push_back(Case{"Poly96k", [](Patch& p) { p.polyMode = kPoly; }, 96000.0, false});
  return cases;
}

class ReferenceComparison : public testing::TestWithParam<Case> {};

// Compares bytes and not values, so +0 and -0 count as different and a NaN matches itself. The
// first mismatch ends this function, which keeps a failure to one message per call.
void ExpectIdentical(const test::Stereo& expected, const test::Stereo& actual) {
  for (size_t i = 0; i < expected.left.size(); ++i) {
    ASSERT_EQ(std::memcmp(&expected.left[i], &actual.left[i], sizeof(double)), 0)
        << "left " << i << ": " << expected.left[i] << " vs " << actual.left[i];
    ASSERT_EQ(std::memcmp(&expected.right[i], &actual.right[i], sizeof(double)), 0)
        << "right " << i << ": " << expected.right[i] << " vs " << actual.right[i];
  }
}

uint32_t SeedOf(const Case& c) {
  // std::hash has to be stable only within one run of the program. That is enough, because both
  // renders of a case take place in the same run.
  return static_cast<uint32_t>(std::hash<std::string>{}(c.name));
}

TEST_P(ReferenceComparison, LibraryMathIsBitIdenticalOnEveryInstructionSet) {
  const Case& c = GetParam();
  const test::Stereo expected = RenderPhrase(c, SeedOf(c), &reference::RenderBlock);
  // Two silent results would match trivially, so the reference must be audible, except in the case
  // that mutes its output.
  if (c.name != "PowerOffPhones") {
    ASSERT_GT(test::Rms(expected.left), 1e-4);
  }
  for (LaneTarget target : {LaneTarget::kWidest, LaneTarget::kBaseline}) {
    ScopedLanes lanes(target, LaneMath::kLibrary);
    SCOPED_TRACE(LaneTargetName());
    ExpectIdentical(expected, RenderPhrase(c, SeedOf(c), &RenderBlock));
  }
}

// Energy in octave bands from 20 Hz up, by a plain DFT over one second at the end.
std::vector<double> OctaveBandPowers(const std::vector<double>& x, double sampleRate) {
  const size_t length = static_cast<size_t>(sampleRate / 8);  // 1/8 s: 8 Hz bins
  // The window is the last eighth of a second, 6000 samples at 48000 Hz. The signal must be at
  // least that long, or this unsigned subtraction wraps around.
  const size_t start = x.size() - length;
  std::vector<double> bands;
  // A band is used only if its upper edge is below half the sample rate. At 48000 Hz that gives
  // ten bands, the last from 10240 to 20480 Hz.
  for (double low = 20.0; low * 2 < sampleRate / 2; low *= 2) {
    double power = 0.0;
    for (double f = low; f < low * 2; f += 8.0) {
      double re = 0.0, im = 0.0;
      for (size_t i = 0; i < length; ++i) {
        const double phase = 2.0 * 3.141592653589793 * f * static_cast<double>(i) / sampleRate;
        re += x[start + i] * std::cos(phase);
        im += x[start + i] * std::sin(phase);
      }
      // The sums are not scaled by the window length. That does not matter for ratios between two
      // signals of equal length, but the threshold of the caller refers to these raw values.
      power += re * re + im * im;
    }
    bands.push_back(power);
  }
  return bands;
}

// The argument is a ratio of powers, so callers square amplitudes first. A result of -120 dB means
// an error energy of 1e-12 of the signal, or 1e-6 in RMS.
double Db(double ratio) {
  return 10.0 * std::log10(ratio);
}

TEST_P(ReferenceComparison, VectorMathStaysWithinTheTolerances) {
  const Case& c = GetParam();
  for (LaneTarget target : {LaneTarget::kWidest, LaneTarget::kBaseline}) {
    const test::Stereo expected = RenderPhrase(c, SeedOf(c), &reference::RenderBlock, kLongSeconds);
    ScopedLanes lanes(target, LaneMath::kVector);
    SCOPED_TRACE(LaneTargetName());
    const test::Stereo actual = RenderPhrase(c, SeedOf(c), &RenderBlock, kLongSeconds);
    const std::vector<double>* channels[2][2] = {{&expected.left, &actual.left},
                                                 {&expected.right, &actual.right}};
    const size_t early = static_cast<size_t>(0.1 * c.sampleRate);
    for (const auto& pair : channels) {
      const std::vector<double>& e = *pair[0];
      const std::vector<double>& a = *pair[1];
      double worst = 0.0;
      for (size_t i = 0; i < early; ++i) worst = std::max(worst, std::abs(e[i] - a[i]));
      // This limit applies to the chaotic cases too: over 100 ms the rounding differences have not
      // yet had time to grow.
      EXPECT_LE(worst, 1e-9) << "first 100 ms";
      if (c.chaotic) {
        EXPECT_NEAR(Db(test::Rms(a) * test::Rms(a) / (test::Rms(e) * test::Rms(e))), 0.0, 0.01)
            << "level";
        if (e.size() >= static_cast<size_t>(c.sampleRate)) {
          const std::vector<double> eb = OctaveBandPowers(e, c.sampleRate);
          const std::vector<double> ab = OctaveBandPowers(a, c.sampleRate);
          for (size_t b = 0; b < eb.size(); ++b) {
            // In a band with almost no energy the ratio would be governed by tiny differences, so
            // such bands are not compared.
            if (eb[b] > 1e-6) {
              EXPECT_NEAR(Db(ab[b] / eb[b]), 0.0, 0.01) << "band " << b;
            }
          }
        }
        continue;
      }
      double error = 0.0;
      double signal = 0.0;
      for (size_t i = 0; i < e.size(); ++i) {
        error += (e[i] - a[i]) * (e[i] - a[i]);
        signal += e[i] * e[i];
      }
      // The signal is zero for a muted patch and for the unused right side of a mono case. The
      // ratio would then divide by zero, and the absolute limit above has to do.
      if (signal > 0.0) {
        EXPECT_LE(Db(error / signal), -120.0) << "RMS error";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Battery, ReferenceComparison, testing::ValuesIn(Battery()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A silent stretch after the voices have died away renders as the reference does, and the
// engine's state comes out the same (random sequence, decimator positions, output stage).
TEST(ReferenceComparisonSilence, SilentStretchesKeepTheStateExact) {
  ScopedDenormalsOff denormals;
  ScopedLanes lanes(LaneTarget::kWidest, LaneMath::kLibrary);
  Patch patch;
  patch.lfoShape = kLfoNoise;  // the noise modulator draws every host sample, silent or not
  SynthEngine a;
  test::StartEngine(a, patch, 48000.0, true);
  NoteOn(a, 60, 100);
  test::Render(a, 2000);
  NoteOff(a, 60);
  // The copy is made just after the key is released, so both engines go through the same release
  // and the same change from sound to silence.
  SynthEngine b = a;
  std::vector<double> left(480), right(480);
  double* channels[2] = {left.data(), right.data()};
  std::vector<double> left2(480), right2(480);
  double* channels2[2] = {left2.data(), right2.data()};
  // 400 blocks of 480 samples are 4 s at 48000 Hz, which leaves time for the release to end and
  // the decimators to empty.
  for (int block = 0; block < 400; ++block) {
    reference::RenderBlock(a, channels, 2, 480);
    RenderBlock(b, channels2, 2, 480);
    ASSERT_EQ(std::memcmp(left.data(), left2.data(), 480 * sizeof(double)), 0) << block;
  }
  // These two conditions show that the engine really became silent. Without them the state
  // comparison below could pass without covering the silent stretch.
  ASSERT_EQ(CountSoundingVoices(b), 0);
  ASSERT_TRUE(DecimationIsSilent(b));  // the silent path has run
  EXPECT_EQ(a.randomState, b.randomState);
  EXPECT_EQ(a.sampleCounter, b.sampleCounter);
  EXPECT_EQ(a.modPhase, b.modPhase);
  for (int d = 0; d < kDecimatorCount; ++d) {
    EXPECT_EQ(a.decimators[d].writeIndex, b.decimators[d].writeIndex) << d;
    // The contents of the rings must match as well as the positions, since a later note is
    // filtered together with what they hold.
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
