// The framework's periodic idle timer, driven by the host's run loop on its UI thread.
#pragma once

#include <atomic>
#include <functional>

#include "platform/vst3/run_loop.h"

namespace iplug {

// Ticks only while attached to a run loop. Two sources: the host's own (from the context or the
// component handler) and one attached later by the editor view (from its IPlugFrame); the view's
// wins while it is attached. [ui-thread] for every member.
class PeriodicTimer final : public Steinberg::Linux::ITimerHandler {
 public:
  PeriodicTimer(int intervalMs, std::function<void()> onTick);
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  void SetHostRunLoop(Steinberg::Linux::IRunLoop* loop);
  void AttachViewRunLoop(Steinberg::Linux::IRunLoop* loop);
  void DetachViewRunLoop(Steinberg::Linux::IRunLoop* loop);
  // Unregisters and forgets both run loops.
  void DetachAll();
  bool IsRunning() const { return active_ != nullptr || systemTimer_ != nullptr; }
  int IntervalMs() const { return intervalMs_; }

  // ITimerHandler. [ui-thread]
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return ++refs_; }
  Steinberg::uint32 release() override {
    return --refs_;
  }  // owned by the plug-in, never deleted here
  void onTimer() override;

 private:
  void Reattach();
  // Where the system has a timer of its own and no run loop came (Windows hosts offer none),
  // ticks on it from construction until DetachAll; elsewhere nothing.
  void UpdateSystemTimer();

  int intervalMs_;
  std::function<void()> onTick_;
  std::atomic<Steinberg::uint32> refs_{1};
  Steinberg::Linux::IRunLoop* hostLoop_ = nullptr;
  Steinberg::Linux::IRunLoop* viewLoop_ = nullptr;
  Steinberg::Linux::IRunLoop* active_ = nullptr;
  bool detached_ = false;
  void* systemTimer_ = nullptr;
};

}  // namespace iplug
