// The header's "kit" look: thin one-unit outlines, monospaced capitals, an accent block for the
// selected state and a handful of small vector icons. [ui-thread] the painters read CurrentPalette
// and the font roles at every call, so a theme change shows at the next paint.
#pragma once

#include <string_view>

#include "editor/palette.h"
#include "platform/graphics/canvas.h"

namespace ostrel {

// Kit icon ids; any other value draws nothing.
enum KitIcon : int {
  KitIconNone = 0,
  KitIconPrevious = 1,
  KitIconNext = 2,
  KitIconUndo = 3,
  KitIconRedo = 4,
  KitIconMenu = 5,
  KitIconSave = 6,
};

// One icon centred in `r`, drawn in `color` (strokes with round caps and joins).
void DrawKitIcon(iplug::igraphics::ICanvas& g, int icon, const iplug::igraphics::IRECT& r,
                 const iplug::igraphics::IColor& color);

// A whole kit button in `r`: an accent block when selected, else a pixel-aligned one-unit outline
// (inkMuted while hovered and enabled, else line); then the icon, then the label centred in
// MonoBoldFont when selected, MonoFont otherwise, `fontSize` units high. Content is onAccent when
// selected, ink when enabled, KitDisabledColor when disabled. An empty label draws no text.
void DrawKitButton(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& r,
                   std::string_view label, int icon, bool selected, bool hovered, bool enabled,
                   float fontSize);

// The content colour of a disabled button: line, or inkMuted where the palette's line is its ink
// (the light palette), so that a disabled Undo never looks like an enabled one.
iplug::igraphics::IColor KitDisabledColor(const ThemePalette& p);

// The rectangle whose one-unit outline falls on whole device pixels at scale 1: floor(L) + 0.5,
// floor(T) + 0.5, floor(R) - 0.5, floor(B) - 0.5.
iplug::igraphics::IRECT KitOutlineRect(const iplug::igraphics::IRECT& r);

}  // namespace ostrel
