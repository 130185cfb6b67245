// The instruction sets every lane kernel is compiled for: AVX-512, AVX2, and the plain one-lane
// code that runs on any x86-64. Included before Highway's foreach_target.h.
#pragma once

// Highway picks its own list from the compiler; these settings trim it to ours. Its one-lane
// target is its baseline only where it counts its emulated 128-bit one broken (GCC before 12.3),
// so that is asked for here and every compiler builds the same baseline.
#ifndef HWY_BROKEN_EMU128
#define HWY_BROKEN_EMU128 1
#endif
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4 | HWY_AVX3_DL)
#endif
