// The half-band sums compiled once per instruction set (AVX-512, AVX2 and a one-lane baseline
// for any x86-64), chosen as the voice lanes are. Lane i takes output k + i: the products and
// their order are the one-pair sum's, only several outputs are summed at once.

#include "engine/lane_targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/halfband_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/halfband_lanes.h"
#include "engine/synth_engine.h"
#include "engine/voice_lanes.h"

HWY_BEFORE_NAMESPACE();
namespace ostrel::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

constexpr int kOddTaps = kHalfbandOddHistory + 1;  // taps 0, 2, .. 46

// Outputs k, k + 1, .. in groups of kVectors vectors of d while a whole group fits before
// count. The vectors' sums are independent chains, so they overlap in the pipeline.
template <int kVectors, class D>
HWY_INLINE void SumRuns(D d, const double* taps, const double* odd, const double* even, int32_t& k,
                        int32_t count, double* out) {
  const int32_t lanes = static_cast<int32_t>(hn::Lanes(d));
  for (; k + kVectors * lanes <= count; k += kVectors * lanes) {
    hn::Vec<D> sums[kVectors];
#pragma GCC unroll 4
    for (auto& sum : sums) sum = hn::Zero(d);
#pragma GCC unroll 24
    for (int n = 0; n < kOddTaps; ++n) {
      const auto tap = hn::Set(d, taps[2 * n]);
#pragma GCC unroll 4
      for (int v = 0; v < kVectors; ++v) {
        sums[v] = hn::Add(sums[v], hn::Mul(tap, hn::LoadU(d, odd + k + v * lanes - n)));
      }
    }
    const auto centre = hn::Set(d, taps[kHalfbandCentre]);
#pragma GCC unroll 4
    for (int v = 0; v < kVectors; ++v) {
      const auto x = hn::LoadU(d, even + k + v * lanes - kHalfbandEvenHistory);
      hn::StoreU(hn::Add(sums[v], hn::Mul(centre, x)), d, out + k + v * lanes);
    }
  }
}

}  // namespace

void HalfbandRun(const double* taps, const double* odd, const double* even, int32_t count,
                 double* out) {
  int32_t k = 0;
  SumRuns<4>(hn::ScalableTag<double>(), taps, odd, even, k, count, out);
  SumRuns<1>(hn::ScalableTag<double>(), taps, odd, even, k, count, out);
  SumRuns<1>(hn::CappedTag<double, 4>(), taps, odd, even, k, count, out);
  SumRuns<1>(hn::CappedTag<double, 2>(), taps, odd, even, k, count, out);
  SumRuns<1>(hn::CappedTag<double, 1>(), taps, odd, even, k, count, out);
}

}  // namespace ostrel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ostrel {

void HalfbandLanes(const double* taps, const double* odd, const double* even, int32_t count,
                   double* out) {
  switch (ChosenLaneIsa()) {
#if HWY_TARGETS & HWY_AVX3
    case LaneIsa::kAvx512:
      return N_AVX3::HalfbandRun(taps, odd, even, count, out);
#endif
#if HWY_TARGETS & HWY_AVX2
    case LaneIsa::kAvx2:
      return N_AVX2::HalfbandRun(taps, odd, even, count, out);
#endif
    default:
      return N_SCALAR::HalfbandRun(taps, odd, even, count, out);
  }
}

}  // namespace ostrel
#endif  // HWY_ONCE
