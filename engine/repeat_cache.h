// The last argument and result of one costly function of one value.
#pragma once

#include <bit>
#include <cstdint>

namespace ostrel {

// A value held steady (a settled glide, a sustained envelope, a knob nobody turns) costs one
// call per stretch instead of one per sample. The argument is compared bit for bit, so the
// result is exactly what the call would have returned.
struct RepeatCache {
  uint64_t argumentBits = ~uint64_t{0};  // a NaN no arithmetic produces
  double result = 0.0;

  template <class Function>
  double Get(double argument, Function compute) {
    const uint64_t bits = std::bit_cast<uint64_t>(argument);
    if (bits != argumentBits) {
      argumentBits = bits;
      result = compute(argument);
    }
    return result;
  }
};

}  // namespace ostrel
