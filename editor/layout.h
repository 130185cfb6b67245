// The editor layout, which the module installs as the plug-in's layout hook.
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

}  // namespace ostrel
