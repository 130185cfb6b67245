// Linux hosts drive the idle timer through their run loop: no timer of the system's own.
#include "platform/plug/idle_timer.h"

namespace iplug {

void PeriodicTimer::UpdateSystemTimer() {}

}  // namespace iplug
