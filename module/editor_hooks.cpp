// The editor's hooks on a new instance: the graphics, the layout, the host's view, the keyboard.
#include "browser/preset_controls.h"
#include "core/control_tags.h"
#include "core/editor_size.h"
#include "core/held_keys_display.h"
#include "core/settings.h"
#include "editor/layout.h"
#include "module/plugin_entry.h"
#include "platform/graphics/igraphics.h"
#include "platform/graphics/plug_view.h"

namespace ostrel {

void InstallEditorHooks(Ostrel& plug) {
  Ostrel* p = &plug;
  plug.MakeGraphicsHook = [p]() -> iplug::igraphics::IGraphics* {
    // [ui-thread] The settings are normally read when the first instance was built already.
    LoadUiConfigOnce();
    return iplug::igraphics::CreateWindowGraphics(*p, kEditorBaseWidth, kEditorBaseHeight,
                                                  kEditorFps, UiScale);
  };
  plug.LayoutHook = [p](iplug::igraphics::IGraphics* g) {
    if (g != nullptr) BuildEditorLayout(*p, *g, PresetControlSteps());
  };
  plug.MakeEditorView = [](iplug::igraphics::IGEditorDelegate& d) {
    return iplug::igraphics::MakePlugView(d);
  };
  plug.HeldKeysHook = [p]() -> HeldKeysDisplay* {
    const iplug::igraphics::IGraphics* g = p->GetUI();
    return g != nullptr ? dynamic_cast<HeldKeysDisplay*>(g->ControlByTag(TagKeyboard)) : nullptr;
  };
}

}  // namespace ostrel
