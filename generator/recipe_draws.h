// The recipes' draws on GenRandom: uniform ranges, coins, signed ranges and picks.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "generator/gen_random.h"

namespace ostrel {

// In [a, b): one unit draw, scaled in double precision.
inline double U(GenRandom& rng, double a, double b) {
  double u = rng.NextUnit();
  return u * (b - a) + a;
}
// True with probability p: one unit draw.
inline bool C(GenRandom& rng, double p) {
  return rng.NextUnit() < p;
}
// The sign first (a coin, true positive), then the size.
inline double SignedU(GenRandom& rng, double a, double b) {
  bool positive = C(rng, 0.5);
  double size = U(rng, a, b);
  return positive ? size : -size;
}
// One of the values, in the order listed: one pick.
inline int32_t P(GenRandom& rng, std::initializer_list<int32_t> values) {
  return values.begin()[rng.Pick(static_cast<uint32_t>(values.size()))];
}

}  // namespace ostrel
