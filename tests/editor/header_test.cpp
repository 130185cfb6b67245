// The header row on the real layout: kit buttons, A/B, the head strip's link, the GEN button and
// the settings menu, on a recording plug-in where the messages matter and on the real instrument
// where their outcome does.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/control_tags.h"
#include "core/gen_driver.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/kit_painters.h"
#include "editor/palette.h"
#include "platform/graphics/recording_backend.h"
#include "platform/os/desktop_open.h"
#include "tests/editor/header_fixture.h"
#include "tests/editor/panel_editor.h"
#include "tests/support/scratch_profile.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;
using iplug::igraphics::DrawRecord;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using iplug::igraphics::RecordingBackend;

// Each test gets its own profile folder (onboarded, so the panel is not under the card), fresh
// settings and no pending requests.
class Header : public ::testing::Test {
 protected:
  // PendingRebuild, PendingOpen and CurrentGenKind belong to the whole process, not to one editor,
  // so a value left by an earlier test would reach this one. They are cleared here as well as in
  // TearDown, which lets each test run alone or in any order.
  void SetUp() override {
    profile_ = std::make_unique<ScratchProfile>();
    SetOnboarded(false);
    PendingRebuild = nullptr;
    PendingOpen = DeferredOpenRequest{};
    CurrentGenKind = 0;
  }
  // The test body's editors are already destroyed when this runs, so a PendingRebuild that still
  // pointed at one of their plug-ins would dangle. The profile folder is given up last.
  void TearDown() override {
    PendingRebuild = nullptr;
    PendingOpen = DeferredOpenRequest{};
    CurrentGenKind = 0;
    profile_.reset();
  }
  fs::path DocumentsFolder() const {
    return fs::path(profile_->Folder()) / "Documents" / "Quillworks Ostrel";
  }
  // Reads only the first line. With no file the stream fails and the result is an empty string, so
  // a comparison simply fails; tests that care whether anything was saved ask fs::exists instead.
  std::string UiConfig() const {
    std::ifstream in(profile_->UiConfigPath());
    std::string line;
    std::getline(in, line);
    return line;
  }
  std::unique_ptr<ScratchProfile> profile_;
};

// A recording editor on the real layout.
struct Recorded {
  // The order matters: h is built on plug and holds on to it, and members are destroyed in
  // reverse, so the editor goes before the plug-in it talks to.
  MessageDelegate plug;
  EditorHarness h{plug};
  IGraphics& G() { return h.G(); }
  // These look the control up by tag on each call instead of keeping a pointer. The cast gives
  // null when the tag sits on a control of another type.
  ZrButton* Undo() { return dynamic_cast<ZrButton*>(G().ControlByTag(TagUndo)); }
  ZrButton* Redo() { return dynamic_cast<ZrButton*>(G().ControlByTag(TagRedo)); }
  ZrSlotButton* Slot(int tag) { return dynamic_cast<ZrSlotButton*>(G().ControlByTag(tag)); }
};

// ---- Buttons ----

TEST_F(Header, TheHeaderRowHasItsButtonsTagsAndTooltips) {
  Recorded r;
  // left serves twice: as the expected left edge and as the place to probe for the control.
  struct Expected {
    float left;
    int tag;
    const char* tooltip;
  };
  const Expected row[] = {
      {792, TagSlotA, "Slot A · switch to compare (key T)"},
      {822, TagSlotB, "Slot B · starts as a copy of what you hear"},
      {866, TagUndo, "Undo (64 steps)"},
      {894, TagRedo, "Redo"},
      {934, iplug::igraphics::kNoTag,
       "Generate a new sound of this kind · arrow = Bass, Lead, Scream, Weird, Coldwave, "
       "Sovietwave"},
      {1062, iplug::igraphics::kNoTag, "Panel lettering: the original Cyrillic or Latin"},
      {1122, iplug::igraphics::kNoTag,
       "Extras the original does not have: polyphony, velocity, wheel, drift"},
      {1226, iplug::igraphics::kNoTag, "Size, theme, quality, presets folder, manual"},
  };
  for (const Expected& e : row) {
    // Probes 2 units inside the left edge at half height (y 30 between 18 and 42), so slot A is
    // sought at (794, 30). A control lying over the button would be returned in its place and fail
    // the bounds checks.
    IControl* c = r.G().ControlUnder(e.left + 2.f, 30.f);
    ASSERT_NE(c, nullptr) << e.left;
    EXPECT_EQ(c->Bounds().L, e.left);
    EXPECT_EQ(c->Bounds().T, 18.f);
    EXPECT_EQ(c->Bounds().B, 42.f);
    EXPECT_EQ(c->Tag(), e.tag) << e.left;
    EXPECT_EQ(c->Tooltip(), e.tooltip);
  }
  auto* lettering = dynamic_cast<ZrButton*>(r.G().ControlUnder(1070, 30));
  ASSERT_NE(lettering, nullptr);
  EXPECT_EQ(lettering->Label(), "АБВ");
}

// The tags are counted by walking all controls, because a lookup by tag returns one control and
// would hide a duplicate left behind by a rebuild.
TEST_F(Header, EveryRebuildHasOneControlForEachHeaderTag) {
  PanelEditor e;
  for (int build = 0; build < 3; ++build) {
    // Build 0 is the editor as first opened. The later ones go through the real path: a pointer in
    // PendingRebuild, which the next idle tick acts on.
    if (build > 0) {
      PendingRebuild = &e.Plug();
      e.Plug().TickIdle();
    }
    for (int tag : {TagUndo, TagRedo, TagSlotA, TagSlotB, TagWelcome}) {
      int n = 0;
      for (int i = 0; i < e.G().ControlCount(); ++i) n += e.G().ControlAt(i)->Tag() == tag ? 1 : 0;
      EXPECT_EQ(n, 1) << "tag " << tag << ", build " << build;
    }
  }
}

// x 879 falls on undo, which starts at 866, and x 907 on redo, which starts at 894. Message 117 is
// undo and 118 is redo; the double click must give two 118s, since neither press may be swallowed.
TEST_F(Header, DisabledUndoSendsNothingAndEnabledUndoSendsOnEveryPress) {
  Recorded r;
  r.h.Click(879, 30);
  r.h.Click(907, 30);
  EXPECT_TRUE(r.plug.messages.empty());
  r.plug.undo = r.plug.redo = true;
  r.h.Click(879, 30);
  r.h.DoubleClick(907, 30);
  EXPECT_EQ(r.plug.messages, (std::vector<std::string>{"msg 117", "msg 118", "msg 118"}));
}

TEST_F(Header, AnUnannouncedHistoryChangeShowsWithinEightFrames) {
  Recorded r;
  // Lets the first full paint pass, so that it cannot be taken for the repaint the loop below
  // waits for.
  r.h.Frames(3);
  for (bool now : {true, false}) {
    r.plug.undo = now;
    int frame = 0;
    bool repainted = false;
    while (!repainted && frame < 8) {
      ++frame;
      // TickFrame comes first because LastPaintedArea only describes this frame if it painted. The
      // intersection equals the button's bounds only when the whole button was covered; a partial
      // repaint does not count.
      repainted = r.G().TickFrame() &&
                  r.G().LastPaintedArea().Intersect(r.Undo()->Bounds()) == r.Undo()->Bounds();
    }
    EXPECT_TRUE(repainted) << now;
    EXPECT_EQ(r.Undo()->IsEnabled(), now);
    // Sixteen frames are twice the eight-frame window, so a button that repainted at every check,
    // changed or not, would be caught.
    EXPECT_EQ(r.h.Frames(16), 0) << "nothing else changed";
  }
}

TEST_F(Header, DisabledUndoKeepsTheLineColourUnderThePointer) {
  Recorded r;
  auto backend = std::make_unique<RecordingBackend>();
  // The raw pointer is taken before ownership moves to the graphics object; it stays usable for as
  // long as that backend is installed.
  RecordingBackend* rec = backend.get();
  r.G().SetBackend(std::move(backend));
  r.h.Move(879, 30);
  r.G().MarkAllControlsDirty();
  r.h.Frames(1);
  EXPECT_TRUE(r.Undo()->IsHovered());
  // The undo outline in the line colour, the arc in the disabled colour; never ink.
  int outlines = 0, arcs = 0;
  // The strokes are told apart by position: the box must start within 0.6 of (866.5, 18.5), which
  // leaves out the redo box at 894, and the arc must lie strictly between x 866 and 892.
  for (const DrawRecord& d : rec->records) {
    if (d.kind != DrawRecord::Kind::Stroke) continue;
    if (d.call == "StrokeBox" && std::fabs(d.deviceBounds.L - 866.5f) < 0.6f &&
        std::fabs(d.deviceBounds.T - 18.5f) < 0.6f) {
      ++outlines;
      EXPECT_EQ(d.color, CurrentPalette.line);
    }
    if (d.call == "PathStrokeOutline" && d.deviceBounds.L > 866 && d.deviceBounds.R < 892 &&
        d.deviceBounds.T > 18) {
      ++arcs;
      EXPECT_EQ(d.color, KitDisabledColor(CurrentPalette));
      EXPECT_NE(d.color, CurrentPalette.ink);
    }
  }
  // The counts keep the loop honest: if no record matched, the colour checks inside it would never
  // run and the test would pass without testing anything.
  EXPECT_EQ(outlines, 1);
  EXPECT_EQ(arcs, 1);
}

// The light palette's line is its ink: a disabled button must still look disabled in every palette.
TEST(KitButton, DisabledContentDiffersFromEnabledInEveryPalette) {
  const ThemePalette palettes[] = {MakeFunktionalPalette(), DerivePalette(MakeFunktionalPalette()),
                                   SignalPalette(), GraphitePalette()};
  for (const ThemePalette& p : palettes) {
    EXPECT_NE(KitDisabledColor(p), p.ink) << p.name;
    // Where the line colour differs from the ink, it is itself the disabled colour. A palette
    // whose line equals its ink is held only to the check above.
    if (p.line != p.ink) {
      EXPECT_EQ(KitDisabledColor(p), p.line) << p.name;
    }
  }
}

TEST_F(Header, SlotButtonsSendTheirSlotAndShowOnlyWhatThePluginAnswers) {
  Recorded r;
  EXPECT_TRUE(r.Slot(TagSlotA)->IsSelected());
  r.h.Click(836, 30);
  EXPECT_EQ(r.plug.messages, std::vector<std::string>{"msg 114 1"});
  // A press only asks. The selection moves when the plug-in's message arrives, so the buttons
  // cannot show a slot the instrument has not switched to.
  EXPECT_TRUE(r.Slot(TagSlotA)->IsSelected()) << "no answer yet";
  const int32_t one = 1;
  const int16_t shortOne = 1;
  r.plug.SendControlMessage(TagSlotB, MsgCurrentSlot, 2, &shortOne);
  EXPECT_FALSE(r.Slot(TagSlotB)->IsSelected()) << "a 2-byte message is not a slot";
  // The slot button judges a message by its size, not by its tag: 77 is accepted because it
  // carries 4 bytes, while the right tag with 2 bytes was ignored.
  r.plug.SendControlMessage(TagSlotB, 77, 4, &one);
  EXPECT_TRUE(r.Slot(TagSlotB)->IsSelected()) << "any tag with 4 bytes is";
  // B pressed while B is current still asks for B.
  r.h.Click(836, 30);
  EXPECT_EQ(r.plug.messages.back(), "msg 114 1");
}

TEST_F(Header, ADoubleClickOnUndoUndoesTwoStepsOfTheInstrument) {
  PanelEditor e;
  Ostrel& plug = e.Plug();
  // Each begin and end pair makes one undo step, and the cutoff goes through 0.2, 0.4 and 0.6. Two
  // undos take back 0.6 and 0.4, which leaves 0.2, one step to undo and two to redo.
  for (int step = 0; step < 3; ++step) {
    plug.BeginEditGesture(kCutoff);
    plug.SetParamFromEditor(kCutoff, 0.2 + 0.2 * step);
    plug.EndEditGesture(kCutoff);
  }
  ASSERT_EQ(plug.UndoStack.size(), 3u);
  e.H().DoubleClick(879, 30);
  EXPECT_EQ(plug.UndoStack.size(), 1u);
  EXPECT_EQ(plug.RedoStack.size(), 2u);
  EXPECT_NEAR(plug.GetParam(kCutoff)->NormalisedValue(), 0.2, 1e-9);
  // The A/B buttons follow the instrument's answer through the idle tick.
  e.H().Click(836, 30);
  plug.TickIdle();
  EXPECT_TRUE(dynamic_cast<ZrSlotButton*>(e.G().ControlByTag(TagSlotB))->IsSelected());
}

TEST_F(Header, LetteringAndRearPanelButtonsRunTheirActions) {
  PanelEditor e;
  e.H().Click(1070, 30);
  EXPECT_TRUE(LatinLettering);
  // The press changes the setting and posts the rebuild but does not build anything itself; the
  // new label appears only after the idle tick.
  EXPECT_EQ(PendingRebuild, &e.Plug());
  e.Plug().TickIdle();
  // Looked up after the tick, because the rebuild replaces the controls and a pointer from before
  // it would be stale. The rear panel below is fetched late for the same reason.
  auto* lettering = dynamic_cast<ZrButton*>(e.G().ControlUnder(1070, 30));
  ASSERT_NE(lettering, nullptr);
  EXPECT_EQ(lettering->Label(), "ABC");
  IControl* rear = e.G().ControlByTag(TagRearPanel);
  e.H().Click(1150, 30);
  EXPECT_FALSE(rear->IsHidden());
}

// ---- Head strip ----

TEST_F(Header, OnlyTheLinkZoneTakesPressesAndHover) {
  OpenRecorder opener;
  PanelEditor e;
  auto* head = FindControl<Tz88Head>(e.G());
  ASSERT_NE(head, nullptr);
  // The zone includes its left and top edges but not its right and bottom ones: (1274, 14) is
  // inside, while x 1464 and y 46 already count as outside in the list below.
  EXPECT_EQ(head->LinkZone(), IRECT(1274, 14, 1464, 46));
  // The product name, the subtitle, the free strip and just outside each edge of the zone.
  const float outside[][2] = {{60, 20},   {80, 45},      {600, 30}, {1273.9f, 30},
                              {1464, 30}, {1300, 13.9f}, {1300, 46}};
  for (const auto& p : outside) {
    e.H().Move(p[0], p[1]);
    e.H().Click(p[0], p[1]);
    EXPECT_FALSE(head->IsLinkHovered()) << p[0] << " " << p[1];
  }
  // Checked once after all the outside clicks: a single one that posted a request would still show
  // here, since no idle tick has run to consume it.
  EXPECT_EQ(PendingOpen.kind, DeferredOpenKind::None);
  e.H().Move(1274, 14);
  EXPECT_TRUE(head->IsLinkHovered());
  e.H().Move(600, 30);
  EXPECT_FALSE(head->IsLinkHovered());
  // A double click posts twice; the second replaces the first, so one link opens.
  e.H().DoubleClick(1400, 30);
  // An opening waits five idle ticks, so ten are enough to see it and also to catch a second one.
  for (int tick = 0; tick < 10; ++tick) e.Plug().TickIdle();
  EXPECT_EQ(opener.opened, std::vector<std::string>{std::string("web ") + MakerWebAddress()});
  EXPECT_TRUE(iplug::IsOpenableWebLink(MakerWebAddress()));
  EXPECT_TRUE(iplug::IsOpenableWebLink(MakerMailAddress()));
}

TEST_F(Header, ALongLinkTextShrinksInHalfStepsAndTheMarkerFollowsItsWidth) {
  struct Case {
    std::string text;
    bool fitsAt15;
  };
  // The three texts cover the three outcomes: one that fits at the full size of 15, one too long
  // for it, and one of 200 wide letters that drives the search towards its lower limit of 9.
  const Case cases[] = {{kMakerLinkText, true},
                        {"a much longer site name for the maker", false},
                        {std::string(200, 'W'), false}};
  for (const Case& c : cases) {
    EditorHarness h([&](IGraphics& g) {
      BuildEditorLayout(g.GetDelegate(), g);
      g.AttachUntaggedControl(std::make_unique<Tz88Head>(IRECT(0, 0, 1488, 60), 24.f, c.text));
    });
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* rec = backend.get();
    h.G().SetBackend(std::move(backend));
    float width = 0.f;
    // Returns the chosen size and writes the measured width to its last argument; 168 is the room
    // available for the text.
    const float size = FitTextSize(h.G(), FontOfRole(HeadingFont), c.text, 168.f, width);
    EXPECT_EQ(size == 15.f, c.fitsAt15) << c.text;
    EXPECT_GE(size, 9.f);
    // Halves are exact in binary floating point, so the remainder can be compared with zero
    // without a tolerance.
    EXPECT_EQ(std::fmod(size, 0.5f), 0.f);
    // At the limit of 9 the text may still be wider than 168, so the width is only checked above
    // it.
    if (size > 9.f) {
      EXPECT_LE(width, 168.f);
      // Half a step larger would not have fitted.
      if (size < 15.f) {
        iplug::igraphics::TextStyle bigger(size + 0.5f, {}, FontOfRole(HeadingFont));
        EXPECT_GT(h.G().MeasureTextBox(bigger, c.text), 168.f);
      }
    }
    h.G().MarkAllControlsDirty();
    h.Frames(1);
    // The last strip's accent square: 12 x 12, ending 10 units left of the measured text.
    const DrawRecord* marker = nullptr;
    // The layout has already drawn its own head strip with a square of the same size and colour.
    // The loop keeps the last match, which belongs to the strip attached on top.
    for (const DrawRecord& d : rec->records)
      if (d.call == "FillBox" && d.color == CurrentPalette.accent &&
          std::fabs(d.deviceBounds.W() - 12.f) < 0.01f &&
          std::fabs(d.deviceBounds.H() - 12.f) < 0.01f)
        marker = &d;
    ASSERT_NE(marker, nullptr) << c.text;
    // The text ends 24 units from the right edge, at 1464. At the full width of 168 it starts at
    // 1296, so the square spans 1274 to 1286 and begins exactly at the left edge of the link zone.
    EXPECT_NEAR(marker->deviceBounds.R, 1488.f - 24.f - width - 10.f, 0.01f) << c.text;
    EXPECT_NEAR(marker->deviceBounds.T, 30.f - 7.f, 0.01f);
  }
}

// ---- GEN ----

TEST_F(Header, GenSendsTheCurrentKindAndOnlyAMenuChoiceChangesIt) {
  Recorded r;
  auto* gen = FindControl<TzGenButton>(r.G());
  ASSERT_NE(gen, nullptr);
  // The body generates, twice on a double click.
  r.h.Click(960, 30);
  r.h.DoubleClick(1000, 30);
  EXPECT_EQ(r.plug.messages, (std::vector<std::string>{"msg 121 0", "msg 121 0", "msg 121 0"}));
  // The arrow zone (1028 <= x < 1052) only opens the menu.
  r.plug.messages.clear();
  r.h.Click(1028, 30);
  EXPECT_TRUE(r.G().IsMenuOpen());
  EXPECT_TRUE(r.plug.messages.empty());
  // Dismissed: nothing changes.
  gen->MenuChosen(nullptr, -1);
  // Opening and dismissing the menu must leave both the message list and the current kind alone;
  // only an actual choice generates.
  EXPECT_TRUE(r.plug.messages.empty());
  EXPECT_EQ(CurrentGenKind, 0);
  // Choosing the current kind generates again; another kind becomes current and is ticked.
  gen->MenuChosen(&gen->KindMenu(), 0);
  gen->MenuChosen(&gen->KindMenu(), 5);
  EXPECT_EQ(r.plug.messages, (std::vector<std::string>{"msg 121 0", "msg 121 5"}));
  EXPECT_EQ(CurrentGenKind, 5);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gen->KindMenu().ItemAt(i)->IsChecked(), i == 5);
  // The six kinds have indices 0 to 5, so 6 is the first invalid one and must neither send nor
  // change the kind.
  gen->MenuChosen(&gen->KindMenu(), 6);
  EXPECT_EQ(CurrentGenKind, 5) << "no seventh kind";
  // Both sides of the zone's edges: 1051.9 is still the arrow and sends nothing, 1027.9 is already
  // the body and generates. That adds one message to the two from the menu, hence three.
  r.h.Click(1051.9f, 30);
  r.h.Click(1027.9f, 30);
  EXPECT_EQ(r.plug.messages.back(), "msg 121 5");
  EXPECT_EQ(r.plug.messages.size(), 3u);
}

TEST_F(Header, GenOnTheInstrumentMakesOneSoundPerRunAndOneUndoStep) {
  PanelEditor e;
  Ostrel& plug = e.Plug();
  // The worker takes well under a second, far longer under the sanitizers on a busy machine.
  const auto tickUntilIdle = [&plug] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (plug.GenState.load() != 0 && std::chrono::steady_clock::now() < end) {
      plug.TickIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(plug.GenState.load(), 0);
  };
  auto* gen = FindControl<TzGenButton>(e.G());
  // The counter runs on for the whole process, so the test compares the difference and not the
  // value.
  const uint64_t requests = GenRequestCount.load();
  gen->MenuChosen(&gen->KindMenu(), 3);
  tickUntilIdle();
  EXPECT_EQ(plug.PresetName, "weird-001");
  EXPECT_EQ(plug.UndoStack.size(), 1u);
  // A double click on the body: the second press comes while the first runs and is dropped.
  e.H().DoubleClick(960, 30);
  tickUntilIdle();
  // Three presses or choices were made but only two runs happened: the dropped press uses up no
  // name number, adds no undo step and is not counted as a request.
  EXPECT_EQ(plug.PresetName, "weird-002");
  EXPECT_EQ(plug.UndoStack.size(), 2u);
  EXPECT_EQ(GenRequestCount.load(), requests + 2);
}

// The current kind is one variable shared by all editors in the process. Choosing Weird in the
// first makes the second one's button send kind 3, though its own menu was never touched.
TEST_F(Header, GenKindChosenInOneEditorShowsInAnother) {
  Recorded a, b;
  auto* genA = FindControl<TzGenButton>(a.G());
  genA->MenuChosen(&genA->KindMenu(), 3);
  b.h.Click(960, 30);
  EXPECT_EQ(b.plug.messages, std::vector<std::string>{"msg 121 3"});
}

TEST_F(Header, SovietwaveIsShrunkButNeverBelowSixPointSix) {
  Recorded r;
  auto* gen = FindControl<TzGenButton>(r.G());
  const float bass = gen->KindNameSize(r.G());
  CurrentGenKind = 5;
  const float soviet = gen->KindNameSize(r.G());
  EXPECT_EQ(bass, 11.f);
  EXPECT_LT(soviet, 11.f);
  EXPECT_GE(soviet, 6.6f);
  // On a narrow button the floor holds.
  TzGenButton narrow(IRECT(0, 0, 80, 24));
  // CurrentGenKind is still 5 here, so the long name is measured against a button only 80 units
  // wide, where fitting alone would go below the limit.
  EXPECT_FLOAT_EQ(narrow.KindNameSize(r.G()), 6.6f);
}

// ---- Settings menu ----

struct MenuEditor {
  explicit MenuEditor(bool welcome = false) : e({1.f, false, false, welcome}) {}
  PanelEditor e;
  // Initialised from e, so it has to be declared after it. The pointer goes stale once a rebuild
  // has run; a test that ticks through one must search again.
  ZrMenuButton* menu = FindControl<ZrMenuButton>(e.G());
  // Calls the handler directly, without opening the menu. Ticks are refreshed on opening, so tests
  // that use this call RefreshTicks themselves before looking at them.
  void Choose(IPopupMenu& m, int index) { menu->MenuChosen(&m, index); }
};

TEST_F(Header, TheMenuTreeHasItsItemsAndTagsOutOfMenuOrder) {
  MenuEditor m;
  ASSERT_NE(m.menu, nullptr);
  IPopupMenu& root = m.menu->RootMenu();
  // Commands are identified by tag, not position: the item at index 8 has tag 2 and the one at
  // index 6 has tag 3. Submenu headers and separators have -1.
  const struct {
    const char* text;
    int tag;
    bool submenu;
    bool separator;
  } items[] = {{"Size", -1, true, false},
               {"Theme", -1, true, false},
               {"Quality", -1, true, false},
               {"", -1, false, true},
               {"Open preset folder", 0, false, false},
               {"Manual", 1, false, false},
               {"Welcome screen at start", 3, false, false},
               {"", -1, false, true},
               {"Contact the developer", 2, false, false}};
  ASSERT_EQ(root.ItemCount(), 9);
  for (int i = 0; i < 9; ++i) {
    const IPopupMenu::Item* it = root.ItemAt(i);
    EXPECT_EQ(it->IsSeparator(), items[i].separator) << i;
    if (items[i].separator) continue;
    EXPECT_EQ(it->Text(), items[i].text);
    EXPECT_EQ(it->Tag(), items[i].tag);
    EXPECT_EQ(it->Submenu() != nullptr, items[i].submenu);
  }
  const char* sizes[] = {"75 %", "100 %", "125 %", "150 %", "175 %", "200 %"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.menu->SizeMenu().ItemAt(i)->Text(), sizes[i]);
  EXPECT_EQ(m.menu->QualityMenu().ItemAt(0)->Text(),
            "High - 8x oversampling (true scream at 44.1/48 kHz)");
  EXPECT_EQ(m.menu->QualityMenu().ItemAt(1)->Text(), "Eco - 4x oversampling (half the CPU)");
}

TEST_F(Header, SizeSavesAndResizesEvenAtTheCurrentSize) {
  MenuEditor m;
  m.Choose(m.menu->SizeMenu(), 1);
  // In the saved line the second number is the theme, the fourth the size in percent and the fifth
  // the quality, 1 for high and 0 for eco. Here the file appears although the size did not change.
  EXPECT_EQ(UiConfig(), "0 0 0 100 1");
  EXPECT_FLOAT_EQ(m.e.G().GetDrawScale(), 1.f);
  m.Choose(m.menu->SizeMenu(), 3);
  EXPECT_EQ(UiConfig(), "0 0 0 150 1");
  EXPECT_FLOAT_EQ(m.e.G().GetDrawScale(), 1.5f);
  m.menu->RefreshTicks();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.menu->SizeMenu().ItemAt(i)->IsChecked(), i == 3);
  // A free scale leaves no size ticked.
  m.e.G().ResizeEditorArea(1488, 680, 1.1f, false);
  m.menu->RefreshTicks();
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(m.menu->SizeMenu().ItemAt(i)->IsChecked());
  // One index below the six sizes and one above. UiScale still holds 1.5 from the last menu
  // choice; the free resize to 1.1 did not touch it.
  m.Choose(m.menu->SizeMenu(), -1);
  m.Choose(m.menu->SizeMenu(), 6);
  EXPECT_FLOAT_EQ(UiScale, 1.5f);
}

TEST_F(Header, ThemeDoesNothingWhenUnchangedElseSavesAndAsksForARebuild) {
  MenuEditor m;
  m.Choose(m.menu->ThemeMenu(), 0);
  EXPECT_FALSE(fs::exists(profile_->UiConfigPath()));
  EXPECT_EQ(PendingRebuild, nullptr);
  m.Choose(m.menu->ThemeMenu(), 1);
  EXPECT_EQ(ThemeSetting, 1);
  EXPECT_EQ(UiConfig(), "0 1 0 100 1");
  EXPECT_EQ(PendingRebuild, &m.e.Plug());
  EXPECT_FALSE(CurrentPalette.dark) << "nothing is repainted in place";
  // The palette changes as part of the rebuild, so until this tick the editor keeps its old
  // colours even though the setting is already saved.
  m.e.Plug().TickIdle();
  EXPECT_TRUE(CurrentPalette.dark);
  // "Dark" while dark: neither saves nor rebuilds.
  fs::remove(profile_->UiConfigPath());
  // The rebuild has replaced the menu button, so m.menu may not be used here and the new one is
  // searched for.
  FindControl<ZrMenuButton>(m.e.G())->MenuChosen(&FindControl<ZrMenuButton>(m.e.G())->ThemeMenu(),
                                                 1);
  EXPECT_FALSE(fs::exists(profile_->UiConfigPath()));
  EXPECT_EQ(PendingRebuild, nullptr);
}

TEST_F(Header, QualityInOneEditorIsTickedInTheOtherAtItsNextOpening) {
  MenuEditor a, b;
  b.menu->RefreshTicks();
  EXPECT_TRUE(b.menu->QualityMenu().ItemAt(0)->IsChecked());
  a.Choose(a.menu->QualityMenu(), 1);
  EXPECT_FALSE(HighQualityOversampling.load());
  EXPECT_EQ(UiConfig(), "0 0 0 100 0");
  // Quality is shared by both editors, but the ticks are a copy made when the menu opens, so the
  // second editor shows the old one until the click below.
  EXPECT_TRUE(b.menu->QualityMenu().ItemAt(0)->IsChecked()) << "until it opens";
  b.e.H().Click(1240, 30);
  EXPECT_TRUE(b.e.G().IsMenuOpen());
  EXPECT_FALSE(b.menu->QualityMenu().ItemAt(0)->IsChecked());
  EXPECT_TRUE(b.menu->QualityMenu().ItemAt(1)->IsChecked());
}

TEST_F(Header, SubmenuHeadersAndSeparatorsDoNothing) {
  MenuEditor m;
  OpenRecorder opener;
  // Indices 0 to 2 are submenu headers, 3 and 7 separators, and 9 and -1 lie outside the nine
  // items. The null menu below comes with index 4, which would open the preset folder in the root
  // menu.
  for (int i : {0, 1, 2, 3, 7, 9, -1}) m.Choose(m.menu->RootMenu(), i);
  m.menu->MenuChosen(nullptr, 4);
  for (int tick = 0; tick < 10; ++tick) m.e.Plug().TickIdle();
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(PendingRebuild, nullptr);
  EXPECT_FALSE(fs::exists(profile_->UiConfigPath()));
}

TEST_F(Header, EachCommandOpensItsTargetFiveTicksLater) {
  const struct {
    int item;
    std::string opened;
  } cases[] = {
      {4, "folder " +
              // The plug-in's paths separate with "/" on every system.
              (fs::path(profile_->Folder()) / "Documents" / "Quillworks Ostrel" / "Presets")
                  .generic_string()},
      {5, std::string("web ") + MakerWebAddress()},
      {8, std::string("web ") + MakerMailAddress() + "?subject=Ostrel%201.1.1%20-%20feedback"},
  };
  for (const auto& c : cases) {
    // A new recorder for each case: its destructor also clears the pending request, so nothing
    // carries over to the next one.
    OpenRecorder opener;
    MenuEditor m;
    m.Choose(m.menu->RootMenu(), c.item);
    // Four ticks must open nothing and the fifth must open the target, which pins the delay from
    // both sides.
    for (int tick = 0; tick < 4; ++tick) m.e.Plug().TickIdle();
    EXPECT_TRUE(opener.opened.empty()) << c.opened;
    m.e.Plug().TickIdle();
    EXPECT_EQ(opener.opened, std::vector<std::string>{c.opened});
    // What the desktop opener would be handed passes its own checks.
    const std::string text = c.opened.substr(c.opened.find(' ') + 1);
    EXPECT_TRUE(c.item == 4 ? iplug::IsOpenableFolder(text) : iplug::IsOpenableWebLink(text));
  }
  EXPECT_TRUE(fs::is_directory(DocumentsFolder() / "Presets" / "User"));
}

TEST_F(Header, WithoutAUsableDocumentsFolderThePresetFolderOpensNothing) {
  // A relative profile path cannot give a usable Documents folder. The settings were already set
  // up in SetUp, so they are reset after the variable changes.
  setenv("USERPROFILE", "relative-profile", 1);
  ResetSettingsForTest();
  const fs::path cwd = fs::current_path();
  OpenRecorder opener;
  MenuEditor m;
  m.Choose(m.menu->RootMenu(), 4);
  for (int tick = 0; tick < 10; ++tick) m.e.Plug().TickIdle();
  EXPECT_TRUE(opener.opened.empty());
  // A relative path would resolve against the working directory, so that is where a wrongly
  // created folder would turn up. Where drive letters mean nothing, a path starting with "C:" is
  // relative too and would leave a folder of that name.
  EXPECT_FALSE(fs::exists(cwd / "relative-profile"));
  EXPECT_FALSE(fs::exists(cwd / "C:"));
}

TEST_F(Header, WelcomeToggleOffNeverHidesTheCardAndOnShowsItTicked) {
  MenuEditor m(true);
  auto* card = dynamic_cast<Qo88Welcome*>(m.e.G().ControlByTag(TagWelcome));
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->IsHidden());
  m.menu->RefreshTicks();
  EXPECT_TRUE(m.menu->WelcomeItem().IsChecked());
  // Switching the item off changes only what happens at the next start; the card the user is
  // reading stays open with its box still ticked.
  m.Choose(m.menu->RootMenu(), 6);
  EXPECT_FALSE(NeedsWelcome());
  EXPECT_FALSE(card->IsHidden());
  EXPECT_TRUE(card->ShowAtStart()) << "a visible card keeps its box";
  // Unticked and dismissed: the marker stays and the card is gone until the menu brings it back.
  card->SetShowAtStart(false);
  card->Dismiss();
  EXPECT_TRUE(card->IsHidden());
  EXPECT_FALSE(NeedsWelcome());
  // Switching it on does more than set the marker: it also brings the dismissed card back and
  // ticks its box again, so card, marker and menu agree.
  m.Choose(m.menu->RootMenu(), 6);
  EXPECT_TRUE(NeedsWelcome());
  EXPECT_FALSE(card->IsHidden());
  EXPECT_TRUE(card->ShowAtStart());
  m.menu->RefreshTicks();
  EXPECT_TRUE(m.menu->WelcomeItem().IsChecked());
}

}  // namespace
}  // namespace ostrel::test
