// The themed popup-menu style.
#include "editor/popup_menu_style.h"

#include <algorithm>
#include <cmath>

#include "editor/fonts.h"
#include "editor/palette.h"
#include "editor/themed_painters.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IBlend;
using iplug::igraphics::ICanvas;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using iplug::igraphics::TextStyle;

namespace {

TextStyle BaseStyle() {
  // Read once, when the menu is constructed. The drawing methods below read UiColors on each call,
  // so a later palette change reaches them but not this base style.
  return TextStyle(17.f * TextScale, UiColors.text, FontOfRole(MenuFont), EAlign::Center,
                   EVAlign::Middle);
}

const iplug::igraphics::IStrokeOptions kRoundStroke{
    iplug::igraphics::ELineCap::Round, iplug::igraphics::ELineJoin::Round, 10.f, false};

}  // namespace

OstrelPopupMenu::OstrelPopupMenu() : IPopupMenuControl(BaseStyle()) {}

void OstrelPopupMenu::DrawMenuPanelBackground(ICanvas& g, const IRECT& panel, float opacity) {
  // Rescales the opacity so that 0.95 already counts as full: 0.475 becomes 0.5, and anything
  // above 0.95 is capped at 1. The panel extends 3 units beyond the given rectangle on each side.
  DrawThemedPanel(g, panel.GetPadded(3.f), 7.f, std::min(opacity / 0.95f, 1.f));
}

// Deliberately empty, so this drawing step adds nothing.
void OstrelPopupMenu::DrawMenuPanelShadow(ICanvas&, const IRECT&, float) {}

void OstrelPopupMenu::DrawMenuCellBackground(ICanvas& g, const IRECT& cell,
                                             const IPopupMenu::Item& item, bool selected,
                                             const IBlend& blend) {
  // A disabled item gets no highlight even while it is selected.
  if (!selected || !item.IsEnabled()) return;
  g.FillRoundedBox(UiColors.accent.WithAlpha(30), IRECT(cell.L - 2.f, cell.T, cell.R + 2.f, cell.B),
                   4.f, &blend);
}

void OstrelPopupMenu::DrawMenuCellText(ICanvas& g, const IRECT& cell, const IPopupMenu::Item& item,
                                       bool selected, const IBlend& blend) {
  if (item.Text().empty()) return;
  // Being disabled wins over the other states, so a checked but disabled item is still drawn
  // faint.
  const iplug::igraphics::IColor color = !item.IsEnabled()                ? UiColors.textFaint
                                         : (selected || item.IsChecked()) ? UiColors.text
                                                                          : UiColors.textMuted;
  // The font is chosen for each item from its text, and the size is 11, not the 17 of the base
  // style.
  const TextStyle style(11.f * TextScale, color, PickFontForText(item.Text()), EAlign::Near,
                        EVAlign::Middle);
  g.DrawTextInBox(style, item.Text(), IRECT(cell.L + 14.f, cell.T, cell.R - 6.f, cell.B), &blend);
}

void OstrelPopupMenu::DrawMenuCheckMark(ICanvas& g, const IRECT& mark, const IPopupMenu::Item&,
                                        bool, const IBlend& blend) {
  // Only the left edge and the middle of `mark` are used; the tick has a fixed size of 7.2 by 6.6.
  // The item is not examined, so the caller decides when a tick is due.
  const float l = mark.L;
  const float m = mark.MH();
  g.PathReset();
  g.PathBeginAt(l + 2.f, m + 0.5f);
  g.PathSegmentTo(l + 4.6f, m + 3.2f);
  g.PathSegmentTo(l + 9.2f, m - 3.4f);
  g.PathStrokeOutline(UiColors.accent, 1.5f, kRoundStroke, &blend);
}

void OstrelPopupMenu::DrawMenuSubmenuArrow(ICanvas& g, const IRECT& arrow, const IPopupMenu::Item&,
                                           bool selected, const IBlend& blend) {
  // The tip touches the right edge of `arrow`, and the arms reach 3.2 units back and 3.6 up and
  // down.
  const float r = arrow.R;
  const float m = arrow.MH();
  g.PathReset();
  g.PathBeginAt(r - 3.2f, m - 3.6f);
  g.PathSegmentTo(r, m);
  g.PathSegmentTo(r - 3.2f, m + 3.6f);
  g.PathStrokeOutline(selected ? UiColors.text : UiColors.textFaint, 1.4f, kRoundStroke, &blend);
}

void OstrelPopupMenu::DrawMenuSeparator(ICanvas& g, const IRECT& rect, const IBlend& blend) {
  // Rounding down puts the one-unit line on whole coordinates: a middle of 12.5 gives a line from
  // 12 to 13 instead of one straddling two rows.
  const float y = std::floor(rect.MH());
  g.FillBox(UiColors.field, IRECT(rect.L + 2.f, y, rect.R - 2.f, y + 1.f), &blend);
}

}  // namespace ostrel
