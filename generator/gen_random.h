// The generator of one GEN generation: 64-bit xorshift and its three draws.
#pragma once

#include <cstdint>

namespace ostrel {

// One sequence serves a whole generation: the sub-type, "Drift", every recipe draw and every
// further attempt, so a seed fixes the result bit for bit.
struct GenRandom {
  uint64_t state = 0;

  void Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
  }
  // A multiple of 2^-24 in [0, 1), from bits 11 to 34 of the state.
  double NextUnit() {
    Next();
    return static_cast<double>((state >> 11) & 0xFFFFFFu) * (1.0 / 16777216.0);
  }
  // An index 0..n-1 (n at least 1).
  uint32_t Pick(uint32_t n) {
    Next();
    return static_cast<uint32_t>(state >> 11) % n;
  }
};

}  // namespace ostrel
