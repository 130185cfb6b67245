// Popup menu model and the control that lays out, animates and runs a menu.
#include "platform/graphics/popup_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/igraphics.h"

namespace iplug::igraphics {
namespace {

// Cell geometry in editor units, relative to the style's text size.
constexpr float kPanelPadding = 4.f;
constexpr float kSeparatorHeight = 9.f;
// This column is reserved at the left of every item, ticked or not, so that all texts in a panel
// start at the same x.
constexpr float kMarkWidth = 14.f;
constexpr float kArrowWidth = 16.f;
constexpr float kTextRightPad = 10.f;
constexpr float kMinPanelWidth = 96.f;
// Horizontal space between a panel and its submenu, used on whichever side the submenu opens.
constexpr float kSubmenuGap = 7.f;
// What the style's drawing reaches outside a panel (grown panels, highlights).
constexpr float kPanelOverdraw = 6.f;

float CellHeight(const TextStyle& style) {
  // Rounded up to whole units: the default text size of 17 gives 19.55, so cells are 20 high.
  return std::ceil(style.size * 1.15f);
}

}  // namespace

IPopupMenu::Item::Item(std::string text, std::unique_ptr<IPopupMenu> submenu, bool separator)
    : mText(std::move(text)), mSubmenu(std::move(submenu)), mSeparator(separator) {}

IPopupMenu::Item* IPopupMenu::AddMenuItem(std::string text, std::unique_ptr<IPopupMenu> submenu,
                                          int tag) {
  // Items are held by pointer, so growing the vector does not move them. The returned address
  // stays good until ClearMenuItems or the end of the menu.
  mItems.push_back(std::make_unique<Item>(std::move(text), std::move(submenu), false));
  mItems.back()->SetTag(tag);
  return mItems.back().get();
}

void IPopupMenu::AddMenuSeparator() {
  // A separator takes up an index like any item: in "A, separator, B", B has index 2, and that is
  // the number MenuChosen reports.
  mItems.push_back(std::make_unique<Item>(std::string(), nullptr, true));
}

void IPopupMenu::ClearMenuItems() {
  // A menu must not be cleared while a panel shows it, because Paint looks up an item for each
  // cell that was laid out earlier.
  mItems.clear();
}

IPopupMenu::Item* IPopupMenu::ItemAt(int index) const {
  // Callers rely on null for -1: HoverAt, ReleaseAt and AcceptKey pass on "no item" without
  // testing for it first.
  if (index < 0 || index >= ItemCount()) return nullptr;
  return mItems[static_cast<size_t>(index)].get();
}

void IPopupMenu::CheckItemAlone(int index) {
  if (index < 0 || index >= ItemCount()) return;
  for (int i = 0; i < ItemCount(); ++i) mItems[static_cast<size_t>(i)]->SetChecked(i == index);
}

std::unique_ptr<IPopupMenu> NewPopupMenu(std::string title) {
  return std::make_unique<IPopupMenu>(std::move(title));
}

IPopupMenuControl::IPopupMenuControl(const TextStyle& style) : IControl(IRECT()), mStyle(style) {}

IPopupMenuControl::Panel IPopupMenuControl::LayOut(IPopupMenu& menu, float x, float y, float altX,
                                                   bool preferBelow, float anchorTop) {
  // Works in two passes: the first adds up heights and finds the widest text, the second places
  // the cells once the panel's position is known. With cells of 20, two items and a separator need
  // 8 + 20 + 9 + 20 = 57.
  Panel panel;
  panel.menu = &menu;
  const float cellH = CellHeight(mStyle);
  float width = kMinPanelWidth;
  float height = 2.f * kPanelPadding;
  bool anySubmenu = false;
  for (int i = 0; i < menu.ItemCount(); ++i) {
    const IPopupMenu::Item& item = *menu.ItemAt(i);
    if (item.IsSeparator()) {
      height += kSeparatorHeight;
      continue;
    }
    height += cellH;
    anySubmenu = anySubmenu || item.Submenu() != nullptr;
    // Without graphics there is nothing to measure with, and the panel falls back to its minimum
    // width.
    const float textW =
        Graphics() != nullptr ? Graphics()->MeasureTextBox(mStyle, item.Text()) : 0.f;
    width = std::max(width, kMarkWidth + textW + kTextRightPad);
  }
  // Added once for the whole panel. A widest text of 100 gives 14 + 100 + 10 = 124, or 140 as soon
  // as one item has a submenu.
  if (anySubmenu) width += kArrowWidth;
  width = std::ceil(width);

  // Below the anchor when asked and it fits, else above; then kept inside the editor.
  const IRECT area = mEditorArea;
  float top = y;
  // For an anchor from 280 to 300 in an area from 0 to 400, a panel 150 high would end at 450, so
  // it moves up to 280 - 150 = 130. If it fits on neither side, it stays below and the clamp
  // shifts it.
  if (preferBelow && top + height > area.B && anchorTop - height >= area.T)
    top = anchorTop - height;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. A panel taller than the editor starts at the top edge and runs past the bottom.
  top = std::clamp(top, area.T, std::max(area.T, area.B - height));
  float left = x;
  // altX is the right edge to align with when the panel does not fit to the right: the anchor's
  // right side for the root, or a point left of the parent panel for a submenu.
  if (left + width > area.R) left = altX - width;
  left = std::clamp(left, area.L, std::max(area.L, area.R - width));
  panel.rect = IRECT(left, top, left + width, top + height);

  float cy = top + kPanelPadding;
  for (int i = 0; i < menu.ItemCount(); ++i) {
    const float h = menu.ItemAt(i)->IsSeparator() ? kSeparatorHeight : cellH;
    // Separators get cells too, so indexes match the menu's. Cells touch each other; only the
    // padding at the top and bottom of the panel belongs to none.
    panel.cells.push_back({IRECT(left, cy, left + width, cy + h), i});
    cy += h;
  }
  return panel;
}

void IPopupMenuControl::Open(IPopupMenu& menu, IControl* owner, const IRECT& anchor,
                             const IRECT& editorArea) {
  // The previous owner hears that its menu closed without a choice before the new menu takes over.
  if (IsOpen()) Dismiss(true);
  mEditorArea = editorArea;
  mOwner = owner;
  mPanels.clear();
  mPanels.push_back(LayOut(menu, anchor.L, anchor.B, anchor.R, true, anchor.T));
  mOpacity = 0.f;
  mFramesPainted = 0;
  // The button press that opened the menu did not go through PressAt, so its release must not
  // choose an item.
  mPressInside = false;
  MarkArea();
}

void IPopupMenuControl::Dismiss(bool notify) {
  if (!IsOpen()) return;
  // MarkArea collects the rectangles from mPanels, so it has to run before they are cleared, or
  // the closed menu would not be repainted away.
  MarkArea();
  IControl* owner = mOwner;
  mPanels.clear();
  mOwner = nullptr;
  // The owner is told last, from a local copy, when the control is already closed. It may
  // therefore open another menu from inside MenuChosen.
  if (notify && owner != nullptr) owner->MenuChosen(nullptr, -1);
}

void IPopupMenuControl::ForgetOwner(const IControl* owner) {
  if (owner != nullptr && owner == mOwner) Dismiss(false);
}

IRECT IPopupMenuControl::PanelRect(int level) const {
  if (level < 0 || level >= PanelCount()) return {};
  return mPanels[static_cast<size_t>(level)].rect;
}

IRECT IPopupMenuControl::CellRect(int level, int index) const {
  if (level < 0 || level >= PanelCount()) return {};
  for (const Cell& cell : mPanels[static_cast<size_t>(level)].cells)
    if (cell.index == index) return cell.rect;
  return {};
}

void IPopupMenuControl::MarkArea() {
  IRECT area;
  for (const Panel& p : mPanels) area = area.Union(p.rect.GetPadded(kPanelOverdraw));
  if (Graphics() != nullptr) Graphics()->MarkAreaDirty(area);
  MarkDirty(false);
}

// A point on a panel's padding gives a valid level with index -1. The search stops at the deepest
// panel that contains the point, so covered cells beneath it are not found.
void IPopupMenuControl::Locate(float x, float y, int& level, int& index) const {
  level = -1;
  index = -1;
  // Deeper panels lie on top.
  for (int l = PanelCount() - 1; l >= 0; --l) {
    const Panel& p = mPanels[static_cast<size_t>(l)];
    if (!p.rect.Contains(x, y)) continue;
    level = l;
    for (const Cell& cell : p.cells)
      if (cell.rect.Contains(x, y)) index = cell.index;
    return;
  }
}

void IPopupMenuControl::OpenSubmenuOf(int level, int index) {
  Panel& parent = mPanels[static_cast<size_t>(level)];
  IPopupMenu::Item* item = parent.menu->ItemAt(index);
  if (item == nullptr || item->Submenu() == nullptr || !item->IsEnabled()) return;
  // The submenu is already showing. Leaving it alone keeps its highlight and its deeper panels
  // while the pointer moves within the header cell.
  if (PanelCount() > level + 1 && mPanels[static_cast<size_t>(level) + 1].menu == item->Submenu())
    return;
  // Marked twice: here for the panels about to be dropped, and at the end for the new one.
  MarkArea();
  mPanels.resize(static_cast<size_t>(level) + 1);
  const IRECT cell = CellRect(level, index);
  const IRECT prect = mPanels[static_cast<size_t>(level)].rect;
  // LayOut adds the padding again, so subtracting it lines up the submenu's first row with the
  // header cell. With a parent from 100 to 220 the submenu starts at 227, or ends at 93 if there
  // is no room on the right.
  mPanels.push_back(LayOut(*item->Submenu(), prect.R + kSubmenuGap, cell.T - kPanelPadding,
                           prect.L - kSubmenuGap, false, cell.T));
  MarkArea();
}

void IPopupMenuControl::Choose(int level, int index) {
  // The menu pointer is read before the panels are cleared. The menu itself is not owned by the
  // panel, so it can still be handed to the owner.
  IPopupMenu* menu = mPanels[static_cast<size_t>(level)].menu;
  IControl* owner = mOwner;
  MarkArea();
  mPanels.clear();
  mOwner = nullptr;
  if (owner != nullptr) owner->MenuChosen(menu, index);
}

void IPopupMenuControl::HoverAt(float x, float y, const MouseMods&) {
  if (!IsOpen()) return;
  int level, index;
  Locate(x, y, level, index);
  if (level < 0) {
    // Off the menus: the deepest panel loses its highlight, open submenus stay.
    Panel& deepest = mPanels.back();
    if (deepest.highlighted != -1) {
      deepest.highlighted = -1;
      MarkArea();
    }
    return;
  }
  Panel& p = mPanels[static_cast<size_t>(level)];
  const IPopupMenu::Item* item = p.menu->ItemAt(index);
  // Separators, disabled items and the padding all clear the highlight.
  const int wanted = (item != nullptr && item->IsEnabled()) ? index : -1;
  if (wanted != p.highlighted) {
    p.highlighted = wanted;
    MarkArea();
  }
  if (wanted >= 0 && item->Submenu() != nullptr) {
    // Opening a submenu adds to mPanels and may move its elements, so p must not be used after
    // this call.
    OpenSubmenuOf(level, index);
  } else if (PanelCount() > level + 1 && index >= 0) {
    // Moving onto another item of this panel closes the deeper ones.
    MarkArea();
    // Also reached for disabled items and separators. The padding has index -1 and leaves deeper
    // panels open.
    mPanels.resize(static_cast<size_t>(level) + 1);
  }
}

void IPopupMenuControl::PressAt(float x, float y, const MouseMods& mods) {
  if (!IsOpen()) return;
  int level, index;
  Locate(x, y, level, index);
  if (level < 0) {
    mPressInside = false;
    // A press outside closes the menu and goes no further here; the owner gets MenuChosen(nullptr,
    // -1).
    Dismiss(true);
    return;
  }
  mPressInside = true;
  // Highlights the item, or opens its submenu, even if no hover came before the press.
  HoverAt(x, y, mods);
}

void IPopupMenuControl::DragBy(float x, float y, float, float, const MouseMods& mods) {
  HoverAt(x, y, mods);
}

void IPopupMenuControl::ReleaseAt(float x, float y, const MouseMods&) {
  const bool pressInside = mPressInside;
  // The flag is used up first, so one press allows at most one choice, even if the release lands
  // where nothing can be chosen.
  mPressInside = false;
  if (!IsOpen() || !pressInside) return;
  int level, index;
  Locate(x, y, level, index);
  // Dragging off the panels and letting go leaves the menu open without a choice.
  if (level < 0) return;
  const IPopupMenu::Item* item = mPanels[static_cast<size_t>(level)].menu->ItemAt(index);
  // Separators, disabled items and submenu headers are not choices.
  if (item == nullptr || !item->IsEnabled() || item->Submenu() != nullptr) return;
  Choose(level, index);
}

bool IPopupMenuControl::AcceptKey(float, float, const IKeyPress& key) {
  if (!IsOpen()) return false;
  // Keys act on the deepest open panel, whichever panel the pointer is over.
  Panel& p = mPanels.back();
  const int level = PanelCount() - 1;
  const int count = p.menu->ItemCount();
  auto step = [&](int dir) {
    int i = p.highlighted;
    for (int n = 0; n < count; ++n) {
      // Wraps around at both ends: with 5 items, down from 4 gives (4 + 1 + 5) % 5 = 0 and up from
      // 0 gives 4. With no highlight, down starts at the first item and up at the last. Items that
      // are not enabled are skipped, and after count tries without a match the highlight stays.
      i = i < 0 ? (dir > 0 ? 0 : count - 1) : (i + dir + count) % count;
      if (p.menu->ItemAt(i)->IsEnabled()) {
        p.highlighted = i;
        break;
      }
    }
    MarkArea();
  };
  switch (key.vk) {
    case kVK_ESCAPE:
      Dismiss(true);
      break;
    case kVK_UP:
      step(-1);
      break;
    case kVK_DOWN:
      step(+1);
      break;
    case kVK_LEFT:
      // The root panel stays open on Left; Escape closes the menu.
      if (level > 0) {
        MarkArea();
        mPanels.pop_back();
      }
      break;
    case kVK_RIGHT:
      // The new panel starts without a highlight, so the next Down selects its first enabled item.
      if (p.highlighted >= 0) OpenSubmenuOf(level, p.highlighted);
      break;
    case kVK_RETURN: {
      const IPopupMenu::Item* item = p.menu->ItemAt(p.highlighted);
      if (item == nullptr || !item->IsEnabled()) break;
      if (item->Submenu() != nullptr) {
        OpenSubmenuOf(level, p.highlighted);
      } else {
        Choose(level, p.highlighted);
      }
      break;
    }
    default:
      break;
  }
  // An open menu is modal: no key reaches the controls behind it.
  return true;
}

bool IPopupMenuControl::Hits(float, float) {
  // The position is ignored on purpose: an open menu claims the whole editor, so a press outside
  // its panels still arrives at PressAt, which dismisses it.
  return IsOpen();
}

bool IPopupMenuControl::NeedsRedraw() {
  return IsOpen() && IsDirty();
}

void IPopupMenuControl::Paint(IGraphics& g) {
  if (!IsOpen()) return;
  ++mFramesPainted;
  // The fade counts painted frames, not time: the first is drawn at 1/8 = 0.125 and the eighth at
  // 1.
  mOpacity = std::min(1.f, static_cast<float>(mFramesPainted) / kFadeFrames);
  const IBlend blend{mOpacity};
  // Drawn from the root outwards so that submenus cover their parents, matching the order in which
  // Locate searches.
  for (const Panel& p : mPanels) {
    DrawMenuPanelShadow(g, p.rect, mOpacity);
    DrawMenuPanelBackground(g, p.rect, mOpacity);
    for (const Cell& cell : p.cells) {
      const IPopupMenu::Item& item = *p.menu->ItemAt(cell.index);
      if (item.IsSeparator()) {
        DrawMenuSeparator(g, cell.rect, blend);
        continue;
      }
      const bool selected = cell.index == p.highlighted;
      DrawMenuCellBackground(g, cell.rect, item, selected, blend);
      DrawMenuCellText(g, cell.rect, item, selected, blend);
      if (item.IsChecked())
        DrawMenuCheckMark(g, IRECT(cell.rect.L, cell.rect.T, cell.rect.L + kMarkWidth, cell.rect.B),
                          item, selected, blend);
      if (item.Submenu() != nullptr)
        DrawMenuSubmenuArrow(
            g, IRECT(cell.rect.R - kArrowWidth, cell.rect.T, cell.rect.R - 6.f, cell.rect.B), item,
            selected, blend);
    }
  }
  // Fading in: ask for the next frame until fully opaque.
  if (mOpacity < 1.f) MarkArea();
}

// ---- The plain style ----

void IPopupMenuControl::DrawMenuPanelShadow(ICanvas& g, const IRECT& panel, float opacity) {
  const IBlend blend{opacity};
  // The shadow's offset of 2 and 3 stays within kPanelOverdraw, so the area marked by MarkArea
  // covers it.
  g.FillRoundedBox(IColor(60, 0, 0, 0), panel.GetTranslated(2.f, 3.f), 4.f, &blend);
}

void IPopupMenuControl::DrawMenuPanelBackground(ICanvas& g, const IRECT& panel, float opacity) {
  const IBlend blend{opacity};
  g.FillRoundedBox(IColor(255, 244, 244, 244), panel, 4.f, &blend);
  g.StrokeRoundedBox(IColor(255, 160, 160, 160), panel, 4.f, &blend);
}

void IPopupMenuControl::DrawMenuCellBackground(ICanvas& g, const IRECT& cell,
                                               const IPopupMenu::Item& item, bool selected,
                                               const IBlend& blend) {
  if (selected && item.IsEnabled()) g.FillBox(IColor(255, 200, 214, 235), cell, &blend);
}

void IPopupMenuControl::DrawMenuCellText(ICanvas& g, const IRECT& cell,
                                         const IPopupMenu::Item& item, bool, const IBlend& blend) {
  TextStyle style = mStyle;
  style.align = EAlign::Near;
  style.valign = EVAlign::Middle;
  // Drawn smaller than measured: 17 becomes 11.9, while LayOut uses the full size, which leaves
  // spare width. The floor of 8 applies to style sizes below about 11.4.
  style.size = std::max(8.f, mStyle.size * 0.7f);
  if (!item.IsEnabled()) style.color = IColor(255, 150, 150, 150);
  g.DrawTextInBox(style, item.Text(), IRECT(cell.L + kMarkWidth, cell.T, cell.R - 6.f, cell.B),
                  &blend);
}

void IPopupMenuControl::DrawMenuCheckMark(ICanvas& g, const IRECT& mark, const IPopupMenu::Item&,
                                          bool, const IBlend& blend) {
  const float m = mark.MH();
  g.PathReset();
  g.PathBeginAt(mark.L + 2.f, m + 0.5f);
  g.PathSegmentTo(mark.L + 4.6f, m + 3.2f);
  g.PathSegmentTo(mark.L + 9.2f, m - 3.4f);
  g.PathStrokeOutline(mStyle.color, 1.5f, {ELineCap::Round, ELineJoin::Round, 10.f, false}, &blend);
}

void IPopupMenuControl::DrawMenuSubmenuArrow(ICanvas& g, const IRECT& arrow,
                                             const IPopupMenu::Item&, bool, const IBlend& blend) {
  const float m = arrow.MH();
  g.PathReset();
  g.PathBeginAt(arrow.R - 3.2f, m - 3.6f);
  g.PathSegmentTo(arrow.R, m);
  g.PathSegmentTo(arrow.R - 3.2f, m + 3.6f);
  g.PathStrokeOutline(mStyle.color, 1.4f, {ELineCap::Round, ELineJoin::Round, 10.f, false}, &blend);
}

void IPopupMenuControl::DrawMenuSeparator(ICanvas& g, const IRECT& rect, const IBlend& blend) {
  // Rounding down puts the line on a whole unit: a separator from 24 to 33 has its middle at 28.5
  // and is drawn from 28 to 29.
  const float y = std::floor(rect.MH());
  g.FillBox(IColor(255, 200, 200, 200), IRECT(rect.L + 2.f, y, rect.R - 2.f, y + 1.f), &blend);
}

}  // namespace iplug::igraphics
