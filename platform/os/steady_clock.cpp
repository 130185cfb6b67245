// The steady clock.
#include "platform/os/steady_clock.h"

#include <chrono>

namespace iplug {

// Readings count from an arbitrary origin, so only differences mean anything; 1500000000
// nanoseconds reads as 1.5 seconds.
int64_t SteadyClockNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double SteadyClockSeconds() {
  return static_cast<double>(SteadyClockNanoseconds()) * 1e-9;
}

}  // namespace iplug
