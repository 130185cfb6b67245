// The instruction sets every lane kernel is compiled for: AVX-512, AVX2, and the plain one-lane
// code that runs on any x86-64. Included before Highway's foreach_target.h.
#pragma once

#ifndef HWY_TARGETS
#define HWY_TARGETS (HWY_AVX3 | HWY_AVX2 | HWY_SCALAR)
#endif
