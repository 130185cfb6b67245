// The process-wide lock.
#include "platform/os/process_lock.h"

namespace iplug {

namespace {
// constinit: no static-initialisation order to get wrong, nothing to release at exit.
constinit std::mutex gProcessLock;
}  // namespace

std::mutex& ProcessWideLock() {
  return gProcessLock;
}

}  // namespace iplug
