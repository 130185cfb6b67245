// The lane functions on a one-lane tag of the build's baseline instruction set: plain double
// arithmetic, the same on every system this is compiled for.
#include "engine/scalar_math.h"

#include "engine/lane_targets.h"
// Highway after our target list.
#include <hwy/highway.h>

#include "engine/lane_math-inl.h"

namespace ostrel {

namespace {

namespace hn = hwy::HWY_NAMESPACE;
using OneLane = hn::CappedTag<double, 1>;

}  // namespace

double Exp2(double x) {
  const OneLane d;
  return hn::GetLane(HWY_NAMESPACE::Exp2(d, hn::Set(d, x)));
}

double Sin(double x) {
  const OneLane d;
  return hn::GetLane(HWY_NAMESPACE::SinShort(d, hn::Set(d, x)));
}

}  // namespace ostrel
