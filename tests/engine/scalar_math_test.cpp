// The engine's scalar 2^x and sine are within 1 ulp of the true value over every input
// the engine gives them and more, measured against 113-bit quad precision, and 2^x gives the
// lanes' results bit for bit, on the widest instruction set and on the baseline.
#include "engine/scalar_math.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/voice_lanes.h"

namespace ostrel {
namespace {

// Error in units in the last place of the double nearest the true value.
double UlpError(__float128 exact, double computed) {
  const double nearest = static_cast<double>(exact);
  const double ulp = std::nextafter(std::abs(nearest), INFINITY) - std::abs(nearest);
  const __float128 error = static_cast<__float128>(computed) - exact;
  return static_cast<double>((error < 0 ? -error : error) / ulp);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDraws = 20000;
#else
constexpr int kDraws = 300000;
#endif

struct Range {
  double low, high;
};

struct Case {
  const char* name;
  double (*function)(double);
  __float128 (*exact)(__float128);
  std::vector<Range> ranges;  // uniform draws from each
  std::vector<double> edges;
};

constexpr double kMaxStepAngle = 0.4 * std::numbers::pi;

std::vector<Case> Cases() {
  return {
      // Cutoff octaves and key tracking stay within +-30; the pitch exponents within +-12.
      {"Exp2",
       Exp2,
       [](__float128 x) { return exp2q(x); },
       {{-64.0, 64.0}, {-1.0, 1.0}, {-1.0 / 1024, 1.0 / 1024}},
       {0.0, 0.5, -0.5, 1.0, -1.0, 30.0, -30.0, 0.49999999999999994, -1000.0, 1000.0}},
      // The filter's step angle pi fc / osr from 18 Hz at 768 kHz x 8 to 0.4 pi.
      {"Sin",
       Sin,
       [](__float128 x) { return sinq(x); },
       {{0.0, kMaxStepAngle}, {-kMaxStepAngle, 0.0}, {0.0, 1.0 / 1024}},
       {0.0, 1e-300, 9.2e-6, 0.5, 1.0, std::nextafter(kMaxStepAngle, 0.0), kMaxStepAngle}},
  };
}

class ScalarMath : public testing::TestWithParam<int> {};

TEST_P(ScalarMath, IsWithinOneUlpOfQuadPrecision) {
  const Case tc = Cases()[static_cast<size_t>(GetParam())];
  std::mt19937_64 random(17);
  std::vector<double> inputs = tc.edges;
  for (const Range& range : tc.ranges) {
    std::uniform_real_distribution<double> draw(range.low, range.high);
    for (int i = 0; i < kDraws; ++i) inputs.push_back(draw(random));
  }
  for (LaneTarget target : {LaneTarget::kWidest, LaneTarget::kBaseline}) {
    SetLaneTarget(target);
    double worst = 0.0;
    double worstAt = 0.0;
    for (double x : inputs) {
      const double error = UlpError(tc.exact(x), tc.function(x));
      if (error > worst) {
        worst = error;
        worstAt = x;
      }
    }
    EXPECT_LE(worst, 1.0) << tc.name << " at " << worstAt << " on " << LaneTargetName();
    RecordProperty(std::string("worst_ulp_") + LaneTargetName(), std::to_string(worst));
    std::printf("%s: worst %.3f ulp at %.17g over %zu inputs on %s\n", tc.name, worst, worstAt,
                inputs.size(), LaneTargetName());
  }
  SetLaneTarget(LaneTarget::kWidest);
}

INSTANTIATE_TEST_SUITE_P(Functions, ScalarMath, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(Cases()[static_cast<size_t>(info.param)].name);
                         });

TEST(ScalarMath, GivesTheLanesResults) {
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> draw(-30.0, 30.0);
  std::vector<double> in(4096);
  for (double& x : in) x = draw(random);
  std::vector<double> exp2(in.size());
  for (LaneTarget target : {LaneTarget::kWidest, LaneTarget::kBaseline}) {
    SetLaneTarget(target);
    LaneExp2(in.data(), exp2.data(), static_cast<int32_t>(in.size()));
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_EQ(Exp2(in[i]), exp2[i]) << in[i] << " on " << LaneTargetName();
    }
  }
  SetLaneTarget(LaneTarget::kWidest);
}

}  // namespace
}  // namespace ostrel
