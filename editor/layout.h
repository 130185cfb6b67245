// The editor layout and the hooks through which a plug-in opens its editor.
#pragma once

#include "platform/plug/editor_delegate.h"

namespace iplug::igraphics {
class IGraphics;
}

namespace ostrel {

// The editor's base size in editor units and its frame rate.
inline constexpr int kEditorWidth = 1488;
inline constexpr int kEditorHeight = 680;
inline constexpr int kEditorFps = 60;

// Builds the editor on an empty control list: palette and colours, the resize handle and scale
// limits, the background panel, hover tracking, the popup-menu style and the fonts. Runs at
// every open and again after RemoveEveryControl for a rebuild. UI thread.
void BuildEditorLayout(iplug::igraphics::IGEditorDelegate& plugin, iplug::igraphics::IGraphics& g);

// Installs on `plugin` the make-graphics hook (reads "ui.cfg" on its first call in the process,
// then makes the graphics at the base size, 60 frames a second and UiScale), the layout hook
// (BuildEditorLayout) and the view maker for the host's "editor" view. UI thread.
void InstallEditorHooks(iplug::igraphics::IGEditorDelegate& plugin);

}  // namespace ostrel
