// The on-screen keyboard as the plug-in sees it: the held MIDI notes it shows, handed over by
// the idle tick. The editor's keyboard implements it; the plug-in class never sees the control.
#pragma once

#include <cstdint>

namespace ostrel {

// Four words of held notes, bit (k mod 32) of word k / 32 for note k. The control tagged
// TagKeyboard offers it; the tick finds it through Ostrel::HeldKeysHook and repaints it through
// IEditorControls. [ui-thread]
class HeldKeysDisplay {
 public:
  virtual uint32_t HeldKeyWord(int word) const = 0;
  // Stores a word without redrawing; the tick marks the control dirty once afterwards.
  virtual void StoreHeldKeyWord(int word, uint32_t bits) = 0;

 protected:
  ~HeldKeysDisplay() = default;
};

}  // namespace ostrel
