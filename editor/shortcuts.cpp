// The keyboard shortcuts.
#include "editor/shortcuts.h"

#include <cstdint>

#include "core/control_tags.h"
#include "core/params.h"
#include "editor/header_actions.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

namespace {

// The browser's text fields need every key: X11 leaves the keyboard with the editor while the
// pointer is elsewhere, so a name typed into the browser must not toggle power on "b".
bool OpenBrowserTakes(iplug::igraphics::IGraphics& g, const iplug::IKeyPress& key, bool& used) {
  iplug::igraphics::IControl* browser = g.ControlByTag(TagBrowser);
  if (browser == nullptr || browser->IsHidden()) return false;
  used = browser->AcceptKey(g.PointerX(), g.PointerY(), key);
  return true;
}

void TogglePower(iplug::igraphics::IGraphics& g) {
  iplug::igraphics::IGEditorDelegate& plugin = g.GetDelegate();
  const iplug::IParam* power = plugin.GetParam(kPowerOff);
  if (power == nullptr) return;
  const double value = power->NormalisedValue() >= 0.5 ? 0.0 : 1.0;
  plugin.BeginEditGesture(kPowerOff);
  plugin.SetParamFromEditor(kPowerOff, value);
  plugin.EndEditGesture(kPowerOff);
  g.ForEachControlOfParam(kPowerOff, [value](iplug::igraphics::IControl& c) {
    c.StoreControlValue(value);
    c.MarkDirty(false);
  });
}

}  // namespace

bool HandleShortcutKey(iplug::igraphics::IGraphics& g, const iplug::IKeyPress& key,
                       PresetStepper* presetBar) {
  bool used = false;
  if (OpenBrowserTakes(g, key, used)) return used;
  iplug::igraphics::IGEditorDelegate& plugin = g.GetDelegate();
  if (key.vk == 'Z' && key.ctrl) {
    if (key.shift)
      SendRedo(plugin);
    else
      SendUndo(plugin);
    return true;
  }
  if (key.ctrl || key.alt) return false;
  if (key.vk == 'B') {
    TogglePower(g);
    return true;
  }
  if (key.vk == 'T') {
    const int32_t other = -1;
    plugin.SendEditorMessage(MsgSelectSlot, -1, sizeof other, &other);
    return true;
  }
  // The preset bar's step: the only shortcut that needs more than the plug-in.
  if (presetBar == nullptr) return false;
  if (key.text[0] == '[') {
    presetBar->StepPreset(-1);
    return true;
  }
  if (key.text[0] == ']') {
    presetBar->StepPreset(+1);
    return true;
  }
  return false;
}

}  // namespace ostrel
