// A scoped guard that runs the engine with flush-to-zero and denormals-are-zero set.
#pragma once

#include <xmmintrin.h>

namespace ostrel {

// The audio driver, the offline audition and the tests render inside one of these, so decaying
// filter and envelope tails never fall into slow denormal arithmetic. Restores the caller's
// MXCSR on leaving. [any-thread] affects only the calling thread.
class ScopedDenormalsOff {
 public:
  ScopedDenormalsOff() : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
  }
  ~ScopedDenormalsOff() { _mm_setcsr(saved_); }
  ScopedDenormalsOff(const ScopedDenormalsOff&) = delete;
  ScopedDenormalsOff& operator=(const ScopedDenormalsOff&) = delete;

 private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned saved_;
};

}  // namespace ostrel
