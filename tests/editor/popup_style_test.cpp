// The themed popup-menu style, checked on the recorded drawing of an open menu.
#include <gtest/gtest.h>

#include <memory>

#include "editor/layout.h"
#include "editor/palette.h"
#include "editor/popup_menu_style.h"
#include "platform/graphics/recording_backend.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/test_controls.h"

namespace ostrel::test {
namespace {

using iplug::igraphics::DrawRecord;
using iplug::igraphics::NewPopupMenu;
using iplug::igraphics::RecordingBackend;

// The real layout plus one button whose menu holds "One", "Two" (disabled), a separator and
// "Выход" (Cyrillic).
struct StyledMenu {
  std::vector<std::string> events;
  LoggingControl* button = nullptr;
  std::unique_ptr<IPopupMenu> menu = NewPopupMenu();
  std::unique_ptr<EditorHarness> h;
  RecordingBackend* rec = nullptr;

  StyledMenu() {
    menu->AddMenuItem("One");
    menu->AddMenuItem("Two")->SetEnabled(false);
    menu->AddMenuSeparator();
    menu->AddMenuItem("Выход");
    h = std::make_unique<EditorHarness>([this](IGraphics& g) {
      BuildEditorLayout(g.GetDelegate(), g);
      button = static_cast<LoggingControl*>(g.AttachUntaggedControl(
          std::make_unique<LoggingControl>("button", IRECT(100, 100, 130, 124), events)));
    });
    h->G().ShowControlMenu(*button, *menu, button->Bounds().GetPadded(4));
    h->Frames(iplug::igraphics::IPopupMenuControl::kFadeFrames + 1);
  }
  // Records one frame of the open menu.
  std::vector<DrawRecord> Record() {
    auto backend = std::make_unique<RecordingBackend>();
    rec = backend.get();
    h->G().SetBackend(std::move(backend));
    h->G().MarkAreaDirty(h->G().PopupMenuControl().PanelRect(0).GetPadded(8));
    h->Frames(1);
    std::vector<DrawRecord> out = rec->records;
    h->G().SetBackend(nullptr);
    return out;
  }
  void HoverItem(int index) {
    const IRECT cell = h->G().PopupMenuControl().CellRect(0, index);
    h->Move(cell.MW(), cell.MH());
  }
  // The colour of the glyph run drawn inside item `index`'s row.
  iplug::igraphics::IColor TextColorOf(const std::vector<DrawRecord>& recs, int index) {
    const IRECT cell = h->G().PopupMenuControl().CellRect(0, index);
    for (const DrawRecord& r : recs) {
      if (r.kind != DrawRecord::Kind::Glyphs || r.glyphs.empty()) continue;
      const double y = r.glyphs.front().y;
      if (y > cell.T && y < cell.B) return r.color;
    }
    ADD_FAILURE() << "no text in row " << index;
    return {};
  }
};

std::vector<const DrawRecord*> Calls(const std::vector<DrawRecord>& recs, const std::string& call) {
  std::vector<const DrawRecord*> out;
  for (const DrawRecord& r : recs)
    if (r.call == call) out.push_back(&r);
  return out;
}

TEST(PopupStyle, MenuOpensOnTheThemedPanelWithoutShadow) {
  StyledMenu s;
  const auto recs = s.Record();
  // The only rounded fill is the panel itself (no shadow, nothing highlighted), in the theme's
  // panel colour, grown 3 units around the laid-out panel.
  const auto fills = Calls(recs, "FillRoundedBox");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->color, UiColors.panel);
  const IRECT panel = s.h->G().PopupMenuControl().PanelRect(0);
  EXPECT_NEAR(fills[0]->deviceBounds.L, panel.L - 3.f + 0.5f, 1.0);
  EXPECT_NEAR(fills[0]->deviceBounds.T, panel.T - 3.f + 0.5f, 1.0);
  // The separator is one unit of the field colour.
  bool separator = false;
  for (const DrawRecord* r : Calls(recs, "FillBox"))
    separator = separator || (r->color == UiColors.field && r->deviceBounds.H() <= 1.01f);
  EXPECT_TRUE(separator);
}

TEST(PopupStyle, DisabledItemIsNeverHighlightedAndDrawsFaint) {
  StyledMenu s;
  s.HoverItem(1);
  auto recs = s.Record();
  EXPECT_EQ(Calls(recs, "FillRoundedBox").size(), 1u);
  EXPECT_EQ(s.TextColorOf(recs, 1), UiColors.textFaint);
  EXPECT_EQ(s.TextColorOf(recs, 0), UiColors.textMuted);

  s.HoverItem(0);
  recs = s.Record();
  const auto fills = Calls(recs, "FillRoundedBox");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1]->color, UiColors.accent.WithAlpha(30));
  EXPECT_EQ(s.TextColorOf(recs, 0), UiColors.text);
}

TEST(PopupStyle, CheckedItemShowsTheAccentMarkAndFullText) {
  StyledMenu s;
  s.menu->ItemAt(0)->SetChecked(true);
  s.HoverItem(3);
  const auto recs = s.Record();
  EXPECT_EQ(s.TextColorOf(recs, 0), UiColors.text);
  int marks = 0;
  for (const DrawRecord* r : Calls(recs, "PathStrokeOutline"))
    if (r->color == UiColors.accent && std::fabs(r->thicknessPx - 1.5f) < 1e-4f) ++marks;
  EXPECT_EQ(marks, 1);
}

}  // namespace
}  // namespace ostrel::test
