// The browser's pointer and key handlers, in their hit order.
#include <algorithm>

#include "browser/preset_browser.h"

namespace ostrel {

namespace {
using iplug::igraphics::MouseMods;
}  // namespace

// Turns presses, hovering, the wheel and keys into changes of the browser's state, and asks for a
// repaint when the picture changes. PressAt tests the close area first, then the boxes of the
// current mode, save form or browsing, and last the sidebar and the list. Rows are opened through
// ActivateRow, from a press, a double click, Return or MoveSelection. The hover fields set here
// are the ones the drawing code reads for its highlights, with -1 for nothing under the pointer.
void OstrelBrowser::PressAt(float x, float y, const MouseMods& mods) {
  if (!open) return;
  if (!PanelRect().Contains(x, y) || CloseBox().Contains(x, y)) {
    CloseBrowser();
    return;
  }
  // The right button walks the folder and type choices backwards.
  const int step = mods.right ? -1 : +1;
  bool handled = true;
  if (saveMode) {
    if (NameBox().Contains(x, y))
      focus = FocusName;
    else if (DescriptionBox().Contains(x, y))
      focus = FocusDescription;
    else if (FolderBox().Contains(x, y))
      CycleFolder(step);
    else if (TypeBox().Contains(x, y))
      CycleCategory(step);
    else if (FooterButton(0).Contains(x, y))
      SubmitSaveForm();
    else if (FooterButton(1).Contains(x, y)) {
      saveMode = false;
      focus = FocusSearch;
    } else
      handled = false;
  } else {
    if (SearchBox().Contains(x, y))
      focus = FocusSearch;
    else if (FooterButton(0).Contains(x, y)) {
      saveMode = true;
      deleteArmed = false;
      focus = FocusName;
      PrefillSaveForm();
    } else if (FooterButton(1).Contains(x, y))
      PressDelete();
    else
      handled = false;
  }
  if (handled) {
    RepaintPanel();
    return;
  }
  // Reached only by a press that hit none of the boxes above, so clicking elsewhere withdraws a
  // pending delete.
  if (deleteArmed) {
    deleteArmed = false;
    RepaintPanel();
  }
  if (SidebarColumn().Contains(x, y)) {
    const int entry = EntryAt(y);
    if (entry < 0 || entry >= static_cast<int>(sidebar.size())) return;
    selectedEntry = entry;
    // The old search, scroll and selection belong to the previous rows, so they are reset before
    // the new ones are built.
    searchText.clear();
    focus = FocusSearch;
    listScroll = 0;
    selectedRow = 0;
    RebuildRows();
    RepaintPanel();
  } else if (ListColumn().Contains(x, y)) {
    const int row = RowAt(y);
    // Shift or Ctrl passes the same flag as a double click or Return does.
    if (row >= 0 && row < static_cast<int>(rows.size())) ActivateRow(row, mods.shift || mods.ctrl);
  }
}

// Outside the list and the footer buttons a second click counts as a full press, so quick clicks
// on the type box step it each time.
void OstrelBrowser::DoubleClickAt(float x, float y, const MouseMods& mods) {
  if (!open) return;
  if (ListColumn().Contains(x, y)) {
    const int row = RowAt(y);
    if (row >= 0 && row < static_cast<int>(rows.size())) ActivateRow(row, true);
    return;
  }
  // The second click of a double click on a footer button is no second press: a double click
  // on DELETE must not arm and delete at once.
  if (PanelRect().Contains(x, y) &&
      (FooterButton(0).Contains(x, y) || FooterButton(1).Contains(x, y)))
    return;
  PressAt(x, y, mods);
}

void OstrelBrowser::HoverAt(float x, float y, const MouseMods&) {
  if (!open) return;
  if (!IsMouseOver()) {
    SetMouseOver(true);
    RepaintPanel();
  }
  const int row = ListColumn().Contains(x, y) ? RowAt(y) : -1;
  const int entry = SidebarColumn().Contains(x, y) ? EntryAt(y) : -1;
  const int button = FooterButton(0).Contains(x, y) ? 0 : FooterButton(1).Contains(x, y) ? 1 : -1;
  // Pointer moves within the same row, entry or button stop here and cost no repaint.
  if (row == hoverRow && entry == hoverEntry && button == hoverButton) return;
  hoverRow = row;
  hoverEntry = entry;
  hoverButton = button;
  RepaintPanel();
}

// Does not test open, so the highlights are cleared even when the browser has closed under the
// pointer.
void OstrelBrowser::Leave() {
  if (IsMouseOver()) {
    SetMouseOver(false);
    RepaintPanel();
  }
  if (hoverRow >= 0 || hoverEntry >= 0 || hoverButton >= 0) {
    hoverRow = hoverEntry = hoverButton = -1;
    RepaintPanel();
  }
}

void OstrelBrowser::WheelAt(float x, float y, const MouseMods&, float delta) {
  if (!open) return;
  if (SidebarColumn().Contains(x, y)) {
    // With 20 entries and room for 14 the last scroll position is 6; when all fit it is 0.
    const int most = std::max(0, static_cast<int>(sidebar.size()) - FittingEntries());
    sidebarScroll = std::clamp(sidebarScroll - static_cast<int>(3.f * delta), 0, most);
  } else {
    listScroll += static_cast<int>(-3.f * delta);
    ClampListScroll();
  }
  RepaintPanel();
}

void OstrelBrowser::DragBy(float x, float y, float, float, const MouseMods&) {
  dragX = x;
  dragY = y;
}

// Needs at least one row, because std::clamp requires its upper bound not to lie below its lower;
// AcceptKey checks this before calling.
void OstrelBrowser::MoveSelection(int step) {
  const int v = FittingRows();
  const int last = static_cast<int>(rows.size()) - 1;
  const int start = selectedRow;
  // Scrolls just far enough to show the selection: with 10 visible rows from 0, selecting row 12
  // gives 12 - 10 + 1 = 3, so rows 3 to 12 show.
  const auto show = [this, v] {
    if (selectedRow < listScroll) listScroll = selectedRow;
    if (selectedRow >= listScroll + v) listScroll = selectedRow - v + 1;
    ClampListScroll();
  };
  selectedRow = std::clamp(selectedRow + step, 0, last);
  show();
  if (ActivateRow(selectedRow, false)) return;
  // A preset that does not load is passed over in the same direction, up to the list's end.
  const int direction = step > 0 ? 1 : -1;
  for (int row = selectedRow + direction; row >= 0 && row <= last; row += direction) {
    selectedRow = row;
    show();
    if (ActivateRow(row, false)) return;
  }
  // Nothing further loads: the selection goes back to where it was.
  selectedRow = std::clamp(start, 0, last);
  show();
  RepaintPanel();
}

// Among keys, only Return leaves an armed overwrite standing in the save form. A closed browser
// returns false, so the key is not claimed.
bool OstrelBrowser::AcceptKey(float, float, const iplug::IKeyPress& key) {
  // The position is not looked at: the open browser takes every key wherever the pointer is.
  if (saveMode && key.vk != iplug::kVK_RETURN) overwriteArmed = false;
  if (!open) return false;
  switch (key.vk) {
    case iplug::kVK_ESCAPE:
      // Escape undoes one layer for each press: the save form, then an armed delete, then the
      // browser itself.
      if (saveMode) {
        saveMode = false;
        focus = FocusSearch;
      } else if (deleteArmed) {
        deleteArmed = false;
      } else {
        CloseBrowser();
      }
      RepaintPanel();
      return true;
    case iplug::kVK_RETURN:
      if (!saveMode)
        ActivateRow(selectedRow, true);
      else if (focus == FocusName)
        focus = FocusDescription;
      else
        SubmitSaveForm();
      RepaintPanel();
      return true;
    case iplug::kVK_TAB:
      if (saveMode) focus = focus == FocusName ? FocusDescription : FocusName;
      RepaintPanel();
      return true;
    case iplug::kVK_BACK:
    case iplug::kVK_DELETE:
      if (!saveMode) deleteArmed = false;
      EditText(key);
      return true;
    default:
      break;
  }
  // In the save form, or with no rows, the arrow and page keys go on to EditText instead.
  if (!saveMode && !rows.empty()) {
    const int v = FittingRows();
    int step = 0;
    if (key.vk == iplug::kVK_UP) step = -1;
    if (key.vk == iplug::kVK_DOWN) step = +1;
    if (key.vk == iplug::kVK_PRIOR) step = -v;
    if (key.vk == iplug::kVK_NEXT) step = +v;
    if (step != 0) {
      MoveSelection(step);
      return true;
    }
  }
  EditText(key);
  return true;
}

}  // namespace ostrel
