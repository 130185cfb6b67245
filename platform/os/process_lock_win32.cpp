// The process-wide lock on Windows. The threads library here has no constant-initialised mutex,
// so the lock is made on first use (the guard of a function-local object is thread-safe) and
// lives until the process ends.
#include "platform/os/process_lock.h"

namespace iplug {

std::mutex& ProcessWideLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace iplug
