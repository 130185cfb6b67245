// The steady clock in nanoseconds and seconds (CPU meter, undo grouping, idle timing).
#pragma once

#include <cstdint>

namespace iplug {

// [any-thread] reads CLOCK_MONOTONIC through the vDSO, no system call on x86-64.
int64_t SteadyClockNanoseconds();
double SteadyClockSeconds();

}  // namespace iplug
