// How the preset field and the browser join the editor: the layout's two attach steps.
#pragma once

#include "editor/layout.h"

namespace ostrel {

// The preset field in the header (436, 18)-(776, 42) under TagPresetField, and the browser over
// the whole editor under TagBrowser, linked: the bar holds the browser, the browser's callbacks
// reach the bar. [ui-thread]
PresetControlsAttach PresetControlSteps();

}  // namespace ostrel
