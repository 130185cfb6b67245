// The idle tick and the editor hooks on real instances: deferred opens, rebuilds, the held-key
// hand-over to the keyboard, the A/B refresh, and the scale saved when the editor closes.
#include "core/idle_tick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "module/plugin_entry.h"
#include "platform/graphics/igraphics.h"
#include "platform/os/steady_clock.h"
#include "tests/editor/test_controls.h"
#include "tests/graphics/pixel_probe.h"
#include "tests/support/scratch_profile.h"

namespace {

namespace fs = std::filesystem;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;
using ostrel::DeferredOpenKind;
using ostrel::Ostrel;

// Records every message from the plug-in.
class MessageSink : public IControl {
 public:
  // The payload is copied into bytes, so a test can look at it after the sender's buffer is gone.
  struct Message {
    int tag;
    std::vector<unsigned char> bytes;
  };
  explicit MessageSink(const IRECT& r) : IControl(r) {}
  void ReceiveMessage(int msgTag, int dataSize, const void* data) override {
    const auto* p = static_cast<const unsigned char*>(data);
    messages.push_back({msgTag, std::vector<unsigned char>(p, p + dataSize)});
  }
  // The slots received as MsgCurrentSlot, in order.
  std::vector<int32_t> Slots() const {
    std::vector<int32_t> slots;
    for (const Message& m : messages) {
      // Messages with another tag or a size other than four bytes are skipped, so the memcpy below
      // reads exactly one int32_t.
      if (m.tag != ostrel::MsgCurrentSlot || m.bytes.size() != 4) continue;
      int32_t s;
      std::memcpy(&s, m.bytes.data(), 4);
      slots.push_back(s);
    }
    return slots;
  }
  std::vector<Message> messages;
};

// Stands in for the on-screen keyboard: shows four held-key words.
class KeyboardStandIn : public IControl, public ostrel::HeldKeysDisplay {
 public:
  explicit KeyboardStandIn(const IRECT& r) : IControl(r) {}
  // Word w holds notes 32 * w to 32 * w + 31, one bit each. The index is not checked and must be 0
  // to 3.
  uint32_t HeldKeyWord(int word) const override { return words[word]; }
  void StoreHeldKeyWord(int word, uint32_t bits) override { words[word] = bits; }
  void Paint(IGraphics&) override { ++paints; }
  uint32_t words[4] = {};
  int paints = 0;
};

// Knows when it is destroyed, so a rebuild can be seen to drop the old controls.
class Watched : public IControl {
 public:
  // The counter is held by reference and must outlive the control, since the destructor writes to
  // it.
  Watched(const IRECT& r, int param, int& alive) : IControl(r, param), alive_(alive) { ++alive_; }
  ~Watched() override { --alive_; }

 private:
  int& alive_;
};

// PlainControl carries the keyboard's tag without implementing HeldKeysDisplay; None leaves the
// tag unused. Both exercise the tick when there is nothing to hand the held keys to.
enum class KeyboardKind { Keyboard, PlainControl, None };

// The controls one run of the test layout attached.
struct TestLayout {
  // The graphics own the controls. These pointers are borrowed, are replaced on each Build and
  // dangle once the editor has closed.
  MessageSink* presetField = nullptr;
  MessageSink* slotA = nullptr;
  MessageSink* slotB = nullptr;
  KeyboardStandIn* keyboard = nullptr;
  Watched* knob = nullptr;  // bound to parameter 0, at (500, 300)-(560, 360)
  // Counts Build calls, so a test can tell a rebuild from a mere repaint.
  int runs = 0;
  // Watched controls now in existence; 1 after a rebuild means the old knob went and one new knob
  // came.
  int alive = 0;
  KeyboardKind keyboardKind = KeyboardKind::Keyboard;

  // Runs as the instance's LayoutHook, on opening and again on a rebuild, and points the fields at
  // the new controls.
  void Build(IGraphics& g) {
    ++runs;
    presetField = static_cast<MessageSink*>(g.AttachTaggedControl(
        std::make_unique<MessageSink>(IRECT(10, 10, 200, 40)), ostrel::TagPresetField));
    slotA = static_cast<MessageSink*>(g.AttachTaggedControl(
        std::make_unique<MessageSink>(IRECT(210, 10, 240, 40)), ostrel::TagSlotA));
    slotB = static_cast<MessageSink*>(g.AttachTaggedControl(
        std::make_unique<MessageSink>(IRECT(250, 10, 280, 40)), ostrel::TagSlotB));
    // Cleared first, because the other two keyboard kinds attach no KeyboardStandIn and would
    // leave the previous run's pointer behind.
    keyboard = nullptr;
    const IRECT keys(10, 500, 1400, 660);
    if (keyboardKind == KeyboardKind::Keyboard)
      keyboard = static_cast<KeyboardStandIn*>(
          g.AttachTaggedControl(std::make_unique<KeyboardStandIn>(keys), ostrel::TagKeyboard));
    else if (keyboardKind == KeyboardKind::PlainControl)
      g.AttachTaggedControl(std::make_unique<MessageSink>(keys), ostrel::TagKeyboard);
    knob = static_cast<Watched*>(
        g.AttachUntaggedControl(std::make_unique<Watched>(IRECT(500, 300, 560, 360), 0, alive)));
  }
};

// The layout shows `value` on its knob, `slot` on both A/B buttons and `name` (sent with its
// terminating zero) in the preset field, each sent once since the layout was built.
void ExpectShown(const TestLayout& layout, double value, int32_t slot, const std::string& name) {
  EXPECT_DOUBLE_EQ(layout.knob->Value(), value);
  EXPECT_EQ(layout.slotA->Slots(), std::vector<int32_t>{slot});
  EXPECT_EQ(layout.slotB->Slots(), std::vector<int32_t>{slot});
  // Guards the indexing below. A fatal failure leaves only this helper, so a caller with further
  // steps has to check for it, as the rebuild test does.
  ASSERT_EQ(layout.presetField->messages.size(), 1u);
  const MessageSink::Message& shown = layout.presetField->messages[0];
  EXPECT_EQ(shown.tag, ostrel::MsgPresetName);
  // The zero is part of the payload: "Init" arrives as five bytes.
  EXPECT_EQ(std::string(shown.bytes.begin(), shown.bytes.end()), name + '\0');
}

// The plug-in is reference counted, so the pointer gives up its one reference through release()
// instead of deleting the object.
struct Release {
  void operator()(Ostrel* plug) const { plug->release(); }
};
using PlugPtr = std::unique_ptr<Ostrel, Release>;

// One instance whose editor is laid out by a TestLayout.
struct Instance {
  PlugPtr plug{new Ostrel()};
  TestLayout layout;

  Instance() {
    ostrel::InstallEditorHooks(*plug);
    // Set after InstallEditorHooks so that it replaces the real layout. The lambda captures this,
    // which holds because an Instance can be neither copied nor moved.
    plug->LayoutHook = [this](IGraphics* g) { layout.Build(*g); };
  }
  // Members are destroyed in reverse order, layout before plug. Closing the editor first lets the
  // knob's destructor write to layout.alive while it still exists.
  ~Instance() { Close(); }
  IGraphics* Open() { return plug->OpenEditor(); }
  void Close() { plug->CloseEditor(); }
  IGraphics& G() { return *plug->GetUI(); }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) plug->TickIdle();
  }
};

struct Opened {
  DeferredOpenKind kind;
  std::string text;
  bool captureHeld;  // a control still held the mouse when the opener ran
};

// Every test gets its own profile folder, fresh settings, no pending requests and a recording
// opener in place of the desktop one.
class IdleTick : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<ostrel::test::ScratchProfile>();
    // The pending requests are globals shared by the instances in the process, so what an earlier
    // test left must be cleared.
    ostrel::PendingOpen = {};
    ostrel::PendingRebuild = nullptr;
    ostrel::SetDeferredOpener([this](DeferredOpenKind kind, const std::string& text) {
      bool held = false;
      // Looked up at the moment the opener runs, since afterwards a released capture could not be
      // told from one let go too late. A watched instance with a closed editor has no UI and is
      // passed over.
      for (Instance* i : watched_)
        if (i->plug->GetUI() != nullptr && i->G().CapturedControl() != nullptr) held = true;
      opened_.push_back({kind, text, held});
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it is removed before the fixture goes away.
    ostrel::SetDeferredOpener({});
    ostrel::PendingOpen = {};
    ostrel::PendingRebuild = nullptr;
    profile_.reset();
  }

  fs::path UiConfigPath() const { return profile_->UiConfigPath(); }

  std::vector<Opened> opened_;
  // Borrowed pointers to instances local to the test body, which must still exist when the opener
  // runs.
  std::vector<Instance*> watched_;  // instances whose capture the recorder checks
  std::unique_ptr<ostrel::test::ScratchProfile> profile_;
};

// ---- Deferred opens ----

TEST_F(IdleTick, RequestRunsAtTheFifthTickOfItsOwnerOnly) {
  const struct {
    DeferredOpenKind kind;
    const char* text;
  } cases[] = {{DeferredOpenKind::WebLink, "https://quillworks.example/ostrel"},
               {DeferredOpenKind::Folder, "/tmp/Presets"}};
  for (const auto& c : cases) {
    Instance a, b;
    ASSERT_NE(a.Open(), nullptr);
    ASSERT_NE(b.Open(), nullptr);
    // The fixture's list outlives one pass of the loop, so the first case's entry is dropped here.
    opened_.clear();
    ostrel::PostDeferredOpen(*a.plug, c.kind, c.text);
    b.Ticks(20);  // another instance's ticks neither run nor count down A's request
    EXPECT_EQ(ostrel::PendingOpen.countdown, ostrel::kDeferredOpenTicks);
    // Four ticks and then one more pin the boundary: nothing on the fourth, the opener on the
    // fifth.
    a.Ticks(4);
    EXPECT_TRUE(opened_.empty());
    a.Ticks(1);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].kind, c.kind);
    EXPECT_EQ(opened_[0].text, c.text);
    EXPECT_EQ(ostrel::PendingOpen.kind, DeferredOpenKind::None);
    EXPECT_EQ(ostrel::PendingOpen.owner, nullptr);
    EXPECT_STREQ(ostrel::PendingOpen.text, "");
    // The request was cleared when it ran, so further ticks of either instance must not repeat it.
    a.Ticks(10);
    b.Ticks(10);
    EXPECT_EQ(opened_.size(), 1u);
  }
}

TEST_F(IdleTick, RequestWaitsWhileItsOwnersEditorIsClosed) {
  Instance a;
  ostrel::PostDeferredOpen(*a.plug, DeferredOpenKind::WebLink, "https://quillworks.example/");
  // Twenty ticks are far more than the five needed, yet the count does not start until the editor
  // is open.
  a.Ticks(20);
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(ostrel::PendingOpen.countdown, ostrel::kDeferredOpenTicks);
}

TEST_F(IdleTick, ClosingTheEditorWithinFiveTicksCancels) {
  Instance a, b;
  ASSERT_NE(a.Open(), nullptr);
  ASSERT_NE(b.Open(), nullptr);
  ostrel::PostDeferredOpen(*a.plug, DeferredOpenKind::WebLink, "https://quillworks.example/");
  // One tick short of running, so the request is still pending when the editors close.
  a.Ticks(4);
  b.Close();  // another editor closing leaves A's request alone
  EXPECT_EQ(ostrel::PendingOpen.owner, a.plug.get());
  a.Close();
  EXPECT_EQ(ostrel::PendingOpen.owner, nullptr);
  EXPECT_EQ(ostrel::PendingOpen.kind, DeferredOpenKind::None);
  // Reopening must not revive the cancelled request, even for the instance that posted it.
  ASSERT_NE(a.Open(), nullptr);
  a.Ticks(20);
  b.Ticks(20);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(IdleTick, LaterRequestReplacesTheEarlierOneAndRestartsTheCount) {
  Instance a;
  ASSERT_NE(a.Open(), nullptr);
  ostrel::PostDeferredOpen(*a.plug, DeferredOpenKind::WebLink, "https://first.example/");
  a.Ticks(3);
  ostrel::PostDeferredOpen(*a.plug, DeferredOpenKind::Folder, "/tmp/second");
  // Three ticks had gone by before the second request. Had the count carried on, it would have run
  // after two more, so silence through four shows a restart from five.
  a.Ticks(4);
  EXPECT_TRUE(opened_.empty());
  a.Ticks(1);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].kind, DeferredOpenKind::Folder);
  EXPECT_EQ(opened_[0].text, "/tmp/second");
}

TEST_F(IdleTick, LongTextIsCutTo1023Bytes) {
  Instance a;
  ostrel::PostDeferredOpen(*a.plug, DeferredOpenKind::WebLink, std::string(3000, 'x'));
  // The 1023 bytes and the terminating zero take 1024 in all; strlen relies on that zero being
  // kept when the text is cut.
  EXPECT_EQ(std::strlen(ostrel::PendingOpen.text), 1023u);
}

TEST_F(IdleTick, OpeningLetsGoOfAHeldControlFirst) {
  std::vector<std::string> log;  // outlives the control that writes to it
  Instance a;
  ASSERT_NE(a.Open(), nullptr);
  // Makes the recording opener check this instance's capture when it is called.
  watched_.push_back(&a);
  auto* held = static_cast<ostrel::test::LoggingControl*>(a.G().AttachUntaggedControl(
      std::make_unique<ostrel::test::LoggingControl>("held", IRECT(700, 300, 760, 360), log, 1)));
  a.G().OnMouseMove(720, 320, MouseMods{});
  // The point (720, 320) lies inside the control's box, so the press gives it the capture.
  a.G().OnMouseDown(720, 320, MouseMods{true, false, false, false, false}, 1.0);
  ASSERT_EQ(a.G().CapturedControl(), held);
  ostrel::PostDeferredOpen(*a.plug, DeferredOpenKind::WebLink, "https://quillworks.example/");
  a.Ticks(5);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_FALSE(opened_[0].captureHeld);
  EXPECT_EQ(a.G().CapturedControl(), nullptr);
  ASSERT_FALSE(log.empty());
  // rfind with position 0 tests for a prefix: the last thing logged by the control must be its
  // release.
  EXPECT_EQ(log.back().rfind("held release", 0), 0u) << log.back();
}

// ---- Rebuild ----

TEST_F(IdleTick, RebuildRemovesEveryControlAndLaysOutAfresh) {
  Instance a, b;
  ASSERT_NE(a.Open(), nullptr);
  ASSERT_NE(b.Open(), nullptr);
  iplug::IParam& p0 = *a.plug->GetParam(0);
  // Taken before the extra control is attached, so an equal count later means that control is gone
  // and no layout control is doubled.
  const int controlsBefore = a.G().ControlCount();
  ASSERT_EQ(a.layout.runs, 1);
  ASSERT_EQ(a.layout.alive, 1);
  // An extra control the layout does not make must be gone after the rebuild.
  a.G().AttachUntaggedControl(std::make_unique<MessageSink>(IRECT(0, 0, 5, 5)));
  p0.SetParamValue(p0.ParamUnitToValue(0.25));
  a.plug->PresetName = "Brass Choir";
  a.plug->CurrentSlot = 1;
  // Paints until nothing is dirty, so the full repaint checked after the rebuild cannot come from
  // earlier changes.
  while (a.G().TickFrame()) {
  }

  ostrel::PendingRebuild = a.plug.get();
  // The request names its instance, and a tick of another one must neither serve nor clear it.
  b.Ticks(1);
  EXPECT_EQ(ostrel::PendingRebuild, a.plug.get());
  EXPECT_EQ(b.layout.runs, 1);
  a.Ticks(1);

  EXPECT_EQ(ostrel::PendingRebuild, nullptr);
  EXPECT_EQ(a.layout.runs, 2);
  EXPECT_EQ(a.layout.alive, 1);  // the old knob was destroyed, the new one made
  EXPECT_EQ(a.G().ControlCount(), controlsBefore);
  // Expects each message once, which also shows that the new controls were sent the state a single
  // time.
  ASSERT_NO_FATAL_FAILURE(ExpectShown(a.layout, p0.NormalisedValue(), 1, "Brass Choir"));
  // Every control is painted again.
  ASSERT_TRUE(a.G().TickFrame());
  // A painted area as wide as the editor shows that the whole layout became dirty, not just a few
  // controls.
  EXPECT_EQ(a.G().LastPaintedArea().W(), a.G().EditorBounds().W());
  // The request is used up by one tick, so later ones must not lay out again.
  a.Ticks(5);
  EXPECT_EQ(a.layout.runs, 2);
}

TEST_F(IdleTick, RebuildWaitsForAnOpenEditorAndClosingDropsIt) {
  Instance a;
  ostrel::PendingRebuild = a.plug.get();
  // With no editor there is nothing to lay out, so the request stays pending instead of being
  // lost.
  a.Ticks(3);
  EXPECT_EQ(ostrel::PendingRebuild, a.plug.get());
  ASSERT_NE(a.Open(), nullptr);
  a.Close();
  EXPECT_EQ(ostrel::PendingRebuild, nullptr);
  // The single run comes from Open; the close dropped the request before a tick could serve it.
  EXPECT_EQ(a.layout.runs, 1);
}

TEST_F(IdleTick, ReleasedInstanceLeavesNoRequestBehind) {
  // A later instance may be built at the same address; it must not inherit the requests.
  Ostrel* plug = new Ostrel();
  ostrel::PostDeferredOpen(*plug, DeferredOpenKind::WebLink, "https://quillworks.example/");
  ostrel::PendingRebuild = plug;
  // Gives up the only reference while both globals still point at the instance. They are read
  // afterwards, but plug itself must not be used again.
  plug->release();
  EXPECT_EQ(ostrel::PendingOpen.owner, nullptr);
  EXPECT_EQ(ostrel::PendingOpen.kind, DeferredOpenKind::None);
  EXPECT_EQ(ostrel::PendingRebuild, nullptr);
}

TEST_F(IdleTick, RebuildOfTheRealEditorTakesUpAThemeChange) {
  // The instance's own hooks: the editor layout reads the theme afresh when it runs again.
  PlugPtr plug(new Ostrel());
  ostrel::InstallEditorHooks(*plug);
  IGraphics* g = plug->OpenEditor();
  ASSERT_NE(g, nullptr);
  // Repaints before reading, so the pixel reflects the current state and not an older frame. It
  // keeps using g after the rebuilds, which replace the controls but keep the same graphics
  // object.
  const auto background = [g] {
    g->MarkAllControlsDirty();
    g->TickFrame();
    // Below the panel case: the themed background.
    return ostrel::test::CanvasPixel(*g, 700, 676);
  };
  const iplug::igraphics::IColor light = background();
  // Changing the setting alone alters nothing on screen; the new colours arrive with the rebuild.
  ostrel::ThemeSetting = 1;
  EXPECT_TRUE(ostrel::test::Near(background(), light, 0));  // nothing changes in place
  ostrel::PendingRebuild = plug.get();
  plug->TickIdle();
  const iplug::igraphics::IColor dark = background();
  // True as soon as one channel differs by more than 8, a clear change and not a rounding
  // difference.
  EXPECT_FALSE(ostrel::test::Near(dark, light, 8));
  EXPECT_LT(dark.R + dark.G + dark.B, light.R + light.G + light.B);
  // Going back must give exactly the first colour, and it also leaves the global theme at its
  // starting value.
  ostrel::ThemeSetting = 0;
  ostrel::PendingRebuild = plug.get();
  plug->TickIdle();
  EXPECT_TRUE(ostrel::test::Near(background(), light, 0));
  plug->CloseEditor();
}

// ---- Opening, the A/B refresh ----

TEST_F(IdleTick, OpeningPushesValuesSlotAndPresetName) {
  Instance a;
  iplug::IParam& p0 = *a.plug->GetParam(0);
  // Set while no editor exists, so what the controls show can only come from the push on opening.
  p0.SetParamValue(p0.ParamUnitToValue(0.75));
  a.plug->PresetName = "Init";
  a.plug->CurrentSlot = 1;
  ASSERT_NE(a.Open(), nullptr);
  ExpectShown(a.layout, p0.NormalisedValue(), 1, "Init");
}

TEST_F(IdleTick, QuickSlotSwitchesSendOneRefreshWithTheFinalSlot) {
  Instance a;
  ASSERT_NE(a.Open(), nullptr);
  // Opening has already sent the slot once; clearing leaves just the messages caused by the
  // switches.
  a.layout.slotA->messages.clear();
  a.layout.slotB->messages.clear();
  a.plug->CurrentSlot = 1;
  a.plug->SlotChanged = true;
  // Both switches happen before a tick. The flag only says that something changed and the slot is
  // read at the tick, so slot 1 is never sent.
  a.plug->CurrentSlot = 0;
  a.plug->SlotChanged = true;
  a.Ticks(1);
  EXPECT_EQ(a.layout.slotA->Slots(), std::vector<int32_t>{0});
  EXPECT_EQ(a.layout.slotB->Slots(), std::vector<int32_t>{0});
  EXPECT_FALSE(a.plug->SlotChanged.load());
  a.Ticks(3);
  EXPECT_EQ(a.layout.slotA->Slots().size(), 1u);
  EXPECT_EQ(a.layout.slotB->Slots().size(), 1u);
}

// ---- Held keys ----

TEST_F(IdleTick, KeyboardGetsTheHeldKeysAtMostEvery30Ms) {
  Instance a;
  ASSERT_NE(a.Open(), nullptr);
  KeyboardStandIn& kb = *a.layout.keyboard;
  // Clears pending repaints, so the single extra paint counted below belongs to the held keys.
  while (a.G().TickFrame()) {
  }
  const int paintsBefore = kb.paints;
  // Note n is bit n % 32 of word n / 32: 60 is bit 28 of word 1, and 127 is bit 31 of word 3.
  a.plug->PublishedMeters.heldKeys[1] = 1u << (60 - 32);  // middle C
  a.plug->PublishedMeters.heldKeys[3] = 0x80000000u;      // note 127
  const double before = iplug::SteadyClockSeconds();
  a.Ticks(1);
  EXPECT_GE(a.plug->LastSnapshotCopyTime, before);
  EXPECT_EQ(kb.words[1], 1u << 28);
  EXPECT_EQ(kb.words[3], 0x80000000u);
  EXPECT_EQ(kb.words[0], 0u);
  a.G().TickFrame();
  EXPECT_EQ(kb.paints, paintsBefore + 1);

  // A tick within 30 ms of the copy does not copy again.
  a.plug->PublishedMeters.heldKeys[1] = 0;
  // A copy time one second ahead keeps the interval from having passed however slowly the test
  // runs, with no need to race a 30 ms window.
  a.plug->LastSnapshotCopyTime = iplug::SteadyClockSeconds() + 1.0;
  a.Ticks(1);
  EXPECT_EQ(kb.words[1], 1u << 28);

  // Once the interval has passed it does.
  a.plug->LastSnapshotCopyTime =
      iplug::SteadyClockSeconds() - 2 * ostrel::kSnapshotCopyIntervalSeconds;
  a.Ticks(1);
  EXPECT_EQ(kb.words[1], 0u);
}

TEST_F(IdleTick, KeyHeldOnTheAudioPathLightsOnTheKeyboard) {
  Instance a;
  // Processing is set up for 48 kHz and blocks of 256 samples, the size play() passes to
  // ProcessBlock.
  Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 256,
                                     48000.0};
  ASSERT_EQ(static_cast<Steinberg::Vst::IAudioProcessor*>(a.plug.get())->setupProcessing(setup),
            Steinberg::kResultOk);
  a.plug->ResetForPlayback();
  ASSERT_NE(a.Open(), nullptr);
  std::vector<double> left(256), right(256);
  double* outs[2] = {left.data(), right.data()};
  // Takes one message along the whole path: it is queued, the block handles it and publishes the
  // held keys, and the tick copies them to the keyboard.
  const auto play = [&](int status, int note, int velocity) {
    iplug::IMidiMsg m;
    m.offset = 0;
    m.status = static_cast<uint8_t>(status);
    m.data1 = static_cast<uint8_t>(note);
    m.data2 = static_cast<uint8_t>(velocity);
    a.plug->AcceptMidiMessage(m);
    a.plug->ProcessBlock(nullptr, outs, 256);
    a.plug->LastSnapshotCopyTime = -1.0;  // the next tick is due to copy
    a.Ticks(1);
  };
  play(0x90, 60, 100);
  play(0x90, 100, 100);
  EXPECT_EQ(a.layout.keyboard->words[1], 1u << (60 - 32));
  // Note 100 falls in word 3, which starts at note 96, so it is bit 4.
  EXPECT_EQ(a.layout.keyboard->words[3], 1u << (100 - 96));
  // The note-off must clear its own bit and leave note 100, in another word, held.
  play(0x80, 60, 0);
  EXPECT_EQ(a.layout.keyboard->words[1], 0u);
  EXPECT_EQ(a.layout.keyboard->words[3], 1u << (100 - 96));
}

TEST_F(IdleTick, UnchangedHeldKeysCauseNoRedraw) {
  Instance a;
  ASSERT_NE(a.Open(), nullptr);
  a.plug->PublishedMeters.heldKeys[2] = 0x11u;
  // The first tick does change the keyboard; its repaint is drained below so that the loop starts
  // with nothing dirty.
  a.Ticks(1);
  while (a.G().TickFrame()) {
  }
  const int paints = a.layout.keyboard->paints;
  for (int i = 0; i < 5; ++i) {
    a.plug->LastSnapshotCopyTime = -1.0;  // copy again every tick
    a.Ticks(1);
    // False means no control was dirty: a copy with the same bits must not mark the keyboard for
    // painting.
    EXPECT_FALSE(a.G().TickFrame());
  }
  EXPECT_EQ(a.layout.keyboard->paints, paints);
}

TEST_F(IdleTick, NoKeyboardControlMeansNoCopy) {
  for (KeyboardKind kind : {KeyboardKind::None, KeyboardKind::PlainControl}) {
    Instance a;
    // Must be set before Open, because Build reads it while the editor is being opened.
    a.layout.keyboardKind = kind;
    ASSERT_NE(a.Open(), nullptr);
    a.plug->PublishedMeters.heldKeys[0] = 0xFFu;
    a.Ticks(3);
    // -1 is the value a new instance starts with, so finding it unchanged shows that no copy was
    // tried.
    EXPECT_EQ(a.plug->LastSnapshotCopyTime, -1.0);
    EXPECT_EQ(a.plug->MeterSnapshotCopy.heldKeys[0], 0u);
  }
}

TEST_F(IdleTick, SnapshotBeingWrittenKeepsThePreviousCopy) {
  Instance a;
  ASSERT_NE(a.Open(), nullptr);
  a.plug->PublishedMeters.heldKeys[0] = 0x3u;
  a.Ticks(1);
  ASSERT_EQ(a.layout.keyboard->words[0], 0x3u);
  a.plug->PublishedMeters.heldKeys[0] = 0x4u;
  // An odd sequence number marks a write in progress and an even one a finished write, so the tick
  // must not take the new bits until 2 is stored.
  a.plug->MeterSequence.store(1);  // the audio thread is mid-write
  a.plug->LastSnapshotCopyTime = -1.0;
  const double before = iplug::SteadyClockSeconds();
  a.Ticks(1);
  // Since a failed copy also moves the time on, the next try waits for a full interval; the test
  // therefore sets the time back before the last tick.
  EXPECT_GE(a.plug->LastSnapshotCopyTime, before);  // the time moves on all the same
  EXPECT_EQ(a.plug->MeterSnapshotCopy.heldKeys[0], 0x3u);
  EXPECT_EQ(a.layout.keyboard->words[0], 0x3u);
  a.plug->MeterSequence.store(2);
  a.plug->LastSnapshotCopyTime = -1.0;
  a.Ticks(1);
  EXPECT_EQ(a.layout.keyboard->words[0], 0x4u);
}

// ---- Closing saves the scale ----

struct CloseCase {
  float openScale;   // the scale the graphics are made at
  float finalScale;  // the scale at close (a resize), or 0 to keep it
  bool saves;
  const char* file;  // the line written, when it saves
  float uiScaleAfter;
};

// Adds the case table to IdleTick, so each case gets the same scratch profile and cleared globals.
class IdleTickClose : public IdleTick, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(IdleTickClose, SavesTheScaleOnlyWhenItChangedAndIsInRange) {
  const CloseCase& c = GetParam();
  Instance a;
  // Set before Open, which creates the graphics through this hook, so the editor starts at the
  // case's own scale.
  a.plug->MakeGraphicsHook = [&a, &c] {
    return iplug::igraphics::CreateWindowGraphics(*a.plug, 1488, 680, 60, c.openScale);
  };
  ASSERT_NE(a.Open(), nullptr);
  if (c.finalScale > 0.f) a.G().ResizeEditorArea(1488, 680, c.finalScale);
  a.Close();
  // Checks both directions: a case that should not save must not leave a file at all.
  EXPECT_EQ(fs::exists(UiConfigPath()), c.saves);
  if (c.saves) {
    // Binary mode keeps the line ending as written, so the text can be compared byte for byte.
    std::ifstream in(UiConfigPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The fourth number is the scale in whole percent: 1.25 is written as 125.
    EXPECT_EQ(text.str(), c.file);
  }
  // When nothing is saved the global scale keeps its value of 1, even if the editor was opened at
  // 2.5 or 0.5.
  EXPECT_FLOAT_EQ(ostrel::UiScale, c.uiScaleAfter);
}

// A scale as a percentage for a case name: 1.004 -> "100_4".
std::string Percent(float scale) {
  // Works in tenths of a percent and rounds, as 1.004 has no exact float: 1004 gives "100" and
  // "_4", while 1250 gives just "125". The underscore stands for the point, which a test name may
  // not contain.
  const long tenths = std::lround(scale * 1000.f);
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "_" + std::to_string(tenths % 10) : "");
}

// The table covers a change too small to show in whole percent (1.004), changes that are saved
// (0.75, 1.25 and 2), and editors closed at the scale they were opened with.
INSTANTIATE_TEST_SUITE_P(Table, IdleTickClose,
                         ::testing::Values(CloseCase{1.f, 1.004f, false, "", 1.f},
                                           CloseCase{1.f, 1.25f, true, "0 0 0 125 1\n", 1.25f},
                                           CloseCase{1.f, 0.75f, true, "0 0 0 75 1\n", 0.75f},
                                           CloseCase{1.f, 2.f, true, "0 0 0 200 1\n", 2.f},
                                           CloseCase{1.f, 0.f, false, "", 1.f},
                                           CloseCase{2.5f, 0.f, false, "", 1.f},
                                           CloseCase{0.5f, 0.f, false, "", 1.f}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                           // The names must differ from case to case, so both scales go in, for
                           // example "Opened100Closed125" or "Opened250Unresized".
                           return "Opened" + Percent(info.param.openScale) +
                                  (info.param.finalScale > 0.f
                                       ? "Closed" + Percent(info.param.finalScale)
                                       : "Unresized");
                         });

}  // namespace
