// IParam: constraint, stepping and normalisation.
#include "platform/plug/iparam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/case_name.h"

namespace {

// Checks how a parameter turns an incoming number into a stored one, and how it maps values to the
// 0..1 host range and to text. Rows of ClampCase feed a single test body, which builds a fresh
// parameter for each row. The plain tests after it build their own parameters too, so nothing
// carries over from one test to another.
struct ClampCase {
  const char* what;
  iplug::ParamKind kind;
  double min, max, step;
  bool stepped;
  double input;
  double expected;
};

class IParamClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(IParamClamp, ConstrainsValue) {
  const ClampCase& c = GetParam();
  iplug::IParam p;
  // The minimum doubles as the default, so a row that expects another value also shows that
  // SetParamValue really stored something.
  p.InitParamFull("P", c.min, c.min, c.max, c.step, "", c.kind, c.stepped);
  EXPECT_DOUBLE_EQ(p.ClampParamValue(c.input), c.expected) << c.what;
  p.SetParamValue(c.input);
  EXPECT_DOUBLE_EQ(p.Value(), c.expected) << c.what;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Stepped rows round halves away from zero: 2.5 becomes 3 and -1.5 becomes -2. Rounding depends on
// the stepped flag and not on the step size: with step 1 but the flag off, 2.4 stays 2.4.
INSTANTIATE_TEST_SUITE_P(
    Table, IParamClamp,
    ::testing::Values(
        ClampCase{"continuous keeps its value", iplug::ParamKind::Double, 0, 1, 0.001, false,
                  0.12345, 0.12345},
        ClampCase{"continuous above max", iplug::ParamKind::Double, -1, 1, 0.001, false, 7.0, 1.0},
        ClampCase{"continuous below min", iplug::ParamKind::Double, -1, 1, 0.001, false, -3.0,
                  -1.0},
        ClampCase{"enum rounds half up", iplug::ParamKind::Enum, 0, 4, 1, true, 2.5, 3.0},
        ClampCase{"enum rounds below half down", iplug::ParamKind::Enum, 0, 4, 1, true, 2.49, 2.0},
        ClampCase{"enum clamps", iplug::ParamKind::Enum, 0, 4, 1, true, 7.0, 4.0},
        ClampCase{"int negative half away from zero", iplug::ParamKind::Int, -2, 2, 1, true, -1.5,
                  -2.0},
        ClampCase{"int negative small half", iplug::ParamKind::Int, -2, 2, 1, true, -0.5, -1.0},
        ClampCase{"int positive half", iplug::ParamKind::Int, -2, 2, 1, true, 0.5, 1.0},
        ClampCase{"unstepped step-1 keeps fractions", iplug::ParamKind::Double, 0, 12, 1, false,
                  2.4, 2.4},
        ClampCase{"bool half is on", iplug::ParamKind::Bool, 0, 1, 1, true, 0.5, 1.0},
        ClampCase{"infinity clamps to max", iplug::ParamKind::Double, 0, 1, 0.001, false, kInf,
                  1.0},
        ClampCase{"minus infinity clamps to min", iplug::ParamKind::Int, 0, 5, 1, true, -kInf,
                  0.0}),
    ostrel::test::NameFromWhat());

TEST(IParam, NormalisesThroughTheStep) {
  iplug::IParam p;
  p.InitParamEnumList("Wave", 1, 5);  // 0..4
  EXPECT_DOUBLE_EQ(p.ParamValueToUnit(2.0), 0.5);
  EXPECT_DOUBLE_EQ(p.ParamUnitToValue(0.5), 2.0);
  EXPECT_DOUBLE_EQ(p.ParamUnitToValue(0.6), 2.0);   // 2.4 rounds to 2
  EXPECT_DOUBLE_EQ(p.ParamUnitToValue(0.65), 3.0);  // 2.6 rounds to 3
  EXPECT_DOUBLE_EQ(p.ParamUnitToValue(-1.0), 0.0);
  // NaN compares false with both bounds, so it needs a defined answer of its own: the minimum.
  EXPECT_DOUBLE_EQ(p.ParamUnitToValue(std::nan("")), 0.0);
  // Five values have four steps between them.
  EXPECT_EQ(p.HostStepCount(), 4);
}

TEST(IParam, ContinuousRoundTripsExactly) {
  iplug::IParam p;
  p.InitParamFull("Tune", 0.0, -1.0, 1.0, 0.001, "", iplug::ParamKind::Double, false);
  // -0.3337 is no multiple of the 0.001 step; if the step were applied it would come back as
  // -0.334 and miss the tolerance.
  for (double v : {-1.0, -0.3337, 0.0, 0.25, 0.999})
    EXPECT_NEAR(p.ParamUnitToValue(p.ParamValueToUnit(v)), v, 1e-12);
  EXPECT_EQ(p.HostStepCount(), 0);
}

TEST(IParam, FormatsLabelsElseStepDecimals) {
  iplug::IParam wave;
  wave.InitParamEnumLabels("Wave", 0, {"Tri", "Saw"});
  std::string text;
  wave.FormatParamValue(1.0, text);
  EXPECT_EQ(text, "Saw");
  // Starts outside the label range, so reading 0 afterwards shows that the parse wrote it.
  double v = -1;
  ASSERT_TRUE(wave.ParseParamText("Tri", v));
  EXPECT_EQ(v, 0.0);

  iplug::IParam bend;
  bend.InitParamFull("Bend Range", 2.0, 0.0, 12.0, 1.0, "st", iplug::ParamKind::Double, false);
  // A step of 1 gives no decimals in the text, so 2.4 shows as 2 although an unstepped parameter
  // can hold 2.4.
  bend.FormatParamValue(2.4, text);
  EXPECT_EQ(text, "2");
  EXPECT_STREQ(bend.CurrentParamLabel(), "st");
  EXPECT_FALSE(bend.ParseParamText("nonsense", v));
}

}  // namespace
