// Host context interfaces handed to initialize: the host's name and its supported interfaces.
// [ui-thread]
#pragma once

#include "platform/vst3/component.h"

namespace Steinberg::Vst {

class IHostApplication : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
  virtual tresult getName(String128 name) = 0;
  virtual tresult createInstance(TUID cid, TUID iidWanted, void** obj) = 0;
};

class IPlugInterfaceSupport : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA);
  virtual tresult isPlugInterfaceSupported(const TUID iidWanted) = 0;
};

// Only named so a plug-in can refuse it: a single component does not connect to itself.
class IConnectionPoint : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
};

}  // namespace Steinberg::Vst
