// The themed popup-menu style, checked on the recorded drawing of an open menu.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/layout.h"
#include "editor/palette.h"
#include "editor/popup_menu_style.h"
#include "platform/graphics/recording_backend.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/test_controls.h"
#include "tests/graphics/pixel_probe.h"

namespace ostrel::test {
namespace {

using iplug::igraphics::DrawRecord;
using iplug::igraphics::NewPopupMenu;
using iplug::igraphics::RecordingBackend;

using iplug::igraphics::DevicePath;
using iplug::igraphics::EAlign;
using iplug::igraphics::ELineCap;
using iplug::igraphics::ELineJoin;
using iplug::igraphics::EVAlign;
using iplug::igraphics::ICanvas;
using iplug::igraphics::IColor;
using iplug::igraphics::TextStyle;

// The real layout, its panel hidden, plus one button whose menu holds "One", "Two" (disabled), a
// separator, "Выход" (Cyrillic) and "More" (with a submenu), painted `frames` times after opening.
struct StyledMenu {
  // The button logs into this vector by reference. It and `menu` are declared before `h`, so on
  // destruction the harness and its controls go first, while both still exist.
  std::vector<std::string> events;
  // Not owned: the build callback hands the control to the graphics context and keeps this pointer
  // for opening the menu on it.
  LoggingControl* button = nullptr;
  // The open menu is drawn from this same object, so a test can check an item after opening and
  // see it in the next recorded frame.
  std::unique_ptr<IPopupMenu> menu = NewPopupMenu();
  std::unique_ptr<EditorHarness> h;
  // Points into the backend that the graphics context owns; Record() sets it anew each time and
  // reads it before taking that backend away.
  RecordingBackend* rec = nullptr;

  // The default paints one frame more than the fade lasts, so colours are compared at full
  // opacity. Passing 0 leaves the menu at the start of its fade.
  explicit StyledMenu(int frames = iplug::igraphics::IPopupMenuControl::kFadeFrames + 1,
                      float scale = 1.f) {
    // The separator takes an index too: "One" is 0, "Two" 1, the separator 2, "Выход" 3 and "More"
    // 4. The tests address rows by these numbers.
    menu->AddMenuItem("One");
    menu->AddMenuItem("Two")->SetEnabled(false);
    menu->AddMenuSeparator();
    menu->AddMenuItem("Выход");
    auto more = NewPopupMenu();
    more->AddMenuItem("Inner");
    menu->AddMenuItem("More", std::move(more));
    h = std::make_unique<EditorHarness>(
        [this](IGraphics& g) {
          BuildEditorLayout(g.GetDelegate(), g);
          // The menu opens over the background alone, so what a frame draws is the menu's own.
          for (int i = 0; i < g.ControlCount(); ++i) g.ControlAt(i)->SetHidden(true);
          // Attached after the hiding loop, which therefore does not touch it.
          button = static_cast<LoggingControl*>(g.AttachUntaggedControl(
              std::make_unique<LoggingControl>("button", IRECT(100, 100, 130, 124), events)));
        },
        scale);
    h->G().ShowControlMenu(*button, *menu, button->Bounds().GetPadded(4));
    h->Frames(frames);
  }
  // Records one frame of the open menu.
  std::vector<DrawRecord> Record() {
    // The records live in the backend, so they are copied out before SetBackend(nullptr) replaces
    // it. Marking the panel dirty makes the frame redraw the menu, and the 8 units of padding
    // cover the panel's outline, 3 units outside the laid-out rectangle. Each call paints exactly
    // one frame, which also moves a running fade on by one step.
    auto backend = std::make_unique<RecordingBackend>();
    rec = backend.get();
    h->G().SetBackend(std::move(backend));
    h->G().MarkAreaDirty(h->G().PopupMenuControl().PanelRect(0).GetPadded(8));
    h->Frames(1);
    std::vector<DrawRecord> out = rec->records;
    h->G().SetBackend(nullptr);
    return out;
  }
  // Moves the pointer to the middle of the row; a test calls it before Record() so that the
  // recorded frame shows the resulting highlight.
  void HoverItem(int index) {
    const IRECT cell = h->G().PopupMenuControl().CellRect(0, index);
    h->Move(cell.MW(), cell.MH());
  }
  IRECT Cell(int index) { return h->G().PopupMenuControl().CellRect(0, index); }
  // The glyph run drawn inside item `index`'s row of the root panel.
  const DrawRecord* TextOf(const std::vector<DrawRecord>& recs, int index) {
    // A run belongs to the row that holds its first glyph's origin. Glyph positions are compared
    // with layout coordinates unconverted, so this is used with menus at scale 1. The result
    // points into `recs`, which must outlive it.
    const IRECT cell = Cell(index);
    const IRECT panel = h->G().PopupMenuControl().PanelRect(0);
    for (const DrawRecord& r : recs) {
      if (r.kind != DrawRecord::Kind::Glyphs || r.glyphs.empty()) continue;
      const double x = r.glyphs.front().x, y = r.glyphs.front().y;
      if (y > cell.T && y < cell.B && x > panel.L && x < panel.R) return &r;
    }
    ADD_FAILURE() << "no text in row " << index;
    return nullptr;
  }
  // The colour of the glyph run drawn inside item `index`'s row.
  iplug::igraphics::IColor TextColorOf(const std::vector<DrawRecord>& recs, int index) {
    const DrawRecord* r = TextOf(recs, index);
    // The default colour only avoids a null dereference; TextOf has already reported the failure.
    return r != nullptr ? r->color : IColor{};
  }
};

// Keeps drawing order, so a later entry lies over an earlier one: with a highlighted row, fills[0]
// is the panel and fills[1] the highlight. The pointers refer to `recs`, so pass a named vector
// that stays alive, not a temporary.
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
  // Within one unit either way: a panel starting at 100 is expected at 97.5, and 96.5 to 98.5
  // passes.
  EXPECT_NEAR(fills[0]->deviceBounds.L, panel.L - 3.f + 0.5f, 1.0);
  EXPECT_NEAR(fills[0]->deviceBounds.T, panel.T - 3.f + 0.5f, 1.0);
  // The separator is one unit of the field colour.
  bool separator = false;
  for (const DrawRecord* r : Calls(recs, "FillBox"))
    separator = separator || (r->color == UiColors.field && r->deviceBounds.H() <= 1.01f);
  EXPECT_TRUE(separator);
}

// The count of rounded fills tells whether a row is highlighted: one is the panel alone, two adds
// the highlight. Hovering the enabled row afterwards proves that hovering does produce the second
// fill.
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
  // The pointer rests on another row, so the full text colour of row 0 can come only from its
  // check mark and not from a highlight.
  s.HoverItem(3);
  const auto recs = s.Record();
  EXPECT_EQ(s.TextColorOf(recs, 0), UiColors.text);
  int marks = 0;
  // Stroke width and colour together pick out the check mark; the submenu chevron is also a
  // stroked path, but 1.4 wide.
  for (const DrawRecord* r : Calls(recs, "PathStrokeOutline"))
    if (r->color == UiColors.accent && std::fabs(r->thicknessPx - 1.5f) < 1e-4f) ++marks;
  EXPECT_EQ(marks, 1);
}

TEST(PopupStyle, ThemedPanelFadesInOverThePaintedFrames) {
  // No frames are painted on opening, so pass k of the loop records exactly the k-th frame of the
  // fade.
  StyledMenu s(0);
  const int frames = iplug::igraphics::IPopupMenuControl::kFadeFrames;
  // Runs two frames past the end to show that the opacity stays at its maximum.
  for (int k = 1; k <= frames + 2; ++k) {
    SCOPED_TRACE(k);
    const auto recs = s.Record();
    const float a = std::min(1.f, static_cast<float>(k) / static_cast<float>(frames));
    // Full opacity is reached at 95 % of the fade. Halfway, a is 0.5, so alpha is 255 * 0.5 / 0.95
    // = 134.2, rounded to 134; from a = 0.95 on it is clamped to 255.
    const int alpha = static_cast<int>(std::lround(255.f * std::min(a / 0.95f, 1.f)));
    // The panel and its outline carry the fade; there is never a shadow under them.
    const auto fills = Calls(recs, "FillRoundedBox");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color, UiColors.panel.WithAlpha(alpha));
    const auto outlines = Calls(recs, "StrokeRoundedBox");
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->color, UiColors.line.WithAlpha(alpha));
  }
}

// Glyphs `text` would get drawn alone in `box` with `style` on a canvas holding the menu fonts.
std::vector<cairo_glyph_t> ReferenceGlyphs(const TextStyle& style, const std::string& text,
                                           const IRECT& box) {
  ICanvas c(1488, 680, 1);
  for (const auto& [id, file] : {std::pair{"ZrSans", "ZrSans-Regular.ttf"},
                                 std::pair{"OstrelText-Regular", "OstrelText-Regular.ttf"}}) {
    EXPECT_TRUE(c.RegisterFont(id, file)) << id;
  }
  auto backend = std::make_unique<RecordingBackend>();
  RecordingBackend* rec = backend.get();
  c.SetBackend(std::move(backend));
  c.DrawTextInBox(style, text, box);
  std::vector<cairo_glyph_t> out;
  // Joins the glyphs of all records in drawing order, so the result is complete even if the text
  // is drawn in several runs.
  for (const DrawRecord& r : rec->records) out.insert(out.end(), r.glyphs.begin(), r.glyphs.end());
  return out;
}

TEST(PopupStyle, ItemTextIsLeftAlignedInItsFontAndScaledSize) {
  struct Case {
    int item;
    float textScale;
  };
  // The Latin item 0 and the Cyrillic item 3 use different fonts; each is checked at normal and
  // enlarged text size.
  const Case cases[] = {{0, 1.f}, {3, 1.f}, {0, 1.5f}, {3, 1.5f}};
  StyledMenu s;
  ASSERT_NE(MenuFont, CyrillicFont);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " scale " << c.textScale);
    // Changed while the menu is open: the next recorded frame must already use it. At 1.5 the
    // expected size is 11 * 1.5 = 16.5.
    TextScale = c.textScale;
    const auto recs = s.Record();
    const DrawRecord* text = s.TextOf(recs, c.item);
    ASSERT_NE(text, nullptr);
    const IPopupMenu::Item& item = *s.menu->ItemAt(c.item);
    const std::string font = c.item == 3 ? CyrillicFont : MenuFont;
    const IRECT cell = s.Cell(c.item);
    // The text starts 14 units in, clear of the check mark, which reaches 9.2 units from the
    // cell's left side. A cell from 0 to 100 leaves the box 14 to 94.
    const IRECT box(cell.L + 14.f, cell.T, cell.R - 6.f, cell.B);
    const TextStyle style(11.f * c.textScale, text->color, font, EAlign::Near, EVAlign::Middle);
    const auto expected = ReferenceGlyphs(style, item.Text(), box);
    // The other font places the same text differently, so the comparison tells them apart.
    const TextStyle other(style.size, style.color, c.item == 3 ? MenuFont : CyrillicFont,
                          EAlign::Near, EVAlign::Middle);
    // The last glyph's x is compared because it adds up the advances of the glyphs before it, so a
    // difference between the fonts shows there.
    EXPECT_NE(ReferenceGlyphs(other, item.Text(), box).back().x, expected.back().x);
    ASSERT_EQ(text->glyphs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(text->glyphs[i].index, expected[i].index);
      EXPECT_NEAR(text->glyphs[i].x, expected[i].x, 1e-3);
      EXPECT_NEAR(text->glyphs[i].y, expected[i].y, 1e-3);
    }
  }
  TextScale = 1.f;
}

struct Point {
  double x, y;
};

// Takes only the end points of moves and lines; other path commands are left out, so the result
// lists the corners of a straight-edged mark.
std::vector<Point> Points(const DevicePath& path) {
  std::vector<Point> out;
  for (const DevicePath::Command& c : path.commands)
    if (c.op == DevicePath::Op::Move || c.op == DevicePath::Op::Line)
      out.push_back({c.x[0], c.y[0]});
  return out;
}

void ExpectPoints(const std::vector<Point>& got, const std::vector<Point>& want) {
  // A wrong count leaves this helper before anything is indexed, but the calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
  }
}

TEST(PopupStyle, CheckMarkChevronAndSeparatorGeometry) {
  StyledMenu s;
  s.menu->ItemAt(0)->SetChecked(true);
  // The check mark and separator must look the same whichever row is hovered; only the chevron's
  // colour changes.
  for (bool onSubmenuItem : {false, true}) {
    SCOPED_TRACE(onSubmenuItem);
    s.HoverItem(onSubmenuItem ? 4 : 0);
    const auto recs = s.Record();
    std::vector<const DrawRecord*> marks, chevrons;
    for (const DrawRecord* r : Calls(recs, "PathStrokeOutline")) {
      if (std::fabs(r->thicknessPx - 1.5f) < 1e-4f) marks.push_back(r);
      if (std::fabs(r->thicknessPx - 1.4f) < 1e-4f) chevrons.push_back(r);
      EXPECT_EQ(r->stroke.cap, ELineCap::Round);
      EXPECT_EQ(r->stroke.join, ELineJoin::Round);
    }
    ASSERT_EQ(marks.size(), 1u);
    const IRECT checked = s.Cell(0);
    // Offsets run from the cell's left side and centre line, with y growing downwards. For l = 100
    // and m = 50 the corners are (102, 50.5), (104.6, 53.2) and (109.2, 46.6): a short stroke
    // down, then a longer one up.
    const double l = checked.L, m = checked.MH();
    EXPECT_EQ(marks[0]->color, UiColors.accent);
    EXPECT_FLOAT_EQ(marks[0]->stroke.miterLimit, 10.f);
    ExpectPoints(Points(marks[0]->path),
                 {{l + 2, m + 0.5}, {l + 4.6, m + 3.2}, {l + 9.2, m - 3.4}});

    // The chevron of "More": brighter while its item is selected, a right-pointing arrow on the
    // row's centre line.
    ASSERT_EQ(chevrons.size(), 1u);
    EXPECT_EQ(chevrons[0]->color, onSubmenuItem ? UiColors.text : UiColors.textFaint);
    const std::vector<Point> c = Points(chevrons[0]->path);
    ASSERT_EQ(c.size(), 3u);
    const IRECT more = s.Cell(4);
    // The tip's x is taken from the drawing, so this checks the arrow's shape and height only; the
    // two checks below bound where it sits across the row.
    ExpectPoints(
        c, {{c[1].x - 3.2, more.MH() - 3.6}, {c[1].x, more.MH()}, {c[1].x - 3.2, more.MH() + 3.6}});
    EXPECT_LT(c[1].x, more.R);
    EXPECT_GT(c[1].x, more.L + 14.f);

    // The separator: one unit of the field colour, 2 units in from the cell's sides.
    const IRECT sep = s.Cell(2);
    // Rounded down to a whole unit: a centre at 50.5 gives a line from 50 to 51.
    const float y = std::floor(sep.MH());
    int separators = 0;
    for (const DrawRecord* r : Calls(recs, "FillBox")) {
      if (r->color != UiColors.field) continue;
      ++separators;
      EXPECT_EQ(r->deviceBounds, (IRECT{sep.L + 2.f, y, sep.R - 2.f, y + 1.f}));
    }
    EXPECT_EQ(separators, 1);
  }
}

TEST(PopupStyle, EveryBuildMeasuresCellsWithTheLabelFaceInTheThemeText) {
  const int32_t savedTheme = ThemeSetting;
  // Returning to theme 0 after theme 1 shows that a rebuild keeps nothing of the theme before it.
  for (int32_t theme : {0, 1, 0}) {
    SCOPED_TRACE(theme);
    // Set before the menu is built, since building the editor is what puts the theme's text colour
    // into the style.
    ThemeSetting = theme;
    StyledMenu s;  // a later build than any before it: the roles were bound already
    const TextStyle& style = s.h->G().PopupMenuControl().Style();
    EXPECT_EQ(style.fontId, "OstrelLabel-Regular");
    EXPECT_EQ(MenuFont, "ZrSans") << "after the build the menu items use the kit face";
    EXPECT_FLOAT_EQ(style.size, 17.f);
    EXPECT_EQ(style.color, theme == 1 ? (IColor{255, 232, 236, 240}) : (IColor{255, 27, 27, 25}));
    EXPECT_EQ(style.align, EAlign::Center);
    EXPECT_EQ(style.valign, EVAlign::Middle);
  }
  ThemeSetting = savedTheme;
}

TEST(PopupStyle, OpenMenuPixelsInBothThemesAndScales) {
  const int32_t savedTheme = ThemeSetting;
  for (int32_t theme : {0, 1}) {
    for (float scale : {1.f, 2.f}) {
      SCOPED_TRACE(testing::Message() << "theme " << theme << " scale " << scale);
      ThemeSetting = theme;
      StyledMenu s(iplug::igraphics::IPopupMenuControl::kFadeFrames + 1, scale);
      s.HoverItem(0);
      // Written before the probes run, so a picture is there to look at when one of them fails.
      // Theme 1 at scale 2 ends in "theme1-200.png".
      ASSERT_TRUE(s.h->WritePng(TestOutputFolder() + "/popup-style-theme" + std::to_string(theme) +
                                "-" + std::to_string(static_cast<int>(scale * 100)) + ".png"));
      IGraphics& g = s.h->G();
      const IRECT one = s.Cell(0), two = s.Cell(1), sep = s.Cell(2);
      const IRECT panel = g.PopupMenuControl().PanelRect(0);
      // Highlight: the accent at alpha 30 over the panel colour.
      const IColor p = UiColors.panel, a = UiColors.accent;
      // Blends one channel by hand: a base of 200 under a top of 40 gives 200 - 160 * 30 / 255 =
      // 181.2, rounded to 181.
      const auto over = [](int base, int top) {
        return static_cast<int>(std::lround(base + (top - base) * 30.0 / 255.0));
      };
      const IColor lit{255, over(p.R, a.R), over(p.G, a.G), over(p.B, a.B)};
      // Positions are in layout units, the same at both scales. The outline is probed at a pixel
      // centre on the grown panel's left edge: panel.L = 100.4 gives 97.5. "outside" lies 5 units
      // beyond that edge, where a shadow would darken the background.
      const struct {
        const char* what;
        float x, y;
        IColor color;
      } probes[] = {
          {"panel", two.R - 8.f, two.MH(), UiColors.panel},
          {"highlight", one.R - 8.f, one.T + 2.f, lit},
          {"outline", std::floor(panel.L - 3.f) + 0.5f, two.MH(), UiColors.line},
          {"separator", sep.MW(), std::floor(sep.MH()) + 0.5f, UiColors.field},
          {"outside", panel.L - 8.f, two.MH(), UiColors.background},
      };
      for (const auto& probe : probes) {
        const IColor got = CanvasPixel(g, probe.x, probe.y);
        EXPECT_TRUE(Near(got, probe.color, 2))
            << probe.what << ": " << got.A << " " << got.R << " " << got.G << " " << got.B;
      }
    }
  }
  ThemeSetting = savedTheme;
}

}  // namespace
}  // namespace ostrel::test
