// The parameter table as the host and the engine see it.
#include "core/params.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ostrel {
namespace {

std::vector<iplug::IParam> Declared() {
  std::vector<iplug::IParam> params(ParamCount);
  DeclareParameters(params);
  return params;
}

TEST(Params, NamesAreUniqueAndInIndexOrder) {
  const auto params = Declared();
  std::set<std::string> names;
  for (const auto& param : params) names.insert(param.Name());
  EXPECT_EQ(names.size(), static_cast<size_t>(ParamCount));
  const std::pair<int, const char*> spots[] = {
      {kVolume, "Volume"},
      {kVco2Detune, "VCO II Detune"},
      {kVcfEnvMode, "VCF Env Mode"},
      {kVelocityToVcf, "Velocity > VCF"},
      {kBendRange, "Bend Range"},
      {kCutoffLaw, "Cutoff Law"},
      {kPowerOff, "Power Off"},
      {kWarmUp, "Warm-up"},
      {kUnit, "Unit"},
  };
  for (const auto& [index, name] : spots) EXPECT_STREQ(params[index].Name(), name);
  EXPECT_EQ(SoundParamCount, kPowerOff);
}

// Declared defaults fill a Patch exactly as PatchDefaults does.
TEST(Params, DefaultsAreThePatchDefaults) {
  const auto params = Declared();
  Patch fromParams;
  fromParams.cutoff = -5.0;  // ParamsToPatch must overwrite every field
  ParamsToPatch(params.data(), fromParams);
  Patch defaults;
  PatchDefaults(defaults);
  for (int i = 0; i < ParamCount; ++i) {
    EXPECT_EQ(params[i].Value(), PatchFieldValue(defaults, i)) << params[i].Name();
    EXPECT_EQ(PatchFieldValue(fromParams, i), PatchFieldValue(defaults, i)) << params[i].Name();
  }
}

TEST(Params, HostStepCountsAndStepping) {
  const auto params = Declared();
  struct Case {
    int index;
    int steps;
    double stored;    // value given to SetParamValue
    double expected;  // value kept
  };
  const Case cases[] = {
      {kVolume, 0, 0.12345678, 0.12345678},  // continuous values are not rounded to 0.001
      {kTune, 0, -0.3333333, -0.3333333},
      {kLfoShape, 3, 1.5, 2.0},  // halves away from zero
      {kVco1Range, 4, 2.49, 2.0},
      {kVco1Wave, 4, 9.0, 4.0},
      {kPolyVoices, 6, 4.6, 5.0},
      {kUnit, 11, 0.0, 1.0},
      {kPowerOff, 1, 0.7, 1.0},
      {kBendRange, 0, 2.5, 2.5},  // whole-number display, fractional value
      {kBendRange, 0, 13.0, 12.0},
  };
  auto mutableParams = Declared();
  for (const Case& c : cases) {
    EXPECT_EQ(params[c.index].HostStepCount(), c.steps) << params[c.index].Name();
    mutableParams[c.index].SetParamValue(c.stored);
    EXPECT_DOUBLE_EQ(mutableParams[c.index].Value(), c.expected) << params[c.index].Name();
  }
  EXPECT_STREQ(params[kBendRange].CurrentParamLabel(), "st");
  for (int i = 0; i < ParamCount; ++i) {
    if (i != kBendRange) {
      EXPECT_STREQ(params[i].CurrentParamLabel(), "") << params[i].Name();
    }
  }
  std::string text;
  params[kBendRange].FormatParamValue(2.6, text);
  EXPECT_EQ(text, "3");
  params[kPowerOff].FormatParamValue(1.0, text);
  EXPECT_EQ(text, "on");
  params[kVco1Range].FormatParamValue(0.0, text);
  EXPECT_EQ(text, "32'");
}

TEST(Params, ParamsToPatchTruncatesAndThresholds) {
  auto params = Declared();
  // Stored raw, between steps as a host may leave them: a switch is on from 0.5, a whole-number
  // field truncates toward zero, a real one ("Bend Range" too) passes unchanged.
  params[kPowerOff].StoreRawValue(0.5);
  params[kVco1Range].StoreRawValue(2.999);
  params[kPolyVoices].StoreRawValue(7.9);
  params[kBendRange].StoreRawValue(2.5);
  params[kCutoff].StoreRawValue(0.123);
  params[kVolume].StoreRawValue(0.1);  // "Volume" sits apart from its Patch neighbours
  params[kPhones].StoreRawValue(0.2);
  Patch patch;
  ParamsToPatch(params.data(), patch);
  EXPECT_TRUE(patch.powerOff);
  EXPECT_EQ(patch.vco1Range, 2);
  EXPECT_EQ(patch.polyVoices, 7);
  EXPECT_DOUBLE_EQ(patch.bendRange, 2.5);
  EXPECT_DOUBLE_EQ(patch.cutoff, 0.123);
  EXPECT_DOUBLE_EQ(patch.volume, 0.1);
  EXPECT_DOUBLE_EQ(patch.phones, 0.2);
  params[kPowerOff].StoreRawValue(0.49);
  ParamsToPatch(params.data(), patch);
  EXPECT_FALSE(patch.powerOff);
}

// Each value the engine names is the one the host shows with that label: presets and states keep
// the numbers, so the labels and the engine's meaning must never drift apart.
TEST(Params, EnumerationLabelsMatchTheEngineValues) {
  const auto params = Declared();
  struct Case {
    int index;
    int32_t value;
    const char* label;
  };
  const Case cases[] = {
      {kLfoShape, kLfoTriangle, "Triangle"},
      {kLfoShape, kLfoSquareUp, "Square (up)"},
      {kLfoShape, kLfoNoise, "Noise"},
      {kLfoShape, kLfoSampleHold, "Sample & hold"},
      {kVoices, kOneVoice, "1-voice"},
      {kVoices, kTwoVoice, "2-voice"},
      {kOutput, kOutputMuted, "Muted (phones)"},
      {kOutput, kOutputOn, "On"},
      {kVco1Range, k32ft, "32'"},
      {kVco1Range, k16ft, "16'"},
      {kVco1Range, k8ft, "8'"},
      {kVco2Range, k4ft, "4'"},
      {kVco2Range, k2ft, "2'"},
      {kVco1Wave, kTriangle, "Triangle"},
      {kVco1Wave, kSaw, "Saw"},
      {kVco2Wave, kSquare, "Square"},
      {kVco2Wave, kPulse, "Pulse"},
      {kVco2Wave, kNarrowPulse, "Narrow pulse"},
      {kVcfEnvMode, kOneShot, "One-shot"},
      {kVcaEnvMode, kPeriodic, "Periodic"},
      {kFilterMode, kLowPass, "Low-pass"},
      {kFilterMode, kBandPass, "Band-pass"},
      {kPolyMode, kPanel, "Panel"},
      {kPolyMode, kPoly, "Poly"},
      {kTrigger, kEveryKey, "Every key"},
      {kTrigger, kLegato, "Legato"},
      {kKeyPriority, kLastKey, "Last"},
      {kKeyPriority, kLowestKey, "Lowest"},
      {kCutoffLaw, kLinearCutoff, "Linear (original)"},
      {kCutoffLaw, kExponentialCutoff, "Exponential"},
      {kDriftRange, kCalibrated, "Calibrated"},
      {kDriftRange, kWideDrift, "Wide"},
  };
  for (const Case& tc : cases) {
    std::string text;
    params[tc.index].FormatParamValue(tc.value, text);
    EXPECT_EQ(text, tc.label) << params[tc.index].Name() << " " << tc.value;
  }
}

// Every field of the Patch is reached by exactly one parameter: a changed parameter shows up
// in its own field and nowhere else.
TEST(Params, EachParameterFillsItsOwnField) {
  auto params = Declared();
  Patch base;
  ParamsToPatch(params.data(), base);
  for (int i = 0; i < ParamCount; ++i) {
    auto changed = Declared();
    const double moved = params[i].Value() == params[i].Max() ? params[i].Min() : params[i].Max();
    changed[i].SetParamValue(moved);
    Patch patch;
    ParamsToPatch(changed.data(), patch);
    for (int j = 0; j < ParamCount; ++j) {
      const double expected = j == i ? moved : PatchFieldValue(base, j);
      EXPECT_EQ(PatchFieldValue(patch, j), expected)
          << params[i].Name() << " moved, " << params[j].Name() << " read";
    }
  }
}

}  // namespace
}  // namespace ostrel
