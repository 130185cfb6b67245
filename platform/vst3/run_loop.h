// The Linux host's run loop: file-descriptor handlers and timers called on the host's UI thread.
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg::Linux {

using FileDescriptor = int;
using TimerInterval = uint64;  // milliseconds

// Plug-in side; onFDIsSet runs on the host's UI thread. [ui-thread]
class IEventHandler : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
  virtual void onFDIsSet(FileDescriptor fd) = 0;
};

// Plug-in side; onTimer runs on the host's UI thread. [ui-thread]
class ITimerHandler : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
  virtual void onTimer() = 0;
};

// Host side, reached by queryInterface on the IPlugFrame, the component handler or the context.
class IRunLoop : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
  virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
};

}  // namespace Steinberg::Linux
