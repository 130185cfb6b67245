// The preset bar on the real instrument: stepping, the name messages, failed loads, saves into
// a folder beside a top-level preset of the same name, and the field's zones.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/preset_controls.h"
#include "core/control_tags.h"
#include "presets/factory_presets.h"
#include "tests/browser/browser_rig.h"
#include "tests/editor/editor_harness.h"
#include "tests/support/scratch_profile.h"

namespace ostrel::test {
namespace {

// Flattens the bar's state into one string so that a single comparison covers kind, index, folder
// and name. The order of the tests matters: init wins over user, and the factory index is read
// only when both flags are off. A folder adds its slash only when it is not empty, so a top-level
// preset reads "user 0 a" and one in a folder "user 1 Bass/b".
std::string Describe(const PresetBarState& s) {
  if (s.init) return "init";
  if (!s.user) return "factory " + std::to_string(s.factoryIndex);
  return "user " + std::to_string(s.userIndex) + " " + (s.folder.empty() ? "" : s.folder + "/") +
         s.name;
}

// The size counts the terminating NUL, because the bar ignores a name message with no NUL within
// its size. An empty text therefore still sends one byte.
void SendName(OstrelPresetBar& bar, const std::string& text) {
  bar.HandlePluginMessage(MsgPresetName, static_cast<int>(text.size() + 1), text.c_str());
}

const std::string kLastFactory = OstrelPresetBar::FactoryPresetTitle(kFactoryPresetCount - 1);

// The expected values follow from one ring: factory presets take positions 0 to 256, user presets
// follow from 257, and a step wraps at the total. From "bass-001" at 257, +1 gives 258: with two
// user presets that is user 1, with one it wraps to 258 % 258 = factory 0, and with none to 258 %
// 257 = factory 1. INIT lies outside the ring: +1 enters at the first position and -1 at the last.
TEST(PresetBar, Stepping) {
  const struct Case {
    std::vector<std::string> presets;
    std::string start;  // a name message; "" is INIT
    int delta;
    const char* expected;
  } cases[] = {
      {{"a", "b"}, "", +1, "factory 0"},
      {{"a", "b"}, "", -1, "user 1 b"},
      {{}, "", -1, "factory 256"},
      {{"a", "b"}, kLastFactory, +1, "user 0 a"},
      {{}, kLastFactory, +1, "factory 0"},
      {{"a", "b"}, "b", +1, "factory 0"},  // the last user preset wraps
      // A sound that is no stored preset counts as position 257.
      {{"a", "b"}, "bass-001", +1, "user 1 b"},
      {{"a"}, "bass-001", +1, "factory 0"},
      {{}, "bass-001", +1, "factory 1"},
      {{"a", "b"}, "bass-001", -1, "factory 256"},
      {{"a", "Bass/b"}, "a", +1, "user 1 Bass/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + " " + std::to_string(c.delta));
    BrowserRig rig(c.presets);
    SendName(rig.Bar(), c.start);
    rig.Bar().StepPreset(c.delta);
    EXPECT_EQ(Describe(rig.Bar().Current()), c.expected);
  }
}

TEST(PresetBar, ADoubleClickOnNextStepsTwice) {
  BrowserRig rig;
  // A new bar stands on INIT, so the two steps go to factory 0 and then factory 1.
  rig.Run("dclick next");
  EXPECT_EQ(Describe(rig.Bar().Current()), "factory 1");
}

// A factory title matches with either separator, the middle dot (the two escaped bytes) or the
// slash. A bare name prefers the top-level preset and otherwise takes the first match inside a
// folder. A name found nowhere is kept as a user sound with index -1.
TEST(PresetBar, NameMessages) {
  const struct Case {
    std::vector<std::string> presets;
    std::string text;
    const char* expected;
  } cases[] = {
      {{}, "BASS \xC2\xB7 Rubber Sub", "factory 2"},
      {{}, "BASS / Rubber Sub", "factory 2"},
      {{}, "Init", "init"},
      {{}, "", "init"},
      {{"Growl", "Bass/Growl"}, "Bass/Growl", "user 1 Bass/Growl"},
      {{"Growl", "Bass/Growl"}, "Growl", "user 0 Growl"},
      {{"Bass/Growl", "Keys/Growl"}, "Growl", "user 0 Bass/Growl"},
      {{}, "bass-001", "user -1 bass-001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BrowserRig rig(c.presets);
    SendName(rig.Bar(), c.text);
    EXPECT_EQ(Describe(rig.Bar().Current()), c.expected);
    const PresetBarState& s = rig.Bar().Current();
    OstrelBrowser& b = rig.Browser();
    // The browser's two marks exclude each other. On INIT, and for a name that is not stored, both
    // are -1 and no preset is marked.
    EXPECT_EQ(b.currentUser, s.user ? s.userIndex : -1);
    EXPECT_EQ(b.currentFactory, s.user || s.init ? -1 : s.factoryIndex);
  }
}

TEST(PresetBar, LabelsAndCounter) {
  BrowserRig rig;
  EXPECT_EQ(rig.Bar().CurrentPresetLabel(), "Init");
  SendName(rig.Bar(), "BASS / Rubber Sub");
  EXPECT_EQ(rig.Bar().CurrentPresetLabel(), "BASS / Rubber Sub");
  SendName(rig.Bar(), "Init/");  // a user preset with an empty name in the folder Init
  // The bytes are an em dash in UTF-8, shown in place of the empty name. The folder's name must
  // not make this read as INIT.
  EXPECT_EQ(rig.Bar().CurrentPresetLabel(), "\xE2\x80\x94");
}

TEST(PresetBar, MessagesThatFailTheirChecksAreIgnored) {
  BrowserRig rig;
  SendName(rig.Bar(), "BASS / Rubber Sub");
  const int32_t zero = 0;
  rig.Bar().HandlePluginMessage(MsgPresetResult, 3, &zero);
  // Seven escapes plus the literal's own terminator make the eight bytes announced, so only the
  // size is wrong, not the memory behind it.
  rig.Bar().HandlePluginMessage(MsgPresetResult, 8, "\0\0\0\0\0\0\0");
  rig.Bar().HandlePluginMessage(MsgPresetResult, 4, nullptr);
  rig.Bar().HandlePluginMessage(MsgPresetName, 4, "Init");  // no NUL within the size
  rig.Bar().HandlePluginMessage(MsgPresetName, 0, "");
  rig.Bar().HandlePluginMessage(999, 4, &zero);
  EXPECT_EQ(Describe(rig.Bar().Current()), "factory 2");
}

TEST(PresetBar, AFailedLoadRestoresTheBarAndTheMarks) {
  BrowserRig rig({"gone"});
  rig.Bar().SelectFactoryPreset(3);
  rig.Run("browse; click entry1");
  // The file goes only after the browser has listed it, so row0 is still there to click and the
  // load itself fails.
  std::filesystem::remove(rig.UserFolder() + "/gone.ostrel");
  rig.Run("click row0");
  EXPECT_EQ(Describe(rig.Bar().Current()), "factory 3");
  OstrelBrowser& b = rig.Browser();
  EXPECT_EQ(b.currentUser, -1);
  EXPECT_EQ(b.currentFactory, 3);
  EXPECT_STREQ(b.statusText, kStatusCouldNotLoad);
  EXPECT_EQ(b.statusFrames, kFailureStatusFrames);
  EXPECT_EQ(rig.Plug().PresetName, OstrelPresetBar::FactoryPresetTitle(3));
}

// Bytes that are no preset: the plug-in answers their load with a failure.
void Damage(BrowserRig& rig, const std::string& name) {
  std::ofstream(rig.UserFolder() + "/" + name + ".ostrel", std::ios::binary | std::ios::trunc)
      << "no preset here";
}

// "[" and "]" with the user presets A, B and C, some of them damaged: every step lands on the
// next preset in its direction that loads, and the plug-in plays what the bar shows.
TEST(PresetBar, SteppingPassesOverPresetsThatDoNotLoad) {
  const std::string first = OstrelPresetBar::FactoryPresetTitle(0);
  const struct Case {
    std::vector<std::string> damaged;
    std::string start;
    const char* key;
    std::vector<std::string> expected;  // after each press
  } cases[] = {
      {{"B"}, first, "[", {"user 2 C", "user 0 A", "factory 256"}},
      {{"B"}, kLastFactory, "]", {"user 0 A", "user 2 C", "factory 0"}},
      {{"A"}, kLastFactory, "]", {"user 1 B", "user 2 C", "factory 0"}},
      {{"A"}, first, "[", {"user 2 C", "user 1 B", "factory 256"}},
      {{"C"}, first, "[", {"user 1 B", "user 0 A", "factory 256"}},
      {{"C"}, kLastFactory, "]", {"user 0 A", "user 1 B", "factory 0"}},
      {{"A", "B", "C"}, first, "[", {"factory 256"}},
      {{"A", "B", "C"}, kLastFactory, "]", {"factory 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from " + c.start + " with " + c.damaged.front() +
                 " damaged (of " + std::to_string(c.damaged.size()) + ")");
    BrowserRig rig({"A", "B", "C"});
    for (const std::string& name : c.damaged) Damage(rig, name);
    SendName(rig.Bar(), c.start);
    for (const std::string& expected : c.expected) {
      rig.Run(std::string("type ") + c.key);
      EXPECT_EQ(Describe(rig.Bar().Current()), expected);
      const PresetBarState& s = rig.Bar().Current();
      EXPECT_EQ(rig.Plug().PresetName,
                s.user ? s.name : OstrelPresetBar::FactoryPresetTitle(s.factoryIndex));
    }
  }
}

// The browser's Down and Up walk the list the same way, up to its ends; when nothing further
// loads the selection stays on the preset that plays, and the browser says why.
TEST(PresetBar, TheBrowsersWalkPassesOverPresetsThatDoNotLoad) {
  const struct Case {
    std::vector<std::string> damaged;
    const char* start;  // the row clicked first
    const char* key;
    const char* expected;
    int row;
    bool couldNotLoad;
  } cases[] = {
      {{"B"}, "row0", "Down", "user 2 C", 2, true},
      {{"B"}, "row2", "Up", "user 0 A", 0, true},
      {{"B", "C"}, "row0", "Down", "user 0 A", 0, true},
      {{"A", "B"}, "row2", "Up", "user 2 C", 2, true},
      {{"C"}, "row0", "Down", "user 1 B", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from " + c.start + " with " + c.damaged.front() +
                 " damaged (of " + std::to_string(c.damaged.size()) + ")");
    BrowserRig rig({"A", "B", "C"});
    rig.Run(std::string("browse; click entry1; click ") + c.start);
    for (const std::string& name : c.damaged) Damage(rig, name);
    OstrelBrowser& b = rig.Browser();
    b.statusText = "";
    rig.Run(std::string("key ") + c.key);
    EXPECT_EQ(Describe(rig.Bar().Current()), c.expected);
    EXPECT_EQ(b.selectedRow, c.row);
    EXPECT_EQ(std::string(b.statusText) == kStatusCouldNotLoad, c.couldNotLoad);
    // Enter loads the selected row and closes: the preset that plays.
    rig.Run("key Enter");
    EXPECT_EQ(Describe(rig.Bar().Current()), c.expected);
    EXPECT_FALSE(b.open);
  }
}

// A plug-in that loads nothing: it answers every load with a failure and counts them.
class RefusingPlugIn : public RecordingDelegate {
 public:
  RefusingPlugIn() {
    MakeGraphicsHook = [this] {
      return iplug::igraphics::CreateWindowGraphics(*this, 1488, 680, 60, 1.f);
    };
    LayoutHook = [](iplug::igraphics::IGraphics* g) {
      const PresetControlsAttach steps = PresetControlSteps();
      steps.presetField(*g);
      steps.browser(*g);
    };
  }
  bool HandleEditorMessage(int msgTag, int ctrlTag, int, const void*) override {
    if (msgTag != MsgLoadPreset) return false;
    ++loads;
    const int32_t failed = 0;
    SendControlMessage(ctrlTag, MsgPresetResult, 4, &failed);
    return true;
  }
  int loads = 0;
};

// When nothing loads, a step tries each preset once and the bar stays where it was; the
// browser's walk stops at the list's end.
TEST(PresetBar, WhenNothingLoadsAStepEndsAfterOneRound) {
  ScratchProfile profile;
  EnsurePresetFolders();
  RefusingPlugIn plugin;
  EditorHarness h(plugin);
  auto& bar = dynamic_cast<OstrelPresetBar&>(*h.ByTag(TagPresetField));
  SendName(bar, OstrelPresetBar::FactoryPresetTitle(3));
  for (const int delta : {-1, +1}) {
    plugin.loads = 0;
    bar.StepPreset(delta);
    EXPECT_EQ(plugin.loads, kFactoryPresetCount);
    EXPECT_EQ(Describe(bar.Current()), "factory 3");
  }
  OstrelBrowser& b = *bar.Browser();
  bar.OpenBrowser();
  const int row = b.selectedRow;
  plugin.loads = 0;
  h.Key(700.f, 300.f, iplug::IKeyPress(iplug::kVK_DOWN, ""));
  EXPECT_EQ(plugin.loads, static_cast<int>(b.rows.size()) - 1 - row);
  EXPECT_EQ(b.selectedRow, row);
  EXPECT_STREQ(b.statusText, kStatusCouldNotLoad);
  EXPECT_EQ(Describe(bar.Current()), "factory 3");
}

TEST(PresetBar, ASaveIntoAFolderPointsAtThatPresetNotTheTopLevelNamesake) {
  BrowserRig rig({"Growl", "Bass/x"});
  rig.Run("save; click folder; erase; type Growl; click b0");
  OstrelBrowser& b = rig.Browser();
  ASSERT_STREQ(b.statusText, kStatusSaved);
  // Looked up by folder as well as name, since two presets are now called Growl.
  const int saved = FindUserPreset(b.store, "Growl", "Bass");
  ASSERT_GE(saved, 0);
  EXPECT_EQ(b.currentUser, saved);
  EXPECT_EQ(Describe(rig.Bar().Current()), "user " + std::to_string(saved) + " Bass/Growl");
  // The folder prefix is what keeps the two apart: a bare "Growl" would resolve to the top-level
  // preset.
  EXPECT_EQ(rig.Plug().PresetName, "Bass/Growl");
}

TEST(PresetBar, ASavedPresetReopensOnItsRow) {
  BrowserRig rig({"a", "Bass/b"});
  rig.Run("save; click folder; click b0");  // the prefill "My Preset" into Bass
  rig.Run("click close; browse");
  OstrelBrowser& b = rig.Browser();
  // Stops the test here if nothing is marked, because -1 cast to size_t would index far outside
  // the store.
  ASSERT_GE(b.currentUser, 0);
  EXPECT_EQ(b.store.presets[static_cast<size_t>(b.currentUser)].name, "My Preset");
  EXPECT_EQ(b.sidebar[static_cast<size_t>(b.selectedEntry)].label, "Bass");
  // selectedRow counts the rows on show, while the row's index refers to the whole store, so the
  // two are compared through the row.
  EXPECT_EQ(b.rows[static_cast<size_t>(b.selectedRow)].index, b.currentUser);
}

TEST(PresetBar, ASaveThePlugInCannotWriteRestoresTheBar) {
  BrowserRig rig;
  rig.Bar().SelectFactoryPreset(3);
  // A folder where the file would go: asked about, then the write fails.
  std::filesystem::create_directory(rig.UserFolder() + "/Stuck.ostrel");
  rig.Run("save; erase; type Stuck; click b0");
  ASSERT_STREQ(rig.Browser().statusText, kStatusNameTaken);
  // The first click only raised the question about the taken name; this second one confirms it and
  // attempts the write.
  rig.Run("click b0");
  EXPECT_STREQ(rig.Browser().statusText, kStatusCouldNotSave);
  EXPECT_EQ(rig.Browser().statusFrames, kFailureStatusFrames);
  EXPECT_TRUE(rig.Browser().pendingName.empty());
  EXPECT_EQ(Describe(rig.Bar().Current()), "factory 3");
}

TEST(PresetField, Zones) {
  BrowserRig rig;
  ZrPresetField& f = rig.Bar();
  const float l = f.Bounds().L, r = f.Bounds().R, y = f.Bounds().MH();
  // Each zone includes its left edge and excludes its right one: r - 52 is already Save, and r
  // itself belongs to no zone. The points at l + 25 and r - 25 fall in the gaps between buttons.
  const struct {
    float x;
    int zone;
  } cases[] = {{l, ZrPresetField::ZonePrevious},  {l + 23.9f, ZrPresetField::ZonePrevious},
               {l + 25, ZrPresetField::ZoneNone}, {l + 26, ZrPresetField::ZoneInit},
               {l + 64, ZrPresetField::ZoneName}, {r - 53, ZrPresetField::ZoneName},
               {r - 52, ZrPresetField::ZoneSave}, {r - 25, ZrPresetField::ZoneNone},
               {r - 24, ZrPresetField::ZoneNext}, {r, ZrPresetField::ZoneNone}};
  for (const auto& c : cases) EXPECT_EQ(f.ZoneAt(c.x, y), c.zone) << c.x - l;
  // The bottom edge is excluded in the same way as the right one.
  EXPECT_EQ(f.ZoneAt(l + 100, f.Bounds().B), ZrPresetField::ZoneNone);
}

}  // namespace
}  // namespace ostrel::test
