// The kit painters.
#include "editor/kit_painters.h"

#include <cmath>

#include "editor/fonts.h"
#include "editor/palette.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::ICanvas;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::TextStyle;

namespace {

// Draws the kit look from plain canvas calls and keeps no state between them. DrawKitButton picks
// one content colour from the selected and enabled flags, then hands it to the icon and the label
// alike. Icons are laid out in fixed units around the centre of their rectangle, so a larger
// button gives them more space but not more size.
const iplug::igraphics::IStrokeOptions kRoundStroke{
    iplug::igraphics::ELineCap::Round, iplug::igraphics::ELineJoin::Round, 10.f, false};

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// The undo arc (s = +1) or its mirror image, the redo arc (s = -1): 225 degrees from the left
// over the top, with a filled head on its start pointing down.
void DrawHistoryArrow(ICanvas& g, float cx, float cy, float s, const IColor& color) {
  const float c = cy + 1.2f;
  g.PathReset();
  for (int i = 0; i <= 24; ++i) {
    // Angles run clockwise from the top in 24 steps of 9.375 degrees, from -90 (left) to 135
    // (lower right). The sign s flips x alone, so redo mirrors undo left to right.
    const double a = (i * 225.0 / 24.0 - 90.0) * kDegrees;
    const float x = cx + 4.6f * s * static_cast<float>(std::sin(a));
    const float y = c - 4.6f * static_cast<float>(std::cos(a));
    if (i == 0)
      g.PathBeginAt(x, y);
    else
      g.PathSegmentTo(x, y);
  }
  g.PathStrokeOutline(color, 1.5f, kRoundStroke);
  // The head is centred on x = cx - 4.6 * s, where the arc starts.
  g.FillTriangleShape(color, cx - 7.8f * s, c - 1.6f, cx - 1.4f * s, c - 1.6f, cx - 4.6f * s,
                      c + 3.f);
}

}  // namespace

void DrawKitIcon(ICanvas& g, int icon, const IRECT& r, const IColor& color) {
  const float cx = r.MW();
  const float cy = r.MH();
  switch (icon) {
    case KitIconPrevious:
      g.FillTriangleShape(color, cx + 3.f, cy - 4.f, cx + 3.f, cy + 4.f, cx - 3.f, cy);
      break;
    case KitIconNext:
      g.FillTriangleShape(color, cx - 3.f, cy - 4.f, cx - 3.f, cy + 4.f, cx + 3.f, cy);
      break;
    case KitIconUndo:
      DrawHistoryArrow(g, cx, cy, 1.f, color);
      break;
    case KitIconRedo:
      DrawHistoryArrow(g, cx, cy, -1.f, color);
      break;
    case KitIconMenu:
      for (float y : {cy - 4.f, cy, cy + 4.f}) {
        g.PathReset();
        g.PathBeginAt(cx - 6.f, y);
        g.PathSegmentTo(cx + 6.f, y);
        g.PathStrokeOutline(color, 1.4f, kRoundStroke);
      }
      break;
    case KitIconSave:
      g.PathReset();
      // Each PathBeginAt starts a separate figure, so the shaft, the arrowhead and the base line
      // share one stroke without lines joining them.
      g.PathBeginAt(cx, cy - 6.f);
      g.PathSegmentTo(cx, cy + 2.f);
      g.PathBeginAt(cx - 3.5f, cy - 1.5f);
      g.PathSegmentTo(cx, cy + 2.f);
      g.PathSegmentTo(cx + 3.5f, cy - 1.5f);
      g.PathBeginAt(cx - 6.f, cy + 5.f);
      g.PathSegmentTo(cx + 6.f, cy + 5.f);
      g.PathStrokeOutline(color, 1.4f, kRoundStroke);
      break;
    default:
      break;
  }
}

IColor KitDisabledColor(const ThemePalette& p) {
  return p.line == p.ink ? p.inkMuted : p.line;
}

IRECT KitOutlineRect(const IRECT& r) {
  // A one-unit stroke reaches half a unit to each side of its path. For L = 10.3 and R = 50.7 the
  // path lies at 10.5 and 49.5, so the lines cover 10 to 11 and 49 to 50.
  return IRECT(std::floor(r.L) + 0.5f, std::floor(r.T) + 0.5f, std::floor(r.R) - 0.5f,
               std::floor(r.B) - 0.5f);
}

void DrawKitButton(ICanvas& g, const IRECT& r, std::string_view label, int icon, bool selected,
                   bool hovered, bool enabled, float fontSize) {
  const ThemePalette& p = CurrentPalette;
  IColor content;
  // Selected wins over the other flags: a selected button looks the same whether or not it is
  // hovered or enabled.
  if (selected) {
    g.FillBox(p.accent, r);
    content = p.onAccent;
  } else {
    g.StrokeBox(hovered && enabled ? p.inkMuted : p.line, KitOutlineRect(r), nullptr, 1.f);
    content = enabled ? p.ink : KitDisabledColor(p);
  }
  // Icon and label are both centred in r, so a button given both has its label drawn over the
  // icon.
  if (icon != KitIconNone) DrawKitIcon(g, icon, r, content);
  if (!label.empty()) {
    const TextStyle style(fontSize, content, FontOfRole(selected ? MonoBoldFont : MonoFont),
                          EAlign::Center, EVAlign::Middle);
    g.DrawTextInBox(style, label, r);
  }
}

}  // namespace ostrel
