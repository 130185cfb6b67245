// The editor layout, which the module installs as the plug-in's layout hook.
#pragma once

#include "platform/plug/editor_delegate.h"

namespace iplug::igraphics {
class IGraphics;
}

namespace ostrel {

// The editor's frame rate.
inline constexpr int kEditorFps = 60;

// Builds the editor on an empty control list, first at the back: palette and colours, the resize
// handle and scale limits, the background panel, hover tracking, the popup-menu style, the fonts,
// the header row, the instrument panel and power button, the on-screen keyboard (TagKeyboard),
// the rear panel (TagRearPanel, hidden), the value readout, the key handler, the preset browser
// and the welcome card. Runs at every open and again after RemoveEveryControl for a rebuild.
// UI thread.
void BuildEditorLayout(iplug::igraphics::IGEditorDelegate& plugin, iplug::igraphics::IGraphics& g);

}  // namespace ostrel
