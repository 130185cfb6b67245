// The module's entry: the factory, the create function and the editor hooks.
#include "module/plugin_entry.h"

#include <new>

#include "browser/preset_controls.h"
#include "core/control_tags.h"
#include "core/editor_size.h"
#include "core/held_keys_display.h"
#include "core/settings.h"
#include "editor/layout.h"
#include "platform/graphics/igraphics.h"
#include "platform/graphics/plug_view.h"
#include "platform/os/process_lock.h"
#include "platform/plug/plugin_factory.h"

namespace ostrel {

namespace {

void RegisterClasses(iplug::PluginFactory& factory) {
  factory.RegisterFactoryClass(ProcessorClassInfo(), &NewPluginInstance);
}

}  // namespace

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

Steinberg::FUnknown* NewPluginInstance() {
  iplug::ScopedProcessLock lock;
  try {
    Ostrel* plug = new (std::nothrow) Ostrel();
    if (plug == nullptr) return nullptr;
    InstallEditorHooks(*plug);
    return static_cast<Steinberg::Vst::IAudioProcessor*>(plug);
  } catch (...) {
    return nullptr;  // nothing is thrown to the host
  }
}

}  // namespace ostrel

extern "C" OSTREL_EXPORT Steinberg::IPluginFactory* GetPluginFactory() {
  try {
    return iplug::AcquireModuleFactory(ostrel::ModuleFactoryInfo(), &ostrel::RegisterClasses);
  } catch (...) {
    return nullptr;
  }
}
