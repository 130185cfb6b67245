// The module's entry: the factory and the create function.
#include "module/plugin_entry.h"

#include <new>

#include "platform/os/process_lock.h"
#include "platform/plug/plugin_factory.h"

namespace ostrel {

namespace {

// Gives the host its way in: GetPluginFactory hands out the factory, passing RegisterClasses to
// enter the class and its create function, and NewPluginInstance makes an Ostrel and fits it with
// the editor's hooks. The hooks only run later, when graphics, a layout, a view or the keyboard
// control is asked for. Both entry functions turn an exception into null.
void RegisterClasses(iplug::PluginFactory& factory) {
  factory.RegisterFactoryClass(ProcessorClassInfo(), &NewPluginInstance);
}

}  // namespace

Steinberg::FUnknown* NewPluginInstance() {
  iplug::ScopedProcessLock lock;
  try {
    Ostrel* plug = new (std::nothrow) Ostrel();
    if (plug == nullptr) return nullptr;
    InstallEditorHooks(*plug);
    // Going through IAudioProcessor fixes which base the returned FUnknown pointer refers to.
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
