// Popup menus: the model, choices through MenuChosen, placement, fade-in and dismissal.
#include <gtest/gtest.h>

#include <memory>

#include "tests/editor/editor_harness.h"
#include "tests/editor/test_controls.h"

namespace ostrel::test {
namespace {

using iplug::IKeyPress;
using iplug::igraphics::IPopupMenuControl;
using iplug::igraphics::NewPopupMenu;

// A button at `bounds` that opens its menu on press: "One", "Two" (disabled), separator,
// "More" with the submenu "Sub A", "Sub B".
struct MenuScene {
  // Both controls write to this log by reference. Members are destroyed in reverse order, so the
  // harness, declared last, takes its controls away before the log and the menu go.
  std::vector<std::string> events;
  LoggingControl* button = nullptr;
  LoggingControl* below = nullptr;
  std::unique_ptr<IPopupMenu> menu;
  IPopupMenu* sub = nullptr;
  std::unique_ptr<EditorHarness> h;

  explicit MenuScene(IRECT bounds = IRECT(100, 100, 140, 124)) {
    menu = NewPopupMenu();
    menu->AddMenuItem("One");
    menu->AddMenuItem("Two")->SetEnabled(false);
    menu->AddMenuSeparator();
    auto subMenu = NewPopupMenu();
    subMenu->AddMenuItem("Sub A");
    subMenu->AddMenuItem("Sub B");
    sub = subMenu.get();
    menu->AddMenuItem("More", std::move(subMenu));
    // `bounds` is captured by value because it is a constructor parameter; `this` is captured so
    // the callback can store the control pointers, which ties the scene to its address.
    h = std::make_unique<EditorHarness>([this, bounds](IGraphics& g) {
      g.EnableHoverTracking();
      // This control fills the whole editor beneath the button, so a press that slips past an open
      // menu shows up in the log as "below press".
      below = static_cast<LoggingControl*>(g.AttachUntaggedControl(
          std::make_unique<LoggingControl>("below", g.EditorBounds(), events)));
      button = static_cast<LoggingControl*>(
          g.AttachUntaggedControl(std::make_unique<LoggingControl>("button", bounds, events)));
    });
  }
  // Opens the menu directly instead of pressing the button, then clears the log so that it holds
  // only what happens while the menu is open.
  void Open() {
    h->G().ShowControlMenu(*button, *menu, button->Bounds().GetPadded(4));
    events.clear();
  }
  IPopupMenuControl& M() { return h->G().PopupMenuControl(); }
  // The pointer moves onto the cell before the click, as a real mouse would. The level must
  // already be open, or there is no cell to measure.
  void ClickCell(int level, int index) {
    const IRECT cell = M().CellRect(level, index);
    h->Move(cell.MW(), cell.MH());
    h->Click(cell.MW(), cell.MH());
  }
};

TEST(Menus, ModelKeepsItemsAndSubmenusInPlace) {
  auto menu = NewPopupMenu();
  IPopupMenu::Item* first = menu->AddMenuItem("A");
  auto sub = NewPopupMenu();
  IPopupMenu* subPtr = sub.get();
  menu->AddMenuItem("B", std::move(sub));
  // With "A" and "B" this makes 102 items, at indices 0 to 101. Index 102 is therefore out of
  // range until the separator is added there, which shows that separators take up an index.
  for (int i = 0; i < 100; ++i) menu->AddMenuItem("filler");
  // Items and submenus keep their addresses while the list grows.
  EXPECT_EQ(menu->ItemAt(0), first);
  EXPECT_EQ(menu->ItemAt(1)->Submenu(), subPtr);
  EXPECT_EQ(menu->ItemAt(-1), nullptr);
  EXPECT_EQ(menu->ItemAt(102), nullptr);
  menu->AddMenuSeparator();
  EXPECT_FALSE(menu->ItemAt(102)->IsEnabled());
  menu->CheckItemAlone(1);
  EXPECT_FALSE(menu->ItemAt(0)->IsChecked());
  EXPECT_TRUE(menu->ItemAt(1)->IsChecked());
  menu->CheckItemAlone(500);  // out of range: ticks stay
  EXPECT_TRUE(menu->ItemAt(1)->IsChecked());
  menu->ClearMenuItems();
  EXPECT_EQ(menu->ItemCount(), 0);
}

TEST(Menus, ChoiceReachesTheOwnerWithTheMenuItCameFrom) {
  MenuScene s;
  s.Open();
  s.ClickCell(0, 0);
  EXPECT_EQ(s.button->chosenMenu, s.menu.get());
  EXPECT_EQ(s.button->chosenIndex, 0);
  EXPECT_FALSE(s.h->G().IsMenuOpen());

  // A submenu item names the submenu itself, the same object every time.
  for (int round = 0; round < 2; ++round) {
    s.Open();
    // Index 3 is "More", because the separator holds index 2.
    const IRECT more = s.M().CellRect(0, 3);
    s.h->Move(more.MW(), more.MH());
    // Asserted, not just expected, because ClickCell(1, 1) needs the second panel.
    ASSERT_EQ(s.M().PanelCount(), 2);
    s.ClickCell(1, 1);
    EXPECT_EQ(s.button->chosenMenu, s.sub);
    EXPECT_EQ(s.button->chosenIndex, 1);
  }
  // The clicks never reached the controls under the menu.
  for (const auto& e : s.events) EXPECT_EQ(e.find("below press"), std::string::npos) << e;
}

TEST(Menus, DisabledItemsSeparatorsAndSubmenuHeadersAreNotChoices) {
  MenuScene s;
  s.Open();
  for (int index : {1, 2, 3}) {
    s.ClickCell(0, index);
    EXPECT_TRUE(s.h->G().IsMenuOpen()) << index;
    // The control's index starts at -2, so this proves MenuChosen was not called at all, not even
    // with the -1 of a dismissal.
    EXPECT_EQ(s.button->chosenIndex, -2) << index;
  }
}

TEST(Menus, PressOutsideOrEscapeDismissesWithNoChoice) {
  {
    MenuScene s;
    s.Open();
    s.h->Click(900, 500);
    EXPECT_FALSE(s.h->G().IsMenuOpen());
    EXPECT_EQ(s.button->chosenMenu, nullptr);
    EXPECT_EQ(s.button->chosenIndex, -1);
    // The press went no further than the menu.
    for (const auto& e : s.events) EXPECT_EQ(e.find("below press"), std::string::npos) << e;
  }
  {
    MenuScene s;
    s.Open();
    // A true result means the key was consumed, so Escape goes no further than the menu.
    EXPECT_TRUE(s.h->Key(900, 500, IKeyPress(iplug::kVK_ESCAPE, "")));
    EXPECT_EQ(s.button->chosenIndex, -1);
  }
  {
    // Keyboard choice: Down moves to the first enabled item, Enter takes it.
    MenuScene s;
    s.Open();
    // Nothing is highlighted at first, so one Down lands on "One" at index 0.
    s.h->Key(0, 0, IKeyPress(iplug::kVK_DOWN, ""));
    s.h->Key(0, 0, IKeyPress(iplug::kVK_RETURN, ""));
    EXPECT_EQ(s.button->chosenMenu, s.menu.get());
    EXPECT_EQ(s.button->chosenIndex, 0);
  }
}

TEST(Menus, PanelsStayInsideTheEditor) {
  struct Case {
    const char* name;
    // Open() pads this by 4 units, so in the corner case the padded anchor reaches (1492, 684),
    // outside the 1488 x 680 editor, and the panels must still stay inside.
    IRECT anchor;
    bool expectAbove;
  };
  const Case cases[] = {
      {"top left", IRECT(10, 10, 40, 30), false},
      {"bottom edge", IRECT(700, 650, 740, 676), true},
      {"right edge", IRECT(1450, 300, 1486, 320), false},
      {"bottom right corner", IRECT(1460, 660, 1488, 680), true},
  };
  for (const Case& c : cases) {
    MenuScene s(c.anchor);
    s.Open();
    const IRECT editor = s.h->G().EditorBounds();
    const IRECT more = s.M().CellRect(0, 3);
    s.h->Move(more.MW(), more.MH());
    ASSERT_EQ(s.M().PanelCount(), 2) << c.name;
    for (int level = 0; level < 2; ++level) {
      const IRECT p = s.M().PanelRect(level);
      EXPECT_GE(p.L, editor.L) << c.name;
      EXPECT_GE(p.T, editor.T) << c.name;
      EXPECT_LE(p.R, editor.R) << c.name;
      EXPECT_LE(p.B, editor.B) << c.name;
    }
    const IRECT root = s.M().PanelRect(0);
    // The same padding as in Open(), because the root panel is placed against the padded anchor.
    // For the bottom edge case its lower side may be at most 646.
    const IRECT anchor = c.anchor.GetPadded(4);
    if (c.expectAbove) {
      EXPECT_LE(root.B, anchor.T) << c.name;
    } else {
      EXPECT_GE(root.T, anchor.B) << c.name;
    }
    // The submenu sits beside its parent, not over it.
    const IRECT subPanel = s.M().PanelRect(1);
    // Either side is accepted, since near the right edge the submenu has to open to the left.
    EXPECT_TRUE(subPanel.L >= root.R || subPanel.R <= root.L) << c.name;
  }
}

TEST(Menus, FadeInRunsOverPaintedFrames) {
  MenuScene s;
  // The first paint of the scene is done here, so the frames counted below belong to the fade
  // alone.
  s.h->Frames(1);
  s.Open();
  float last = 0.f;
  for (int f = 0; f < IPopupMenuControl::kFadeFrames; ++f) {
    ASSERT_EQ(s.h->Frames(1), 1) << f;
    // `last` starts at zero, so even the first frame must show something, and each later one must
    // be strictly more opaque.
    EXPECT_GT(s.M().Opacity(), last);
    last = s.M().Opacity();
  }
  EXPECT_FLOAT_EQ(last, 1.f);
  // Fully open: no more frames until something changes.
  EXPECT_EQ(s.h->Frames(3), 0);
}

TEST(Menus, RemovingTheOwnerClosesItsMenuSilently) {
  MenuScene s;
  s.Open();
  // The click moves the pointer too; without this a hover entry could come first and
  // events.front() would not be the press.
  s.below->logHover = false;
  // Ownership went to the graphics when the button was attached, so s.button is not used after
  // this call.
  s.h->G().RemoveControl(s.button);
  EXPECT_FALSE(s.h->G().IsMenuOpen());
  // Presses now reach the controls again.
  s.h->Click(500, 400);
  EXPECT_FALSE(s.events.empty());
  EXPECT_EQ(s.events.front(), "below press 500 400");
}

}  // namespace
}  // namespace ostrel::test
