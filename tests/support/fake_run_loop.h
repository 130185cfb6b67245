// A run loop a test host offers: it keeps the timers the plug-in registers and fires them on
// demand; counts its references (the host owns it).
#pragma once

#include <vector>

#include "platform/vst3/vst3.h"

namespace ostrel::test {

class FakeRunLoop final : public Steinberg::Linux::IRunLoop {
 public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override {
    if (Steinberg::Linux::IRunLoop::iid.Matches(iid) || Steinberg::FUnknown::iid.Matches(iid)) {
      *obj = this;
      addRef();
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 addRef() override { return ++refs; }
  Steinberg::uint32 release() override { return --refs; }
  Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler*, int) override {
    return Steinberg::kResultOk;
  }
  Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler*) override {
    return Steinberg::kResultOk;
  }
  Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                   Steinberg::uint64 ms) override {
    timers.push_back(handler);
    intervalMs = ms;
    return Steinberg::kResultOk;
  }
  Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override {
    std::erase(timers, handler);
    return Steinberg::kResultOk;
  }
  void Fire() {
    for (auto* t : std::vector<Steinberg::Linux::ITimerHandler*>(timers)) t->onTimer();
  }
  std::vector<Steinberg::Linux::ITimerHandler*> timers;
  Steinberg::uint64 intervalMs = 0;
  Steinberg::uint32 refs = 1;
};

}  // namespace ostrel::test
