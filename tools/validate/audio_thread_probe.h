// The audio-thread probe: an LD_PRELOAD library that counts, on one armed thread, the heap
// calls, lock calls and system-call wrappers it passes on to the C library.
#pragma once

#include <cstdint>

extern "C" {

struct OstrelProbeCounts {
  uint64_t heapCalls;    // malloc, calloc, realloc, free, the aligned allocators
  uint64_t lockCalls;    // mutex, rwlock, spin lock, condition and semaphore waits, join
  uint64_t systemCalls;  // file, memory-map, sleep, poll, ioctl, syscall() and stdio wrappers
};

// Counting starts or stops for the calling thread only.
typedef void (*OstrelProbeArmFn)(int armed);
// The counts so far; `reset` sets them back to zero.
typedef OstrelProbeCounts (*OstrelProbeCountsFn)(int reset);
}

// The names the validator looks up once the probe is preloaded.
inline constexpr const char* kProbeArmSymbol = "ostrel_probe_arm";
inline constexpr const char* kProbeCountsSymbol = "ostrel_probe_counts";
