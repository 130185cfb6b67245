// The keyboard shortcuts on the real instrument: one table of key records and what they did,
// power outside the undo history, and the open browser taking every key wherever the pointer is.
#include "editor/shortcuts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/preset_bar.h"
#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/params.h"
#include "editor/welcome_card.h"
#include "tests/editor/panel_editor.h"
#include "tests/editor/test_controls.h"
#include "tests/support/scratch_profile.h"

namespace ostrel::test {
namespace {

using iplug::IKeyPress;

// Where a preset step would go once the preset bar exists.
struct StepLog : PresetStepper {
  void StepPreset(int direction) override { steps.push_back(direction); }
  std::vector<int> steps;
};

// The instrument with one undo step and one redo step, so either shows.
struct Instrument {
  ScratchProfile profile;
  std::unique_ptr<PanelEditor> e;
  Instrument() {
    e = std::make_unique<PanelEditor>();
    for (double v : {0.3, 0.6}) {
      Plug().BeginEditGesture(kCutoff);
      Plug().SetParamFromEditor(kCutoff, v);
      Plug().EndEditGesture(kCutoff);
    }
    Plug().Undo();
  }
  Ostrel& Plug() { return e->Plug(); }
  // What changed since the set-up, in a fixed order.
  std::string Outcome() {
    std::string out;
    if (Plug().UndoStack.size() == 0) out += "undo ";
    if (Plug().RedoStack.size() == 0) out += "redo ";
    if (Plug().GetParam(kPowerOff)->NormalisedValue() >= 0.5) out += "power ";
    if (Plug().CurrentSlot != 0) out += "slot ";
    return out.empty() ? "nothing" : out.substr(0, out.size() - 1);
  }
};

constexpr bool S = true;  // Shift, Ctrl, Alt held

TEST(Shortcuts, KeyTable) {
  const struct Row {
    const char* what;
    IKeyPress key;
    bool up;
    bool used;  // through the editor and its preset bar
    const char* outcome;
    bool usedWithBar;  // straight to the handler with a preset bar
    std::vector<int> steps;
  } rows[] = {
      {"Ctrl+Z", IKeyPress('Z', "\x1a", false, S), false, true, "undo", true, {}},
      {"Ctrl+Shift+Z", IKeyPress('Z', "\x1a", S, S), false, true, "redo", true, {}},
      {"Ctrl+Alt+Z", IKeyPress('Z', "\x1a", false, S, S), false, true, "undo", true, {}},
      {"Z", IKeyPress('Z', "z"), false, false, "nothing", false, {}},
      {"B", IKeyPress('B', "b"), false, true, "power", true, {}},
      {"Shift+B", IKeyPress('B', "B", S), false, true, "power", true, {}},
      {"Ctrl+B", IKeyPress('B', "\x02", false, S), false, false, "nothing", false, {}},
      {"Alt+B", IKeyPress('B', "b", false, false, S), false, false, "nothing", false, {}},
      {"T", IKeyPress('T', "t"), false, true, "slot", true, {}},
      {"Ctrl+T", IKeyPress('T', "\x14", false, S), false, false, "nothing", false, {}},
      // A step loads a preset: its undo step clears the redo history.
      {"[", IKeyPress(0, "["), false, true, "redo", true, {-1}},
      {"]", IKeyPress(0, "]"), false, true, "redo", true, {1}},
      {"AltGr+8 typing [", IKeyPress('8', "["), false, true, "redo", true, {-1}},
      {"Shift+[ typing {", IKeyPress(0, "{", S), false, false, "nothing", false, {}},
      {"no text, unknown code", IKeyPress(0, ""), false, false, "nothing", false, {}},
      {"B released", IKeyPress('B', "b"), true, false, "nothing", false, {}},
      {"Ctrl+Z released", IKeyPress('Z', "\x1a", false, S), true, false, "nothing", false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    {
      Instrument i;
      // The pointer is outside the editor: the shortcuts work wherever it is.
      const bool used = r.up ? i.e->G().OnKeyUp(-5, -5, r.key) : i.e->H().Key(-5, -5, r.key);
      EXPECT_EQ(used, r.used);
      EXPECT_EQ(i.Outcome(), r.outcome);
    }
    if (r.up) continue;
    Instrument i;
    StepLog bar;
    EXPECT_EQ(HandleShortcutKey(i.e->G(), r.key, &bar), r.usedWithBar);
    EXPECT_EQ(bar.steps, r.steps);
  }
}

TEST(Shortcuts, PowerTwiceComesBackAndStaysOutOfTheHistory) {
  Instrument i;
  const size_t undo = i.Plug().UndoStack.size(), redo = i.Plug().RedoStack.size();
  iplug::igraphics::IControl* power = i.e->ControlOf(kPowerOff);
  ASSERT_NE(power, nullptr);
  i.e->H().Key(700, 300, IKeyPress('B', "b"));
  EXPECT_EQ(i.Plug().GetParam(kPowerOff)->NormalisedValue(), 1.0);
  EXPECT_EQ(power->Value(), 1.0) << "the power button shows it at once";
  i.e->H().Key(700, 300, IKeyPress('B', "b"));
  EXPECT_EQ(i.Plug().GetParam(kPowerOff)->NormalisedValue(), 0.0);
  EXPECT_EQ(power->Value(), 0.0);
  EXPECT_EQ(i.Plug().UndoStack.size(), undo);
  EXPECT_EQ(i.Plug().RedoStack.size(), redo);
}

TEST(Shortcuts, TheOpenBrowserTakesEveryKeyWhereverThePointerIs) {
  for (bool takes : {true, false}) {
    SCOPED_TRACE(takes ? "browser uses the keys" : "browser declines them");
    Instrument i;
    std::vector<std::string> log;
    // A stand-in for the browser over the whole editor, in the real one's place.
    i.e->G().RemoveControl(i.e->G().ControlByTag(TagBrowser));
    dynamic_cast<OstrelPresetBar&>(*i.e->G().ControlByTag(TagPresetField)).SetBrowser(nullptr);
    auto* browser = static_cast<LoggingControl*>(i.e->G().AttachTaggedControl(
        std::make_unique<LoggingControl>("browser", i.e->G().EditorBounds(), log), TagBrowser));
    browser->takesKeys = takes;
    // Typed with the pointer outside the editor, as X11 still sends them: through the editor,
    // and straight to the handler with a preset bar.
    StepLog bar;
    for (const IKeyPress& key : {IKeyPress('B', "b"), IKeyPress('T', "t"), IKeyPress(0, "]")}) {
      EXPECT_EQ(i.e->H().Key(-5, -5, key), takes);
      EXPECT_EQ(HandleShortcutKey(i.e->G(), key, &bar), takes);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"browser key 66", "browser key 66", "browser key 84",
                                             "browser key 84", "browser key 0", "browser key 0"}));
    EXPECT_EQ(i.Outcome(), "nothing");
    EXPECT_TRUE(bar.steps.empty());
    // Hidden, it takes nothing and the shortcuts are back.
    browser->SetHidden(true);
    log.clear();
    EXPECT_TRUE(i.e->H().Key(-5, -5, IKeyPress('T', "t")));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(i.Outcome(), "slot");
  }
}

TEST(Shortcuts, KeysWorkWhileTheWelcomeCardShows) {
  ScratchProfile profile;
  PanelEditor e({1.f, false, false, true});
  ASSERT_FALSE(e.G().ControlByTag(TagWelcome)->IsHidden());
  EXPECT_TRUE(e.H().Key(700, 300, IKeyPress('B', "b")));
  EXPECT_EQ(e.Plug().GetParam(kPowerOff)->NormalisedValue(), 1.0);
}

}  // namespace
}  // namespace ostrel::test
