// The voice lanes' tanh and 2^x are within 1 ulp of the true value over every input the engine
// gives them (tanh: |x| up to 160, the filter's 60 x state with the state held to 2.6; 2^x:
// the pitch exponent (note - 69) / 12, a dozen octaves either way), on the widest instruction
// set and on the baseline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/voice_lanes.h"

namespace ostrel {
namespace {

// Error in units in the last place of the double nearest the true value; long double's
// 64-bit tanhl stands in for the true value (its own error is about 1/2000 of a double ulp).
double UlpError(long double exact, double computed) {
  const double nearest = static_cast<double>(exact);
  const double ulp = std::nextafter(std::abs(nearest), INFINITY) - std::abs(nearest);
  return static_cast<double>(std::abs(static_cast<long double>(computed) - exact) / ulp);
}

std::vector<double> EngineInputs() {
  std::vector<double> inputs;
  std::mt19937_64 random(7);
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kCount = 20000;
#else
  constexpr int kCount = 400000;
#endif
  std::uniform_real_distribution<double> wide(-160.0, 160.0);
  std::uniform_real_distribution<double> narrow(-1.0, 1.0);
  std::uniform_real_distribution<double> exponent(-40.0, 8.0);
  for (int i = 0; i < kCount; ++i) {
    inputs.push_back(wide(random));
    inputs.push_back(narrow(random));  // both formulas and the seam between them at 0.55
    inputs.push_back(std::copysign(std::exp2(exponent(random)), narrow(random)));
  }
  for (double edge :
       {0.0, -0.0, 0.55, -0.55, std::nextafter(0.55, 0.0), 19.0, 20.0, 160.0, 1e-300, 5e-324}) {
    inputs.push_back(edge);
  }
  return inputs;
}

class LaneTarget_ : public testing::TestWithParam<LaneTarget> {
 protected:
  void SetUp() override { SetLaneTarget(GetParam()); }
  void TearDown() override { SetLaneTarget(LaneTarget::kWidest); }
};

TEST_P(LaneTarget_, TanhIsWithinOneUlpOverTheEngineRange) {
  const std::vector<double> in = EngineInputs();
  std::vector<double> out(in.size());
  LaneTanh(in.data(), out.data(), static_cast<int32_t>(in.size()));
  double worst = 0.0;
  double worstAt = 0.0;
  for (size_t i = 0; i < in.size(); ++i) {
    const double error = UlpError(tanhl(static_cast<long double>(in[i])), out[i]);
    if (error > worst) {
      worst = error;
      worstAt = in[i];
    }
  }
  EXPECT_LE(worst, 1.0) << "at " << worstAt << " on " << LaneTargetName();
  EXPECT_TRUE(std::signbit(out[in.size() - 9])) << "tanh(-0) is -0";
  RecordProperty("worst_ulp", std::to_string(worst));
  std::printf("worst %.3f ulp at %.17g on %s\n", worst, worstAt, LaneTargetName());
}

TEST_P(LaneTarget_, Exp2IsWithinOneUlpOverThePitchRange) {
  std::vector<double> in;
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> octaves(-12.0, 12.0);
  std::uniform_real_distribution<double> near(-1.0 / 1024, 1.0 / 1024);
  for (int i = 0; i < 200000; ++i) {
    in.push_back(octaves(random));
    in.push_back(near(random));
  }
  for (double edge : {0.0, 0.5, -0.5, 1.0, -12.0, 12.0, 0.49999999999999994}) in.push_back(edge);
  std::vector<double> out(in.size());
  LaneExp2(in.data(), out.data(), static_cast<int32_t>(in.size()));
  double worst = 0.0;
  double worstAt = 0.0;
  for (size_t i = 0; i < in.size(); ++i) {
    const double error = UlpError(exp2l(static_cast<long double>(in[i])), out[i]);
    if (error > worst) {
      worst = error;
      worstAt = in[i];
    }
  }
  EXPECT_LE(worst, 1.0) << "at " << worstAt << " on " << LaneTargetName();
  EXPECT_EQ(out[in.size() - 7], 1.0);
  std::printf("worst %.3f ulp at %.17g on %s\n", worst, worstAt, LaneTargetName());
}

INSTANTIATE_TEST_SUITE_P(Targets, LaneTarget_,
                         testing::Values(LaneTarget::kWidest, LaneTarget::kBaseline),
                         [](const testing::TestParamInfo<LaneTarget>& info) {
                           return info.param == LaneTarget::kWidest ? "Widest" : "Baseline";
                         });

}  // namespace
}  // namespace ostrel
