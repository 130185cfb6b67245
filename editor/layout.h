// The editor layout and the hooks through which a plug-in opens its editor.
#pragma once

#include "platform/plug/editor_delegate.h"

namespace iplug::igraphics {
class IGraphics;
}

namespace ostrel {

// The editor's frame rate.
inline constexpr int kEditorFps = 60;

// Builds the editor on an empty control list: palette and colours, the resize handle and scale
// limits, the background panel, hover tracking, the popup-menu style, the fonts, the instrument
// panel with its controls, the power button and the value readout. Runs at every open and again
// after RemoveEveryControl for a rebuild. UI thread.
void BuildEditorLayout(iplug::igraphics::IGEditorDelegate& plugin, iplug::igraphics::IGraphics& g);

// Installs on `plugin` the make-graphics hook (makes sure "ui.cfg" has been read, then makes the
// graphics at the base size, 60 frames a second and UiScale), the layout hook
// (BuildEditorLayout) and the view maker for the host's "editor" view. UI thread.
void InstallEditorHooks(iplug::igraphics::IGEditorDelegate& plugin);

}  // namespace ostrel
