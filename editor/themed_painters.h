// The themed painters shared by the popup menu and the browser: panel, button frame, spaced text.
// [ui-thread] painters read UiColors, which the layout rewrites at every build.
#pragma once

#include <string_view>

#include "platform/graphics/canvas.h"

namespace ostrel {

// A rounded panel in UiColors panel, outlined 1 unit in UiColors line, snapped to the pixel
// grid; `opacity` (clamped to 0..1) scales both alphas.
void DrawThemedPanel(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& r, float radius,
                     float opacity);
// A rounded frame filled with UiColors raised and outlined 1 unit on the snapped rectangle in
// UiColors line when highlighted, else UiColors field.
void DrawThemedButtonFrame(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& r,
                           float radius, bool highlighted);
// `text` one glyph at a time, `spacing` units apart, from the left edge of `r` or centred in it.
// A sequence cut short at the end of the text counts as one glyph of the bytes left.
void DrawSpacedText(iplug::igraphics::ICanvas& g, const iplug::igraphics::TextStyle& style,
                    std::string_view text, const iplug::igraphics::IRECT& r, float spacing,
                    bool centred);

}  // namespace ostrel
