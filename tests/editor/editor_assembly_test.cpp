// The whole editor on real instances: layout and rebuilds, the header actions, the keyboard
// played through the instance's VST 3 process, releases that never came, and the rear panel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/audio_driver.h"
#include "core/control_tags.h"
#include "core/editor_requests.h"
#include "core/ostrel.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/header_actions.h"
#include "editor/keyboard.h"
#include "editor/palette.h"
#include "editor/rear_panel.h"
#include "editor/welcome_card.h"
#include "module/plugin_entry.h"
#include "platform/graphics/igraphics.h"
#include "tests/editor/editor_harness.h"
#include "tests/graphics/pixel_probe.h"
#include "tests/support/scratch_profile.h"
#include "tools/host/host_objects.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;
using namespace Steinberg;
using namespace Steinberg::Vst;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;

// Drives complete Ostrel instances with their real editor open and checks what user actions leave
// behind in parameters, host gestures, engine notes and painted pixels. Input enters through the
// graphics object's mouse handlers, and edits are read back from the recording component handler.
// Notes go through process() into a meter snapshot, which an idle tick carries to the on-screen
// keyboard. Rebuilds are requested through the PendingRebuild global and happen in a tick, so
// tests set it and then tick. Theme, lettering and scale are process-wide and shared by the
// instances, so each test starts from a fresh profile.
constexpr int kBlock = 256;
// The first two flags are the left and right buttons, the third is Shift and the last is Alt, as
// the knob drag cases below use them.
const MouseMods kLeft{true, false, false, false, false};

// One instance set up for processing at 48 kHz, its editor open on the real layout.
struct Live {
  // Reference counted the VST 3 way: the destructor gives the reference back with release(), so
  // nothing here may delete it.
  Ostrel* plug = new Ostrel();
  host::ComponentHandler handler;
  host::EventList events;
  host::ParameterChanges changes;
  std::vector<double> left = std::vector<double>(kBlock), right = std::vector<double>(kBlock);
  // Seconds handed to OnMouseDown. Press moves it on by a whole second so that two presses are not
  // taken for a double click; a test that wants a pair passes a time 0.1 later itself.
  double clock = 10.0;

  // The hooks go in before the editor is opened, because opening builds it through them.
  // Processing follows the VST 3 order: setup while inactive, then active, then processing.
  Live() {
    InstallEditorHooks(*plug);
    plug->initialize(nullptr);
    plug->setComponentHandler(&handler);
    ProcessSetup setup{kRealtime, kSample64, kBlock, 48000.0};
    EXPECT_EQ(plug->setupProcessing(setup), kResultOk);
    EXPECT_EQ(plug->setActive(1), kResultOk);
    plug->setProcessing(1);
    EXPECT_NE(plug->OpenEditor(), nullptr);
  }
  // Undoes the constructor in reverse, with the editor closed while the instance is still alive.
  ~Live() {
    plug->CloseEditor();
    plug->setProcessing(0);
    plug->setActive(0);
    plug->terminate();
    plug->release();
  }
  // Valid only while the editor is open, since the result of GetUI is dereferenced unchecked.
  IGraphics& G() { return *plug->GetUI(); }
  // Looks the control up by tag on each call, so after a rebuild it finds the new one. The result
  // is null when the tag is missing or belongs to another type of control.
  TzKeyboard* Keys() { return dynamic_cast<TzKeyboard*>(G().ControlByTag(TagKeyboard)); }
  TzRear* Rear() { return dynamic_cast<TzRear*>(G().ControlByTag(TagRearPanel)); }
  // One block; its peak.
  double Block() {
    double* outs[2] = {left.data(), right.data()};
    AudioBusBuffers out;
    out.numChannels = 2;
    out.channelBuffers64 = outs;
    ProcessData data;
    data.symbolicSampleSize = kSample64;
    data.numSamples = kBlock;
    data.numOutputs = 1;
    data.outputs = &out;
    data.inputEvents = &events;
    data.inputParameterChanges = &changes;
    EXPECT_EQ(plug->process(data), kResultOk);
    // Cleared after the call so that a queued event or parameter change reaches the engine in one
    // block only.
    events.Clear();
    changes.Clear();
    double peak = 0.0;
    // Only the left channel is measured, which is enough to tell sound from silence.
    for (double v : left) peak = std::max(peak, std::fabs(v));
    return peak;
  }
  MeterSnapshot Meters() {
    MeterSnapshot s;
    EXPECT_TRUE(CopyMeterSnapshot(*plug, s));
    return s;
  }
  // An idle tick that always takes a fresh copy of the meters.
  void Tick() {
    plug->LastSnapshotCopyTime = -1.0;
    plug->TickIdle();
  }
  // The move without buttons puts the hover on the target before the press. It would also end a
  // press still being held, so this cannot be used in the middle of a drag.
  void Press(float x, float y, MouseMods m = kLeft) {
    clock += 1.0;
    G().OnMouseMove(x, y, MouseMods{});
    G().OnMouseDown(x, y, m, clock);
  }
  void Release(float x, float y, MouseMods m = kLeft) { G().OnMouseUp(x, y, m); }
  void Click(float x, float y, MouseMods m = kLeft) {
    Press(x, y, m);
    Release(x, y, m);
  }
  // Counts begins minus ends for one parameter: 1 while a drag is held, 0 once it is balanced.
  // Other recorded calls add nothing.
  int Gestures(ParamID id) const {
    int open = 0;
    for (const auto& c : handler.calls)
      if (c.id == id) open += c.what == "begin" ? 1 : c.what == "end" ? -1 : 0;
    return open;
  }
  int OpenGestures() const {
    int open = 0;
    for (const auto& c : handler.calls) open += c.what == "begin" ? 1 : c.what == "end" ? -1 : 0;
    return open;
  }
  double Normalised(int param) { return plug->GetParam(param)->NormalisedValue(); }
  // A full frame's pixels.
  std::vector<unsigned char> Picture() {
    // Without marking everything dirty the frame would repaint only what had changed.
    G().MarkAllControlsDirty();
    G().TickFrame();
    cairo_surface_t* s = G().TargetSurface();
    // Cairo requires a flush before the pixel memory is read directly. The copy uses the stride,
    // not the width, because rows may carry padding.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    return std::vector<unsigned char>(
        data, data + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
  }
};

bool HeldInSnapshot(const MeterSnapshot& s, int note) {
  // Each word holds 32 notes. Note 60 is word 1, bit 28 (32 + 28), and note 67 is word 2, bit 3.
  return ((s.heldKeys[note / 32] >> (note % 32)) & 1u) != 0;
}

// Walks the whole control list, because a lookup by tag returns a single control and would not
// reveal a duplicate.
int CountTagged(IGraphics& g, int tag) {
  int n = 0;
  for (int i = 0; i < g.ControlCount(); ++i) n += g.ControlAt(i)->Tag() == tag ? 1 : 0;
  return n;
}

// Each test gets its own profile folder, fresh settings and no pending requests.
class Assembled : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<ScratchProfile>();
    // The panel, not the welcome card, takes the presses here.
    SetOnboarded(false);
    PendingRebuild = nullptr;
  }
  void TearDown() override {
    // The request is a bare pointer to an instance that the test body has already released, so it
    // must not be left for the next test.
    PendingRebuild = nullptr;
    profile_.reset();
  }
  fs::path UiConfigPath() const { return profile_->UiConfigPath(); }
  const std::string& Profile() const { return profile_->Folder(); }
  std::unique_ptr<ScratchProfile> profile_;
};

// ---- Layout and rebuilds ----

TEST_F(Assembled, EveryRebuildHasOneKeyboardAndOneHiddenRearPanel) {
  Live a;
  // Pass 0 checks the layout as first opened, and passes 1 and 2 check it after a rebuild.
  for (int build = 0; build < 3; ++build) {
    if (build > 0) {
      PendingRebuild = a.plug;
      a.Tick();
    }
    EXPECT_EQ(CountTagged(a.G(), TagKeyboard), 1) << build;
    EXPECT_EQ(CountTagged(a.G(), TagRearPanel), 1) << build;
    ASSERT_NE(a.Keys(), nullptr);
    ASSERT_NE(a.Rear(), nullptr);
    EXPECT_TRUE(a.Rear()->IsHidden()) << build;
    ToggleRearPanel(a.G());
    EXPECT_FALSE(a.Rear()->IsHidden());
    ToggleRearPanel(a.G());
    EXPECT_TRUE(a.Rear()->IsHidden());
    ToggleRearPanel(a.G());  // left open: the next rebuild must hide it
  }
}

TEST_F(Assembled, ThemeSettingPicksThePaletteAtTheRebuild) {
  Live a;
  // Of these settings only 1 is dark; 3 gives the light palette just as 0 does.
  const struct {
    int theme;
    bool dark;
  } cases[] = {{0, false}, {3, false}, {1, true}};
  for (const auto& c : cases) {
    ThemeSetting = c.theme;
    PendingRebuild = a.plug;
    a.Tick();
    EXPECT_EQ(CurrentPalette.dark, c.dark) << c.theme;
    EXPECT_EQ(LightThemeActive, !c.dark) << c.theme;
  }
}

TEST_F(Assembled, LetteringToggleSavesTheSettingAndRebuildsAtTheNextTick) {
  Live a;
  // The open rear panel serves as a marker here and in the tests below: a rebuild hides it, so
  // IsHidden tells whether one has taken place.
  ToggleRearPanel(a.G());
  ToggleLettering(*a.plug);
  EXPECT_TRUE(LatinLettering);
  EXPECT_EQ(PendingRebuild, a.plug);
  EXPECT_FALSE(a.Rear()->IsHidden()) << "nothing is rebuilt inside the press";
  ASSERT_TRUE(fs::exists(UiConfigPath()));
  // The saved file brings the lettering back in a fresh process.
  ResetSettingsForTest();
  // The environment is pointed at the scratch profile again before loading, so that the file saved
  // by the toggle is the one read back.
  setenv("USERPROFILE", Profile().c_str(), 1);
  LoadUiConfig();
  EXPECT_TRUE(LatinLettering);
  a.Tick();
  EXPECT_EQ(PendingRebuild, nullptr);
  EXPECT_TRUE(a.Rear()->IsHidden());
}

TEST_F(Assembled, LetteringToggleWithAnUnwritableFolderStillRebuilds) {
  // The documents folder's place is taken by a file: "ui.cfg" cannot be written.
  fs::remove_all(fs::path(Profile()) / "Documents");
  fs::create_directories(fs::path(Profile()) / "Documents");
  // The temporary stream closes at the end of this statement, so the blocking file is in place
  // before the instance exists.
  std::ofstream(fs::path(Profile()) / "Documents" / "Quillworks Ostrel") << "x";
  Live a;
  ToggleRearPanel(a.G());
  ToggleLettering(*a.plug);
  EXPECT_TRUE(LatinLettering);
  a.Tick();
  EXPECT_TRUE(a.Rear()->IsHidden());
}

TEST_F(Assembled, TwoLetteringTogglesGiveTheFirstPictureBack) {
  Live a;
  a.plug->GetParam(kPolyVoices)->SetParamValue(5);
  a.plug->PushAllParamsToControls();
  ToggleRearPanel(a.G());
  const std::vector<unsigned char> first = a.Picture();
  std::vector<unsigned char> latin;
  // The first toggle gives the Latin picture and the second returns to the starting lettering. The
  // panel has to be reopened after each tick, because the rebuild hides it and the pictures would
  // otherwise differ for that reason alone.
  for (int toggle = 0; toggle < 2; ++toggle) {
    ToggleLettering(*a.plug);
    a.Tick();
    ToggleRearPanel(a.G());
    if (toggle == 0) latin = a.Picture();
  }
  EXPECT_NE(latin, first) << "the lettering shows";
  EXPECT_EQ(a.Picture(), first);
}

TEST_F(Assembled, AToggleInOneEditorRebuildsTheOtherAtItsNextTick) {
  Live a, b;
  ToggleRearPanel(b.G());
  // The request names A alone, yet B must catch up in its own tick, not inside A's.
  ToggleLettering(*a.plug);
  a.Tick();
  EXPECT_FALSE(b.Rear()->IsHidden()) << "B's tick has not come yet";
  b.Tick();
  EXPECT_TRUE(b.Rear()->IsHidden());
  // Once rebuilt, B stays as it is.
  ToggleRearPanel(b.G());
  b.Tick();
  EXPECT_FALSE(b.Rear()->IsHidden());
  // A theme change reaches B the same way.
  ThemeSetting = 1;
  PendingRebuild = a.plug;
  a.Tick();
  b.Tick();
  EXPECT_TRUE(b.Rear()->IsHidden());
}

TEST_F(Assembled, RearPanelToggleSkipsAMissingOrForeignTag) {
  // The first pass has no control under the tag and the second has a plain IControl there. The
  // toggle must get through both without hiding anything.
  for (bool foreign : {false, true}) {
    IControl* plain = nullptr;
    // The layout runs inside the harness constructor, so plain is already set when the toggle is
    // called.
    EditorHarness h([&](IGraphics& g) {
      if (foreign)
        plain =
            g.AttachTaggedControl(std::make_unique<IControl>(IRECT(0, 0, 10, 10)), TagRearPanel);
    });
    ToggleRearPanel(h.G());
    if (plain != nullptr) {
      EXPECT_FALSE(plain->IsHidden());
    }
  }
}

TEST_F(Assembled, UndoAndRedoAreEnabledOnlyWithAStep) {
  Live a;
  EXPECT_FALSE(CanUndo(*a.plug));
  EXPECT_FALSE(CanRedo(*a.plug));
  // An empty step is enough, as only the presence of an entry matters to CanUndo.
  a.plug->UndoStack.emplace_back();
  EXPECT_TRUE(CanUndo(*a.plug));
  EXPECT_FALSE(CanRedo(*a.plug));
  // This delegate is not an Ostrel, so it has no undo history to look at.
  RecordingDelegate noHistory;
  EXPECT_FALSE(CanUndo(noHistory));
}

// ---- The keyboard on the instance ----

TEST_F(Assembled, KeyPressSoundsInTheNextBlockAndLightsThroughTheSnapshot) {
  Live a;
  a.Block();
  const IRECT c4 = a.Keys()->KeyRect(60);
  a.Press(c4.MW(), c4.B - 20.f);
  EXPECT_GT(a.Block(), 0.0);
  EXPECT_TRUE(HeldInSnapshot(a.Meters(), 60));
  a.Release(c4.MW(), c4.B - 20.f);  // the mouse no longer holds it; only the engine does
  EXPECT_EQ(a.Keys()->PressedNote(), -1);
  a.Tick();
  EXPECT_TRUE(a.Keys()->IsKeyLit(60)) << "the engine still held it at the last block";
  // The note-off from the release is played in this block, so the next tick copies a snapshot in
  // which note 60 is no longer held.
  a.Block();
  a.Tick();
  EXPECT_FALSE(a.Keys()->IsKeyLit(60));
}

TEST_F(Assembled, AHostNoteLightsItsKey) {
  Live a;
  Event on = host::MakeNoteOn(10, 67, 0.8f);
  a.events.addEvent(on);
  a.Block();
  a.Tick();
  EXPECT_TRUE(a.Keys()->IsKeyLit(67));
  // -1 means that the mouse holds no key, so the light comes from the engine's snapshot alone.
  EXPECT_EQ(a.Keys()->PressedNote(), -1);
}

TEST_F(Assembled, AHeldKeyIsReleasedWhateverEndsThePress) {
  enum class End { Close, Rebuild, ReleaseCapture, ButtonlessMotion };
  // Each ending gets an instance of its own, so a note left hanging by one cannot affect the next.
  for (End end : {End::Close, End::Rebuild, End::ReleaseCapture, End::ButtonlessMotion}) {
    Live a;
    const IRECT c4 = a.Keys()->KeyRect(60);
    a.Press(c4.MW(), c4.B - 20.f);
    a.Block();
    ASSERT_TRUE(HeldInSnapshot(a.Meters(), 60));
    switch (end) {
      case End::Close:
        a.plug->CloseEditor();
        break;
      case End::Rebuild:
        PendingRebuild = a.plug;
        a.Tick();
        break;
      case End::ReleaseCapture:
        a.G().ReleaseMouseCapture();
        break;
      case End::ButtonlessMotion:
        // The pointer has not moved; what matters is that no button is down, which shows that the
        // release happened where the editor could not see it.
        a.G().OnMouseMove(c4.MW(), c4.B - 20.f, MouseMods{});
        break;
    }
    // The note-off only reaches the engine when a block is processed, so the snapshot is read
    // after this one.
    a.Block();
    EXPECT_FALSE(HeldInSnapshot(a.Meters(), 60)) << static_cast<int>(end);
    EXPECT_EQ(a.OpenGestures(), 0) << static_cast<int>(end);
    // After Close there is no graphics object left to ask about capture, so that check is made for
    // the other three endings only.
    if (end == End::Close) {
      a.plug->OpenEditor();  // for the fixture's close
    } else {
      EXPECT_EQ(a.G().CapturedControl(), nullptr);
    }
  }
}

// ---- The rear panel ----

// The centre of an entry's knob or lever.
void EntryPoint(TzRear& r, int param, float& x, float& y) {
  // Knobs and levers sit 34 units below the top of their cell: a cell starting at 311 gives y =
  // 345.
  for (const RearEntry& e : r.Entries()) {
    if (e.parameter != param) continue;
    x = e.cell.MW();
    y = e.cell.T + 34.f;
    return;
  }
  // This does not stop the test, and x and y keep whatever the caller put in them.
  ADD_FAILURE() << "no entry for " << param;
}

struct RearOpen : Live {
  // Live's constructor has run by now, so the editor is open and the panel can be found.
  RearOpen() { ToggleRearPanel(G()); }
  void At(int param, float& x, float& y) { EntryPoint(*Rear(), param, x, y); }
};

TEST_F(Assembled, RearPanelLayoutFollowsItsRectangle) {
  RearOpen a;
  TzRear& r = *a.Rear();
  EXPECT_EQ(r.PanelRect(), IRECT(84, 97, 1404, 427));
  EXPECT_EQ(r.CloseBox(), IRECT(1370, 103, 1396, 129));
  // The panel is 1320 wide; taking 20 off each side leaves 1280 for twelve columns of about
  // 106.67.
  const float c = 1280.f / 12.f;
  EXPECT_FLOAT_EQ(r.Entries()[0].cell.L, 104.f);
  EXPECT_FLOAT_EQ(r.Entries()[11].cell.R, 104.f + 12.f * c);
  // The second row has five cells centred on the panel's middle, (84 + 1404) / 2 = 744, so it
  // starts two and a half cells to the left, at about 477.3.
  EXPECT_FLOAT_EQ(r.Entries()[12].cell.L, 744.f - 2.5f * c);
  EXPECT_FLOAT_EQ(r.Entries()[12].cell.T, 311.f);
  EXPECT_FLOAT_EQ(r.Entries()[16].cell.B, 409.f);
}

TEST_F(Assembled, OnlyTheUpperPartOfACellTakesPresses) {
  RearOpen a;
  float x = 0.f, y = 0.f;
  a.At(kBendRange, x, y);
  const double before = a.Normalised(kBendRange);
  // Takes back the 34 that EntryPoint added, giving the top of the cell.
  const float cellTop = y - 34.f;
  // The limit is exclusive: 63.9 below the top still hits entry 6, while 64 hits nothing.
  EXPECT_EQ(a.Rear()->RearEntryAt(x, cellTop + 63.9f), 6);
  EXPECT_EQ(a.Rear()->RearEntryAt(x, cellTop + 64.f), -1);
  // A press on the caption: nothing changes and the overlay stays open.
  a.Press(x, cellTop + 80.f, MouseMods{false, true, false, false, false});
  a.Release(x, cellTop + 80.f);
  EXPECT_FALSE(a.Rear()->IsHidden());
  EXPECT_EQ(a.Normalised(kBendRange), before);
  EXPECT_TRUE(a.handler.calls.empty());
}

TEST_F(Assembled, ScrimAndCloseMarkHideTheOverlay) {
  // The first point is the centre of the close box, (1370 + 1396) / 2 and (103 + 129) / 2. The
  // second lies left of and above the panel, on the scrim.
  for (const auto& point : {std::pair{1383.f, 116.f}, std::pair{70.f, 80.f}}) {
    RearOpen a;
    a.Click(point.first, point.second);
    EXPECT_TRUE(a.Rear()->IsHidden()) << point.first;
    EXPECT_TRUE(a.handler.calls.empty());
  }
}

TEST_F(Assembled, SwitchPressTogglesInOneGestureAndADoubleClickTogglesOnce) {
  RearOpen a;
  float x = 0.f, y = 0.f;
  a.At(kPolyMode, x, y);
  const double before = a.Normalised(kPolyMode);
  a.Click(x, y);
  EXPECT_NE(a.Normalised(kPolyMode), before);
  EXPECT_EQ(a.Gestures(kPolyMode), 0);
  // A double click: the first press toggles, the second is the double click and does nothing.
  a.clock += 1.0;
  a.G().OnMouseDown(x, y, kLeft, a.clock);
  a.G().OnMouseUp(x, y, kLeft);
  a.G().OnMouseDown(x, y, kLeft, a.clock + 0.1);
  a.G().OnMouseUp(x, y, kLeft);
  // The click toggled once and the pair once more, which brings the switch back to where it began.
  // Had the double click toggled too, the value would differ.
  EXPECT_EQ(a.Normalised(kPolyMode), before);
  EXPECT_EQ(a.Gestures(kPolyMode), 0);
}

TEST_F(Assembled, KnobDragsAndResets) {
  const int p = kVelocityToVcf;
  // A plain drag covers the whole range in 200 units, so 50 up adds 0.25 and takes 0.3 to 0.55.
  // With Shift it takes 1200, so 60 up adds 0.05. After a right press, 20 up adds 0.1 to the
  // default.
  const struct {
    const char* what;
    MouseMods press;
    float dy;  // drag in units (up is negative)
    bool fine;
    double expected;  // from the default when reset, else from the value before
    bool fromDefault;
  } cases[] = {
      {"plain drag up", kLeft, -50.f, false, 0.25, false},
      {"Shift drag", {true, false, true, false, false}, -60.f, true, 0.05, false},
      {"right press resets, drag goes on",
       {false, true, false, false, false},
       -20.f,
       false,
       0.1,
       true},
      {"Alt press resets", {true, false, false, false, true}, 0.f, false, 0.0, true},
  };
  for (const auto& c : cases) {
    RearOpen a;
    a.plug->GetParam(p)->SetParamValue(a.plug->GetParam(p)->ParamUnitToValue(0.3));
    float x = 0.f, y = 0.f;
    a.At(p, x, y);
    const double start = c.fromDefault ? a.plug->GetParam(p)->ParamDefaultNormalised() : 0.3;
    a.Press(x, y, c.press);
    MouseMods held = c.press;
    if (c.dy != 0.f) {
      // Four equal moves measured from the press point, for example -12.5, -25, -37.5 and -50. The
      // result must depend on the total distance, not on the number of moves.
      for (int i = 1; i <= 4; ++i) a.G().OnMouseMove(x, y + c.dy * i / 4.f, held);
    }
    // Exactly one gesture is open until the button goes up, also when the press has already reset
    // the value.
    EXPECT_EQ(a.Gestures(p), 1) << c.what;
    a.Release(x, y + c.dy, c.press);
    EXPECT_NEAR(a.Normalised(p), std::clamp(start + c.expected, 0.0, 1.0), 1e-6) << c.what;
    EXPECT_EQ(a.Gestures(p), 0) << c.what;
  }
}

TEST_F(Assembled, KnobDoubleClickEndsAtTheDefault) {
  RearOpen a;
  const int p = kStereoSpread;
  a.plug->GetParam(p)->SetParamValue(a.plug->GetParam(p)->ParamUnitToValue(0.9));
  float x = 0.f, y = 0.f;
  a.At(p, x, y);
  a.clock += 1.0;
  a.G().OnMouseDown(x, y, kLeft, a.clock);
  a.G().OnMouseMove(x, y - 10.f, kLeft);
  a.G().OnMouseUp(x, y - 10.f, kLeft);
  // The pair: a press that opens and closes a gesture, then the double click.
  a.G().OnMouseDown(x, y, kLeft, a.clock + 1.0);
  a.G().OnMouseUp(x, y, kLeft);
  a.G().OnMouseDown(x, y, kLeft, a.clock + 1.1);
  a.G().OnMouseUp(x, y, kLeft);
  EXPECT_DOUBLE_EQ(a.Normalised(p), a.plug->GetParam(p)->ParamDefaultNormalised());
  EXPECT_EQ(a.Gestures(p), 0);
}

TEST_F(Assembled, PolyVoicesStoresWholeSteps) {
  RearOpen a;
  float x = 0.f, y = 0.f;
  a.At(kPolyVoices, x, y);
  a.Press(x, y);
  // Moves of 3 units, 21 in all. The value must be whole after each move and still end above the
  // default, so small movements have to add up instead of being rounded away.
  for (int i = 1; i <= 7; ++i) {
    a.G().OnMouseMove(x, y - 3.f * i, kLeft);
    const double v = a.plug->GetParam(kPolyVoices)->Value();
    EXPECT_EQ(v, std::round(v)) << i;
  }
  a.Release(x, y - 21.f);
  EXPECT_GT(a.plug->GetParam(kPolyVoices)->Value(),
            a.plug->GetParam(kPolyVoices)->ParamDefaultValue());
}

TEST_F(Assembled, HostChangesRepaintTheOpenRearPanelOnly) {
  Live a;
  // Painting a frame clears the redraw marks, so what is seen afterwards comes from the parameter
  // change alone.
  a.G().TickFrame();
  a.plug->GetParam(kDrift)->SetParamValue(0.7);
  EXPECT_FALSE(a.Rear()->NeedsRedraw()) << "hidden";
  ToggleRearPanel(a.G());
  a.G().TickFrame();
  EXPECT_FALSE(a.Rear()->NeedsRedraw());
  a.plug->GetParam(kDrift)->SetParamValue(0.2);
  EXPECT_TRUE(a.Rear()->NeedsRedraw());
  a.G().TickFrame();
  EXPECT_FALSE(a.Rear()->NeedsRedraw());
  // Two values moving at once whose weighted sum stays the same still repaint.
  iplug::IParam& mode = *a.plug->GetParam(kPolyMode);
  iplug::IParam& voices = *a.plug->GetParam(kPolyVoices);
  mode.SetParamValue(0);
  voices.SetParamValue(8);
  a.G().TickFrame();
  // With weights 3 and 1, for instance, mode 0 with 8 voices and mode 1 with 5 voices both sum to
  // 8, so a check that compared only such a sum would miss the change.
  mode.SetParamValue(1);
  voices.SetParamValue(5);
  EXPECT_TRUE(a.Rear()->NeedsRedraw());
}

TEST_F(Assembled, HoverAndDragRepaintOnlyTheCellsTheyChange) {
  RearOpen a;
  a.G().TickFrame();
  const IRECT first = a.Rear()->Entries()[1].cell;
  const IRECT second = a.Rear()->Entries()[2].cell;
  const auto within = [](const IRECT& inner, const IRECT& outer) {
    return inner.L >= outer.L && inner.T >= outer.T && inner.R <= outer.R && inner.B <= outer.B;
  };
  a.G().OnMouseMove(first.MW(), first.T + 34.f, MouseMods{});
  ASSERT_TRUE(a.G().TickFrame());
  EXPECT_TRUE(within(a.G().LastPaintedArea(), first.GetPadded(10)));
  a.G().OnMouseMove(second.MW(), second.T + 34.f, MouseMods{});
  ASSERT_TRUE(a.G().TickFrame());
  // Moving the hover repaints the cell it left as well as the one it entered, hence the union.
  EXPECT_TRUE(within(a.G().LastPaintedArea(), first.Union(second).GetPadded(10)));
  a.Press(second.MW(), second.T + 34.f);
  // The drag's first change takes an undo step, which repaints Undo and Redo as well.
  a.G().OnMouseMove(second.MW(), second.T + 20.f, kLeft);
  ASSERT_TRUE(a.G().TickFrame());
  a.G().OnMouseMove(second.MW(), second.T + 10.f, kLeft);
  ASSERT_TRUE(a.G().TickFrame());
  EXPECT_TRUE(within(a.G().LastPaintedArea(), second.GetPadded(10)));
  a.Release(second.MW(), second.T + 10.f);
  // A value moved from elsewhere repaints the whole overlay.
  a.plug->GetParam(kDrift)->SetParamValue(0.9);
  ASSERT_TRUE(a.G().TickFrame());
  // The arguments are the other way round here: the painted area must contain the whole overlay,
  // not fit inside it.
  EXPECT_TRUE(within(a.Rear()->Bounds(), a.G().LastPaintedArea()));
}

TEST_F(Assembled, AHeldRearKnobGetsItsGestureClosedByARebuild) {
  RearOpen a;
  float x = 0.f, y = 0.f;
  a.At(kDrift, x, y);
  a.Press(x, y);
  a.G().OnMouseMove(x, y - 10.f, kLeft);
  ASSERT_EQ(a.Gestures(kDrift), 1);
  PendingRebuild = a.plug;
  // The button is never released, so the rebuild itself has to send the end that the host is
  // waiting for.
  a.Tick();
  EXPECT_EQ(a.Gestures(kDrift), 0);
}

// ---- Pictures ----

TEST_F(Assembled, TheAssembledEditorLooksTheSameAtEveryScaleThemeAndLettering) {
  // Taken from the first combination and compared with all the later ones at zero tolerance, so
  // the colour at that point may not vary with theme, lettering or scale.
  std::optional<IColor> firstBox;
  for (int theme : {0, 1}) {
    for (bool latin : {false, true}) {
      for (float scale : {0.75f, 1.f, 2.f}) {
        // These are set before the instance is made, because its editor is opened in the
        // constructor and must already have them.
        ThemeSetting = theme;
        LatinLettering = latin;
        UiScale = scale;
        Live a;
        ASSERT_FLOAT_EQ(a.G().GetDrawScale(), scale);
        ToggleRearPanel(a.G());
        // Keys lit by the mouse (60) and by the engine (64, 66).
        const IRECT c4 = a.Keys()->KeyRect(60);
        a.Press(c4.MW(), c4.B - 20.f);
        // Word 2 starts at note 64, so bits 0 and 2 are notes 64 and 66. Writing the word directly
        // stands in for a snapshot, with no block to run.
        a.Keys()->StoreHeldKeyWord(2, (1u << 0) | (1u << 2));
        const std::string name = std::string("assembled-") + (theme == 1 ? "dark" : "light") +
                                 (latin ? "-latin-" : "-cyrillic-") +
                                 std::to_string(static_cast<int>(scale * 100)) + ".png";
        a.Picture();
        ASSERT_EQ(cairo_surface_write_to_png(a.G().TargetSurface(),
                                             (TestOutputFolder() + "/" + name).c_str()),
                  CAIRO_STATUS_SUCCESS);
        // Mouse-held and engine-held keys look alike; the rear panel keeps its colours.
        const IRECT e4 = a.Keys()->KeyRect(64);
        // Both pixels are taken at the same height, 10 units above the press point, so only the
        // way the key is held differs.
        EXPECT_TRUE(Near(CanvasPixel(a.G(), c4.MW(), c4.B - 30.f),
                         CanvasPixel(a.G(), e4.MW(), c4.B - 30.f), 0))
            << name;
        const IColor box = CanvasPixel(a.G(), 100.f, 300.f);
        if (!firstBox) firstBox = box;
        EXPECT_TRUE(Near(box, *firstBox, 0)) << name;
        a.Release(c4.MW(), c4.B - 20.f);
      }
    }
  }
}

}  // namespace
}  // namespace ostrel::test
