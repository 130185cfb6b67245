// The header strip.
#include "editor/head_strip.h"

#include "core/editor_requests.h"
#include "core/plugin_config.h"
#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/palette.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::ICanvas;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;
using iplug::igraphics::TextStyle;

namespace {

// Paints the header strip and posts the maker's web address when the link is pressed. Hits limits
// the mouse to LinkZone, so PressAt needs no position check of its own. FitTextSize yields both
// the link's text size and its measured width, and Paint uses that width to place the accent box
// beside the right-aligned text.
constexpr float kLinkSizeLargest = 15.f;
constexpr float kLinkSizeSmallest = 9.f;
constexpr float kLinkSizeStep = 0.5f;

}  // namespace

const char* MakerWebAddress() {
  return OstrelConfig().mfrUrl;
}
const char* MakerMailAddress() {
  return OstrelConfig().mfrEmail;
}

float FitTextSize(ICanvas& g, const std::string& fontId, const std::string& text, float maxWidth,
                  float& width) {
  float size = kLinkSizeLargest;
  TextStyle style(size, {}, fontId, EAlign::Far, EVAlign::Middle);
  width = g.MeasureTextBox(style, text);
  // If size 15 measures 175 against a limit of 168 and width scales with size, 14.5 gives about
  // 169.2 and 14 about 163.3, so 14 is returned. Steps of 0.5 are exact in a float, so the loop
  // lands on 9 and ends even when the text is still too wide.
  while (width > maxWidth && size > kLinkSizeSmallest) {
    size -= kLinkSizeStep;
    style.size = size;
    width = g.MeasureTextBox(style, text);
  }
  return size;
}

Tz88Head::Tz88Head(const IRECT& bounds, float inset, std::string linkText)
    : ZrHoverControl(bounds), inset_(inset), linkText_(std::move(linkText)) {}

IRECT Tz88Head::LinkZone() const {
  const IRECT& b = Bounds();
  return IRECT(b.R - inset_ - kLinkZoneWidth, b.T + 14.f, b.R - inset_, b.B - 14.f);
}

bool Tz88Head::Hits(float x, float y) {
  return LinkZone().Contains(x, y);
}

void Tz88Head::PressAt(float, float, const MouseMods&) {
  if (IGraphics* g = Graphics())
    PostDeferredOpen(g->GetDelegate(), DeferredOpenKind::WebLink, MakerWebAddress());
}

void Tz88Head::Paint(IGraphics& g) {
  const ThemePalette& p = CurrentPalette;
  const IRECT& b = Bounds();
  const float i = inset_;
  g.FillBox(p.surface, b);
  g.DrawTextInBox(TextStyle(25.f, p.ink, "OstrelPanel-SemiBold", EAlign::Near, EVAlign::Middle),
                  "OSTREL", IRECT(b.L + i - 1.f, b.T + 6.f, b.L + i + 300.f, b.T + 34.f));
  g.DrawTextInBox(TextStyle(8.6f, p.inkMuted, "OstrelPanel-Regular", EAlign::Near, EVAlign::Middle),
                  LatinLettering ? "RECONSTRUCTION OF THE KRELVONA, 1982"
                                 : "RECONSTRUCTION OF THE КРЕЛВОНА, 1982",
                  IRECT(b.L + i, b.T + 36.f, b.L + i + 400.f, b.B - 10.f));

  const std::string& font = FontOfRole(HeadingFont);
  float w = 0.f;
  const float size = FitTextSize(g, font, linkText_, kLinkTextRoom, w);
  const float m = (b.T + b.B) / 2.f;
  // The box is 12 wide and ends 10 before the text, 22 in all, which is what kLinkTextRoom sets
  // aside: at the full width of 168 its left edge meets the link zone's. Its centre is one unit
  // above the strip's middle, as is that of the text's rectangle.
  g.FillBox(p.accent, IRECT(b.R - i - w - 22.f, m - 7.f, b.R - i - w - 10.f, m + 5.f));
  g.DrawTextInBox(
      TextStyle(size, IsHovered() ? p.accent : p.ink, font, EAlign::Far, EVAlign::Middle),
      linkText_, IRECT(b.R - i - kLinkZoneWidth, b.T + 14.f, b.R - i, b.B - 16.f));

  g.FillBox(p.ink, IRECT(b.L + i, b.B - 2.f, b.R - i, b.B));
}

}  // namespace ostrel
