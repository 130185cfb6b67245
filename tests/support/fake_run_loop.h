// A run loop a test host offers: it keeps the timers the plug-in registers and fires them on
// demand; counts its references (the host owns it).
#pragma once

#include <map>
#include <vector>

#include "platform/vst3/vst3.h"

namespace ostrel::test {

// Lets a test drive a plug-in's timers by hand: no clock runs here, so a registered handler is
// called only when the test calls Fire. The component handler below is the way in, since a query
// for IRunLoop made to it goes on to the loop it holds. The test then reads the public members to
// see which timers are registered, how the references stand and which values were reported.
class FakeRunLoop final : public Steinberg::Linux::IRunLoop {
 public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override {
    if (Steinberg::Linux::IRunLoop::iid.Matches(iid) || Steinberg::FUnknown::iid.Matches(iid)) {
      *obj = this;
      // The count starts at 1 for the owner, so balanced queries and releases bring it back to 1.
      addRef();
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 addRef() override { return ++refs; }
  Steinberg::uint32 release() override { return --refs; }
  // Accepted but not kept: no descriptor is ever watched.
  Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler*, int) override {
    return Steinberg::kResultOk;
  }
  Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler*) override {
    return Steinberg::kResultOk;
  }
  Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                   Steinberg::uint64 ms) override {
    timers.push_back(handler);
    // One value for the whole loop: a later registration overwrites it.
    intervalMs = ms;
    return Steinberg::kResultOk;
  }
  Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override {
    // Drops every entry of the handler, and reports success even when there was none.
    std::erase(timers, handler);
    return Steinberg::kResultOk;
  }
  void Fire() {
    // Walks a copy, because onTimer may register or unregister timers and so change the vector.
    for (auto* t : std::vector<Steinberg::Linux::ITimerHandler*>(timers)) t->onTimer();
  }
  std::vector<Steinberg::Linux::ITimerHandler*> timers;
  Steinberg::uint64 intervalMs = 0;
  Steinberg::uint32 refs = 1;
};

// A component handler that also offers a run loop, as some hosts do; records the last value the
// plug-in reported for each parameter.
class HandlerWithRunLoop final : public Steinberg::Vst::IComponentHandler {
 public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override {
    // The loop answers for itself, so its own count takes the reference.
    if (Steinberg::Linux::IRunLoop::iid.Matches(iid)) return loop.queryInterface(iid, obj);
    if (Steinberg::Vst::IComponentHandler::iid.Matches(iid) ||
        Steinberg::FUnknown::iid.Matches(iid)) {
      *obj = this;
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  // Fixed answers: the test owns this object, and no release ever reports zero.
  Steinberg::uint32 addRef() override { return 2; }
  Steinberg::uint32 release() override { return 1; }
  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id,
                                 Steinberg::Vst::ParamValue value) override {
    performed[id] = value;
    return Steinberg::kResultOk;
  }
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
  std::map<Steinberg::Vst::ParamID, double> performed;
  FakeRunLoop loop;
};

}  // namespace ostrel::test
