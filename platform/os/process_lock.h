// The process-wide lock: one statically initialised mutex shared by every instance in the module.
#pragma once

#include <mutex>

namespace iplug {

// [any-thread] but the audio thread. Valid from load to unload: it needs no construction at run
// time.
std::mutex& ProcessWideLock();

// Holds the process-wide lock for a scope.
class ScopedProcessLock {
 public:
  ScopedProcessLock() : lock_(ProcessWideLock()) {}
  ScopedProcessLock(const ScopedProcessLock&) = delete;
  ScopedProcessLock& operator=(const ScopedProcessLock&) = delete;

 private:
  std::lock_guard<std::mutex> lock_;
};

}  // namespace iplug
