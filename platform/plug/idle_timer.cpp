// The idle timer.
#include "platform/plug/idle_timer.h"

#include <utility>

namespace iplug {

using namespace Steinberg;
using Steinberg::Linux::IRunLoop;

namespace {
// Takes the new reference before it drops the old one, so a slot holds at most one reference; a
// null loop just empties the slot.
void Hold(IRunLoop*& slot, IRunLoop* loop) {
  if (loop == slot) return;
  if (loop != nullptr) loop->addRef();
  if (slot != nullptr) slot->release();
  slot = loop;
}
}  // namespace

PeriodicTimer::PeriodicTimer(int intervalMs, std::function<void()> onTick)
    : intervalMs_(intervalMs), onTick_(std::move(onTick)) {
  UpdateSystemTimer();
}

PeriodicTimer::~PeriodicTimer() {
  DetachAll();
}

void PeriodicTimer::SetHostRunLoop(IRunLoop* loop) {
  Hold(hostLoop_, loop);
  Reattach();
}

void PeriodicTimer::AttachViewRunLoop(IRunLoop* loop) {
  Hold(viewLoop_, loop);
  Reattach();
}

void PeriodicTimer::DetachViewRunLoop(IRunLoop* loop) {
  // A view may detach after another has attached its own loop, so a loop that is not the current
  // one is ignored; null detaches whichever is there.
  if (loop != nullptr && loop != viewLoop_) return;
  Hold(viewLoop_, nullptr);
  Reattach();
}

void PeriodicTimer::DetachAll() {
  // Set before Reattach, so that UpdateSystemTimer sees it and starts no system timer once both
  // run loops are gone.
  detached_ = true;
  Hold(viewLoop_, nullptr);
  Hold(hostLoop_, nullptr);
  Reattach();
}

void PeriodicTimer::Reattach() {
  IRunLoop* wanted = viewLoop_ != nullptr ? viewLoop_ : hostLoop_;
  if (wanted == active_) {
    UpdateSystemTimer();
    return;
  }
  if (active_ != nullptr) {
    // active_ has a reference of its own, apart from the two slots, so the loop is still alive
    // here although Hold may just have let go of it.
    active_->unregisterTimer(this);
    active_->release();
    active_ = nullptr;
  }
  if (wanted != nullptr &&
      wanted->registerTimer(this, static_cast<uint64>(intervalMs_)) == kResultOk) {
    wanted->addRef();
    active_ = wanted;
  }
  UpdateSystemTimer();
}

tresult PeriodicTimer::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknown::iid.Matches(iid) || Linux::ITimerHandler::iid.Matches(iid)) {
    addRef();
    *obj = static_cast<Linux::ITimerHandler*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

void PeriodicTimer::onTimer() {
  if (onTick_) onTick_();
}

}  // namespace iplug
