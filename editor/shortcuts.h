// The editor's keyboard shortcuts, wherever the pointer is: Ctrl+Z undo, Ctrl+Shift+Z redo,
// B power, T the other compare slot, "[" and "]" the previous and next preset. [ui-thread]
#pragma once

namespace iplug {
struct IKeyPress;
}
namespace iplug::igraphics {
class IGraphics;
}

namespace ostrel {

// What the shortcuts need of the preset bar: one step through the presets (-1 back, +1 on).
class PresetStepper {
 public:
  virtual void StepPreset(int direction) = 0;

 protected:
  ~PresetStepper() = default;
};

// One key-down; true when it was used (the rest goes on to the host). First the open preset
// browser (the visible control tagged TagBrowser) gets every key, wherever the pointer is, and
// its answer stands: typing a name there never reaches the shortcuts (a browser under the
// pointer that declined the key is asked once more; a declined key changes nothing in it).
// Then, in order: Z with Ctrl (Shift: redo, else undo; Alt not looked at); any other Ctrl key
// and any Alt key: unused; B toggles "Power Off" outside the undo history; T switches slots;
// then, with a preset bar, the typed text "[" or "]" steps the presets. Letters are matched on
// their key's code, the brackets on the typed text's first byte.
bool HandleShortcutKey(iplug::igraphics::IGraphics& g, const iplug::IKeyPress& key,
                       PresetStepper* presetBar);

}  // namespace ostrel
