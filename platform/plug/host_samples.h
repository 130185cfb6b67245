// Samples as the host receives them: a value too small for a normal number of the host's sample
// size goes out as a zero of its sign, since hosts and effects that do not flush such numbers
// slow down on them; every other value passes bit for bit. No branch: the choice is a select on
// the exponent bits, so the loops stay vector code on the audio thread.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>

namespace iplug {

inline double FlushedForHost(double v) {
  // Compared as a double (no 64-bit integer compare before SSE4.1 keeps the loop scalar); a
  // comparison takes a subnormal at full speed.
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const uint64_t keep =
      std::bit_cast<double>(bits & 0x7FFFFFFFFFFFFFFFull) < DBL_MIN ? 0x8000000000000000ull : ~0ull;
  return std::bit_cast<double>(bits & keep);
}

inline float FlushedForHost(float v) {
  const uint32_t bits = std::bit_cast<uint32_t>(v);
  const uint32_t sign = bits & 0x80000000u;
  return std::bit_cast<float>((bits & 0x7F800000u) != 0 ? bits : sign);
}

// A rendered block into the host's 32-bit buffer: converted, then flushed as a float, so a value
// that is normal as a double but subnormal as a float goes out as zero too.
inline void WriteHostFloats(float* dst, const double* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = FlushedForHost(static_cast<float>(src[i]));
}

// A rendered block already in the host's 64-bit buffer, flushed in place.
inline void FlushHostDoubles(double* samples, int n) {
  for (int i = 0; i < n; ++i) samples[i] = FlushedForHost(samples[i]);
}

}  // namespace iplug
