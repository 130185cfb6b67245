// Display texts of the parameter values and the host's text-to-value for every parameter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/params.h"

namespace ostrel {
namespace {

struct FormatCase {
  void (*format)(double, std::string&);
  double value;
  const char* text;
};

TEST(ParamFormats, TextsAtTheEdges) {
  const FormatCase cases[] = {
      {FormatGlideTime, 0.0, "off"},
      {FormatGlideTime, 0.001, "off"},
      {FormatGlideTime, 0.0011, "6 ms"},
      {FormatGlideTime, 1.0, "1.80 s"},
      {FormatCutoff, 0.0, "30 Hz"},
      {FormatCutoff, 1.0, "18.00 kHz"},
      {FormatAttackTime, 0.0, "2 ms"},
      {FormatDecayTime, 1.0, "10.00 s"},
      {FormatReleaseTime, 1.0, "10.00 s"},
      {FormatLfoRate, 0.0, "0.70 Hz"},
      {FormatLfoRate, 1.0, "40 Hz"},
      {FormatLfoRate, -0.5, "0.70 Hz"},
      {FormatLfoRate, 1.5, "40 Hz"},
      {FormatCents, -1.0, "-200 ct"},
      {FormatCents, 0.0, "+0 ct"},
      {FormatSemitones, 1.0, "+4.00 st"},
      {FormatPercent, 0.62, "62 %"},
      {FormatScaleSix, 0.75, "4.5"},
      // Both sides of the switch from milliseconds to seconds and of the frequency ranges.
      {FormatDecayTime, 0.3, "79 ms"},
      {FormatReleaseTime, 0.4, "105 ms"},
      {FormatAttackTime, 0.5, "126 ms"},
      {FormatCutoff, 0.5, "735 Hz"},
      {FormatLfoRate, 0.2, "0.95 Hz"},
      {FormatLfoRate, 0.9, "21 Hz"},
  };
  for (const FormatCase& c : cases) {
    std::string text = "stale";
    c.format(c.value, text);
    EXPECT_EQ(text, c.text) << "value " << c.value;
  }
}

struct ParseCase {
  int param;
  const char* text;
  double value;
};

// What a host sends back: the display text, or what a user types.
TEST(ParamFormats, HostTextToValue) {
  std::vector<iplug::IParam> params(ParamCount);
  DeclareParameters(params);
  const ParseCase cases[] = {
      {kVolume, "4.5", 0.75},
      {kVolume, " 6 ", 1.0},
      {kVolume, "9", 1.0},  // clamped
      {kGlide, "1.80 s", 1.0},
      {kGlide, "off", 0.0},
      {kGlide, "OFF", 0.0},
      {kCutoff, "18.00 kHz", 1.0},
      {kCutoff, "30 Hz", 0.0},
      {kCutoff, "18000", 1.0},
      {kVelocityToVcf, "62 %", 0.62},
      {kVelocityToVcf, "62%", 0.62},
      {kVelocityToVcf, "62", 0.62},
      {kTune, "-200 ct", -1.0},
      {kVco2Detune, "+4.00 st", 1.0},
      {kVco2Detune, "-2 st", -0.5},
      {kVcfAttack, "2 ms", 0.0},
      {kVcfAttack, "8 s", 1.0},
      {kVcaDecay, "10.00 s", 1.0},
      {kVcaRelease, "10000 ms", 1.0},
      {kLfoRate, "40 Hz", 1.0},
      {kLfoRate, "0.70 Hz", 0.0},
      {kLfoShape, "Sample & hold", 3.0},
      {kVco1Range, "4'", 3.0},
      {kOutput, "Muted (phones)", 0.0},
      {kPowerOff, "on", 1.0},
      {kPowerOff, "off", 0.0},
      {kPolyVoices, "5", 5.0},
      {kPolyVoices, "20", 8.0},
      {kBendRange, "7", 7.0},
      {kUnit, "12", 12.0},
  };
  for (const ParseCase& c : cases) {
    double value = -99.0;
    ASSERT_TRUE(params[c.param].ParseParamText(c.text, value))
        << params[c.param].Name() << " \"" << c.text << "\"";
    EXPECT_NEAR(value, c.value, 1e-9) << params[c.param].Name() << " \"" << c.text << "\"";
  }
}

TEST(ParamFormats, TextsThatMeanNothingAreRefused) {
  const std::pair<bool (*)(const char*, double&), const char*> cases[] = {
      {ParseCutoff, "loud"},     {ParseCutoff, "3 s"},       {ParseGlideTime, "5 Hz"},
      {ParseScaleSix, ""},       {ParsePercent, "50 ct"},    {ParseLfoRate, "nan"},
      {ParseCents, "inf ct"},    {ParseAttackTime, nullptr}, {ParseSemitones, "2 ct"},
      {ParseDecayTime, "1 kHz"}, {ParseReleaseTime, "off"},
  };
  for (const auto& [parse, text] : cases) {
    double value = 0.25;
    EXPECT_FALSE(parse(text, value)) << '"' << (text ? text : "(null)") << '"';
    EXPECT_EQ(value, 0.25);
  }
}

// Every parameter: the display text of a value reads back to a value with the same text,
// close to where it started.
TEST(ParamFormats, DisplayTextReadsBackForEveryParameter) {
  std::vector<iplug::IParam> params(ParamCount);
  DeclareParameters(params);
  for (int i = 0; i < ParamCount; ++i) {
    const iplug::IParam& param = params[i];
    for (int k = 0; k <= 40; ++k) {
      const double value =
          param.ClampParamValue(param.Min() + (param.Max() - param.Min()) * k / 40.0);
      std::string text;
      param.FormatParamValue(value, text);
      double parsed = std::numeric_limits<double>::quiet_NaN();
      ASSERT_TRUE(param.ParseParamText(text.c_str(), parsed))
          << param.Name() << " \"" << text << "\"";
      std::string again;
      param.FormatParamValue(parsed, again);
      EXPECT_EQ(again, text) << param.Name() << " at " << value;
      // The text holds two or three significant digits of a quantity that is exponential in
      // the value at most by a span of 4000: the value comes back within a few hundredths.
      EXPECT_NEAR(parsed, value, param.IsStepped() || i == kBendRange ? 0.5 : 0.03)
          << param.Name() << " \"" << text << "\"";
    }
  }
}

}  // namespace
}  // namespace ostrel
