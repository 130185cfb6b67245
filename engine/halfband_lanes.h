// The half-band decimator's sums for a run of consecutive input pairs, side by side in SIMD
// lanes, on the instruction set the voice lanes use.
#pragma once

#include <cstdint>

namespace ostrel {

// For k in [0, count): out[k] = 0 + taps[0] x odd[k] + taps[2] x odd[k - 1] + ... +
// taps[46] x odd[k - 23], then + taps[23] x even[k - 11], added in that order, so every output
// is bit for bit the one-pair sum. odd[-23..count) and even[-11..count) must be readable.
// [audio-thread] no allocation, no lock.
void HalfbandLanes(const double* taps, const double* odd, const double* even, int32_t count,
                   double* out);

}  // namespace ostrel
