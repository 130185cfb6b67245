// The editor layout, which the module installs as the plug-in's layout hook.
#pragma once

#include <functional>

#include "platform/plug/editor_delegate.h"

namespace iplug::igraphics {
class IGraphics;
}

namespace ostrel {

class PresetStepper;

// The preset bar and the browser live in the layer above the editor; the module hands the layout
// the two steps that attach them. [ui-thread]
struct PresetControlsAttach {
  // In the header row: attaches the preset field (TagPresetField) and returns the bar that "["
  // and "]" step, or null.
  std::function<PresetStepper*(iplug::igraphics::IGraphics&)> presetField;
  // Over everything but the welcome card: attaches the browser (TagBrowser) and links it with
  // the preset field.
  std::function<void(iplug::igraphics::IGraphics&)> browser;
};

// The editor's frame rate.
inline constexpr int kEditorFps = 60;

// Builds the editor on an empty control list, first at the back: palette and colours, the resize
// handle and scale limits, the background panel, hover tracking, the popup-menu style, the fonts,
// the header row, the instrument panel and power button, the on-screen keyboard (TagKeyboard),
// the rear panel (TagRearPanel, hidden), the value readout, the key handler, the preset browser
// and the welcome card. Runs at every open and again after RemoveEveryControl for a rebuild.
// Without `presets` steps there is no preset field and no browser. [ui-thread]
void BuildEditorLayout(iplug::igraphics::IGEditorDelegate& plugin, iplug::igraphics::IGraphics& g,
                       const PresetControlsAttach& presets = {});

}  // namespace ostrel
