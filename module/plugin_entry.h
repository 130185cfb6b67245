// Where the plug-in and its editor are put together: the only code that names both. The module's
// create function builds an Ostrel and installs the editor's hooks on it.
#pragma once

#include "core/ostrel.h"

namespace ostrel {

// Installs on `plug` the make-graphics hook (makes sure "ui.cfg" has been read, then makes the
// graphics at the base size, kEditorFps frames a second and UiScale), the layout hook
// (BuildEditorLayout with the preset field and the browser), the view maker for the host's
// "editor" view and the held-keys lookup the idle tick uses. [ui-thread]
void InstallEditorHooks(Ostrel& plug);

// The create function: one Ostrel with its editor hooks, built under the process-wide lock and
// returned as its audio processor with one reference; null when none came out. Never throws.
Steinberg::FUnknown* NewPluginInstance();

}  // namespace ostrel

// The module's factory; every call adds a reference to the same object.
extern "C" OSTREL_EXPORT Steinberg::IPluginFactory* GetPluginFactory();
