// End to end under Xvfb: our host embeds the built bundle's editor in an X window, sees it draw
// what the off-screen editor draws, and drives it through XTest.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/params.h"
#include "editor/layout.h"
#include "editor/panel_sections.h"
#include "platform/graphics/igraphics.h"
#include "platform/graphics/plug_view.h"
#include "platform/plug/iparam.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/panel_editor.h"
#include "tests/support/built_bundle.h"
#include "tests/support/host_take.h"
#include "tests/support/signal_measures.h"
#include "tests/support/xvfb_profile.h"
#include "tools/editor-host/editor_host.h"

// X's headers last: their macros (Bool, None, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace ostrel::test {
namespace {

using ostrel::host::EditorSession;
using ostrel::host::HostInstance;
using ostrel::host::HostModule;

bool XvfbUp() {
  return XvfbWithScratchProfileUp();
}

// Moves the real pointer to (x, y) pixels of `window` and lets the loop run.
void PointerTo(Display* d, EditorSession& s, int x, int y) {
  int wx = 0, wy = 0;
  s.Window().RootPosition(wx, wy);
  XTestFakeMotionEvent(d, DefaultScreen(d), wx + x, wy + y, CurrentTime);
  XFlush(d);
  s.Loop().RunFor(0.05);
}

void Button(Display* d, EditorSession& s, bool down) {
  XTestFakeButtonEvent(d, 1, down ? True : False, CurrentTime);
  XFlush(d);
  s.Loop().RunFor(0.05);
}

// Presses and releases a key (with Ctrl held when asked) and lets the loop run.
void TypeKey(Display* d, EditorSession& s, KeySym sym, bool ctrl) {
  const KeyCode ctrlCode = XKeysymToKeycode(d, XK_Control_L);
  const KeyCode code = XKeysymToKeycode(d, sym);
  if (ctrl) XTestFakeKeyEvent(d, ctrlCode, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  if (ctrl) XTestFakeKeyEvent(d, ctrlCode, False, CurrentTime);
  XFlush(d);
  s.Loop().RunFor(0.1);
}

// Where the settings menu puts the Size item and the size item `index` at 100 %, found on the same
// layout off-screen.
void SizeMenuCells(int index, iplug::igraphics::IRECT& size, iplug::igraphics::IRECT& item) {
  PanelEditor offscreen;
  offscreen.H().Click(1240, 30);
  auto& m = offscreen.G().PopupMenuControl();
  size = m.CellRect(0, 0);
  offscreen.H().Move(size.MW(), size.MH());
  item = m.CellRect(1, index);
}

class EditorInXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbUp()) GTEST_SKIP() << "Xvfb could not be started";
    const char* build = std::getenv("OSTREL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    module_ = ostrel::test::LoadBuiltBundle();
    ASSERT_TRUE(module_);
    instance_ = ostrel::test::NewBundleInstance(*module_);
    ASSERT_TRUE(instance_);
    std::string error;
    ASSERT_TRUE(instance_->Prepare(48000.0, 512, false));
    session_ = EditorSession::Open(*instance_, error);
    ASSERT_TRUE(session_) << error;
    test_ = XOpenDisplay(nullptr);
    ASSERT_NE(test_, nullptr);
  }
  void TearDown() override {
    if (test_ != nullptr) XCloseDisplay(test_);
    session_.reset();
    instance_.reset();
    module_.reset();
  }

  void PointerTo(int x, int y) { ::ostrel::test::PointerTo(test_, *session_, x, y); }
  // The editor's own window, the one child of the host's window; 0 when not exactly one.
  Window EditorWindow() {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(test_, session_->Window().Id(), &root, &parent, &children, &count)) return 0;
    const Window child = count == 1 ? children[0] : 0;
    if (children != nullptr) XFree(children);
    return child;
  }
  void Button(bool down) { ::ostrel::test::Button(test_, *session_, down); }
  // Opens the settings menu, points at Size and picks the item at `item`, with the editor at
  // `scale`.
  void ChooseSize(const iplug::igraphics::IRECT& size, const iplug::igraphics::IRECT& item,
                  float scale) {
    const auto px = [scale](float units) { return static_cast<int>(units * scale); };
    PointerTo(px(1240), px(30));
    Button(true);
    Button(false);
    session_->Loop().RunFor(0.1);
    PointerTo(px(size.MW()), px(size.MH()));
    session_->Loop().RunFor(0.1);
    PointerTo(px(item.MW()), px(item.MH()));
    session_->Loop().RunFor(0.1);
    Button(true);
    Button(false);
    session_->Loop().RunFor(0.3);
  }

  std::unique_ptr<HostModule> module_;
  std::unique_ptr<HostInstance> instance_;
  std::unique_ptr<EditorSession> session_;
  Display* test_ = nullptr;
};

TEST_F(EditorInXvfb, EmbeddedEditorDrawsWhatTheOffscreenEditorDraws) {
  session_->Loop().RunFor(0.5);
  std::vector<uint32_t> shot;
  int w = 0, h = 0;
  ASSERT_TRUE(session_->Window().Grab(shot, w, h));
  ostrel::host::WritePngArgb(TestOutputFolder() + "/xvfb-editor.png", shot, w, h);

  // The same instrument off-screen, with the same (default) values, at the same scale.
  PanelEditor offscreen;
  offscreen.H().Frames(1);
  cairo_surface_t* s = offscreen.G().TargetSurface();
  cairo_surface_flush(s);
  ASSERT_EQ(w, cairo_image_surface_get_width(s));
  ASSERT_EQ(h, cairo_image_surface_get_height(s));
  int differing = 0;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                        y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < w; ++x) {
      const uint32_t a = row[x], b = shot[static_cast<size_t>(y) * static_cast<size_t>(w) +
                                          static_cast<size_t>(x)];
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 2 || d < -2) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_LT(differing, w * h / 1000) << "pixels differing from the off-screen render";
}

TEST_F(EditorInXvfb, ChildWindowAnnouncesItselfMappedAndUsesTheHostsRunLoop) {
  Display* d = test_;
  const Window child = EditorWindow();
  ASSERT_NE(child, 0u);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  const Atom info = XInternAtom(d, "_XEMBED_INFO", False);
  ASSERT_EQ(
      XGetWindowProperty(d, child, info, 0, 2, False, info, &type, &format, &items, &after, &data),
      Success);
  ASSERT_EQ(items, 2u);
  const long* fields = reinterpret_cast<const long*>(data);
  EXPECT_EQ(fields[1] & 1, 1) << "mapped flag";
  XFree(data);
  // The X connection and a frame timer of about 60 Hz live on the host's loop.
  EXPECT_EQ(session_->Loop().HandlerCount(), 1);
  bool frameTimer = false;
  for (auto ms : session_->Loop().TimerPeriods()) frameTimer = frameTimer || (ms >= 15 && ms <= 17);
  EXPECT_TRUE(frameTimer);
  // Closing the editor takes everything off the loop again.
  session_->Close();
  EXPECT_EQ(session_->Loop().HandlerCount(), 0);
  EXPECT_EQ(session_->Loop().TimerCount(), 0);
}

TEST_F(EditorInXvfb, DraggingTheResizeHandleAsksTheHostToResize) {
  session_->Loop().RunFor(0.2);
  PointerTo(1482, 674);
  Button(true);
  for (int i = 1; i <= 6; ++i) PointerTo(1482 - 61 * i, 674 - 27 * i);
  Button(false);
  session_->Loop().RunFor(0.2);
  const auto& requests = session_->ResizeRequests();
  ASSERT_FALSE(requests.empty());
  // Dragged to (1116, 512): the editor keeps its proportions at 75 %.
  EXPECT_EQ(requests.back().getWidth(), 1116);
  EXPECT_EQ(requests.back().getHeight(), 510);
  EXPECT_EQ(session_->Window().Width(), 1116);
  std::vector<uint32_t> shot;
  int w = 0, h = 0;
  ASSERT_TRUE(session_->Window().Grab(shot, w, h));
  EXPECT_EQ(w, 1116);
  // Back to 100 % through the menu, so that the saved size does not carry over to the tests
  // after this one in the same program.
  iplug::igraphics::IRECT size, item100;
  SizeMenuCells(1, size, item100);
  ChooseSize(size, item100, 0.75f);
  EXPECT_EQ(requests.back().getWidth(), 1488);
}

TEST_F(EditorInXvfb, TheSizeMenuResizesTheHostWindowWhileTheHostCallsBack) {
  iplug::igraphics::IRECT size, item150, item100;
  SizeMenuCells(3, size, item150);
  SizeMenuCells(1, size, item100);
  ASSERT_FALSE(item150.Empty());
  session_->Loop().RunFor(0.2);
  ChooseSize(size, item150, 1.f);
  const auto& requests = session_->ResizeRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().getWidth(), 2232);
  EXPECT_EQ(requests.back().getHeight(), 1020);
  EXPECT_EQ(session_->Window().Width(), 2232);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(test_, EditorWindow(), &a));
  EXPECT_EQ(a.width, 2232) << "the editor's own window follows the host's";
  EXPECT_EQ(a.height, 1020);
  // And back, which also leaves the saved size at 100 % for the tests after this one.
  const size_t before = requests.size();
  ChooseSize(size, item100, 1.5f);
  ASSERT_GT(requests.size(), before);
  EXPECT_EQ(requests.back().getWidth(), 1488);
  EXPECT_EQ(session_->Window().Width(), 1488);
}

// A host's content scale says how its desktop is scaled; the sizes it gives are its window's
// pixels, and the editor fills them whatever the scale.
TEST_F(EditorInXvfb, TheEditorFillsTheHostsWindowAtAnyContentScale) {
  Steinberg::IPlugViewContentScaleSupport* support = nullptr;
  ASSERT_EQ(session_->View()->queryInterface(Steinberg::IPlugViewContentScaleSupport::iid.bytes,
                                             reinterpret_cast<void**>(&support)),
            Steinberg::kResultOk);
  for (const float contentScale : {2.f, 1.5f, 1.f}) {
    SCOPED_TRACE(contentScale);
    EXPECT_EQ(support->setContentScaleFactor(contentScale), Steinberg::kResultTrue);
    Steinberg::ViewRect big{0, 0, 2976, 1360};
    ASSERT_EQ(session_->View()->onSize(&big), Steinberg::kResultTrue);
    session_->Loop().RunFor(0.1);
    Steinberg::ViewRect drawn;
    ASSERT_EQ(session_->View()->getSize(&drawn), Steinberg::kResultTrue);
    EXPECT_EQ(drawn.getWidth(), 2976);
    EXPECT_EQ(drawn.getHeight(), 1360);
    // Back to 100 %, which the tests after this one start from.
    Steinberg::ViewRect base{0, 0, 1488, 680};
    ASSERT_EQ(session_->View()->onSize(&base), Steinberg::kResultTrue);
    ASSERT_EQ(session_->View()->getSize(&drawn), Steinberg::kResultTrue);
    EXPECT_EQ(drawn.getWidth(), 1488);
  }
  support->release();
}

TEST_F(EditorInXvfb, PowerKeyWorksWithThePointerOutsideTheEditor) {
  session_->Loop().RunFor(0.2);
  // A click on the free part of the head strip, under the product name, gives the editor the
  // keyboard.
  PointerTo(300, 50);
  Button(true);
  Button(false);
  PointerTo(1700, 900);
  const auto powerValues = [&] {
    std::vector<double> values;
    for (const auto& c : instance_->Handler().calls)
      if (c.what == "perform" && c.id == kPowerOff) values.push_back(c.value);
    return values;
  };
  instance_->Handler().calls.clear();
  TypeKey(test_, *session_, XK_b, false);
  TypeKey(test_, *session_, XK_b, false);
  EXPECT_EQ(powerValues(), (std::vector<double>{1.0, 0.0}));
}

TEST_F(EditorInXvfb, PanelControlsChangeTheirParametersAtTheHost) {
  using P = PanelUnits;
  const float s = P::kSelectorRadius;
  // Where the pointer presses and how far up it then drags (0: a click).
  const struct {
    const char* what;
    int param;
    int x, y, dragUp;
  } cases[] = {
      {"power button", kPowerOff, 1396, 400, 0},
      {"volume knob", kVolume, static_cast<int>(P::X(54)), static_cast<int>(P::Y(316)), 30},
      {"voices switch", kVoices, static_cast<int>(P::X(150)), static_cast<int>(P::Y(226)), 0},
      // The "2'" label of the first range selector, right of the knob.
      {"range selector", kVco1Range, static_cast<int>(P::X(280) + 1.06f * s + 0.34f * s),
       static_cast<int>(P::Y(120) - 0.68f * 0.42f * s), 0},
  };
  session_->Loop().RunFor(0.2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    instance_->Handler().calls.clear();
    PointerTo(c.x, c.y);
    Button(true);
    for (int step = 1; step <= 3 && c.dragUp > 0; ++step) PointerTo(c.x, c.y - c.dragUp * step / 3);
    Button(false);
    session_->Loop().RunFor(0.1);
    int begins = 0, performs = 0, ends = 0;
    for (const auto& call : instance_->Handler().calls) {
      if (call.id != static_cast<Steinberg::Vst::ParamID>(c.param)) continue;
      begins += call.what == "begin";
      performs += call.what == "perform";
      ends += call.what == "end";
    }
    EXPECT_EQ(begins, 1);
    EXPECT_GE(performs, 1);
    EXPECT_EQ(ends, 1);
  }
}

// The centre of the layout's control on `param`, found off-screen; false when it has none.
bool ControlCentre(int param, int& x, int& y) {
  bool found = false;
  EditorHarness offscreen(
      [](iplug::igraphics::IGraphics& g) { BuildEditorLayout(g.GetDelegate(), g); }, 1.f, 55);
  offscreen.G().ForEachControlOfParam(param, [&](iplug::igraphics::IControl& c) {
    if (found) return;
    found = true;
    x = static_cast<int>(c.Bounds().MW());
    y = static_cast<int>(c.Bounds().MH());
  });
  return found;
}

TEST_F(EditorInXvfb, DraggingCutoffUpFortyPixelsIsOneGestureRisingFromItsDefault) {
  int x = 0, y = 0;
  ASSERT_TRUE(ControlCentre(kCutoff, x, y)) << "the layout has no Cutoff knob";
  session_->Loop().RunFor(0.2);
  instance_->Handler().calls.clear();
  PointerTo(x, y);
  Button(true);
  // The pointer is held in place while the knob turns: each move is 10 pixels up from there.
  for (int i = 0; i < 4; ++i) PointerTo(x, y - 10);
  Button(false);
  session_->Loop().RunFor(0.1);
  int begins = 0, ends = 0;
  std::vector<double> performed;
  for (const auto& c : instance_->Handler().calls) {
    if (c.id != kCutoff) continue;
    begins += c.what == "begin" ? 1 : 0;
    ends += c.what == "end" ? 1 : 0;
    if (c.what == "perform") performed.push_back(c.value);
  }
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  ASSERT_FALSE(performed.empty());
  for (size_t i = 1; i < performed.size(); ++i) EXPECT_GE(performed[i], performed[i - 1]);
  EXPECT_GT(performed.front(), 0.55);
  EXPECT_NEAR(performed.back(), 0.81, 0.015);
}

// The loudest sample of the next `blocks` blocks of 512 frames.
double PeakOfBlocks(HostInstance& instance, int blocks) {
  std::vector<double> left(512), right(512);
  double peak = 0.0;
  for (int b = 0; b < blocks; ++b) {
    instance.Process(512, left.data(), right.data());
    for (double v : left) peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

// The on-screen keyboard's middle C at 100 %: the lower half of the eleventh white key.
constexpr int kMiddleCX = 623;
constexpr int kMiddleCY = 630;

TEST_F(EditorInXvfb, APressedKeySoundsAndIsReleasedWhenTheHostUnmapsTheEditor) {
  session_->Loop().RunFor(0.2);
  PeakOfBlocks(*instance_, 2);
  PointerTo(kMiddleCX, kMiddleCY);
  Button(true);
  const double held = PeakOfBlocks(*instance_, 4);
  ASSERT_GT(held, 0.01) << "the key sounds";
  // The host hides the editor mid-press: the release never reaches the editor.
  const Window child = EditorWindow();
  ASSERT_NE(child, 0u);
  XUnmapWindow(test_, child);
  XFlush(test_);
  session_->Loop().RunFor(0.1);
  Button(false);
  // Two seconds on, the released voice has died away; a held one would still sound.
  PeakOfBlocks(*instance_, 180);
  EXPECT_LT(PeakOfBlocks(*instance_, 4), held * 0.01);
  XMapWindow(test_, child);
  XFlush(test_);
  session_->Loop().RunFor(0.1);
}

// The sound's parameters as the host sees them.
std::vector<double> SoundValues(HostInstance& instance) {
  std::vector<double> values;
  for (int i = 0; i < ostrel::SoundParamCount; ++i)
    values.push_back(
        instance.Controller()->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(i)));
  return values;
}

// Through the real window at 100 %: a factory sound saved under a new name from the preset
// field, INIT, the editor closed and opened again, the name searched, Enter: the saved sound is
// back, not INIT's, in the parameters and in what the instance plays.
TEST_F(EditorInXvfb, ASavedPresetIsFoundAndLoadedAfterTheEditorReopens) {
  session_->Loop().RunFor(0.2);
  const auto click = [this](int x, int y) {
    PointerTo(x, y);
    Button(true);
    Button(false);
    session_->Loop().RunFor(0.3);  // clicks further apart than a double click
  };
  const auto key = [this](KeySym sym) {
    const KeyCode code = XKeysymToKeycode(test_, sym);
    XTestFakeKeyEvent(test_, code, True, CurrentTime);
    XTestFakeKeyEvent(test_, code, False, CurrentTime);
    XFlush(test_);
    session_->Loop().RunFor(0.03);
  };
  const auto type = [&key](const char* text) {
    for (const char* c = text; *c != 0; ++c) key(XStringToKeysym(std::string(1, *c).c_str()));
  };
  // The preset field (436, 18)-(776, 42): next, save and name zones; INIT.
  for (int i = 0; i < 3; ++i) click(766, 30);  // INIT, then factory 0, 1, 2
  const std::vector<double> saved = SoundValues(*instance_);
  click(737, 30);
  for (int i = 0; i < 30; ++i) key(XK_BackSpace);
  type("xvfbsound");
  click(1107, 616);  // SAVE
  const char* profile = std::getenv("USERPROFILE");
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(std::filesystem::exists(
      std::string(profile) + "/Documents/Quillworks Ostrel/Presets/User/xvfbsound.ostrel"));
  key(XK_Escape);  // the browser stays open in browse mode after a save
  click(481, 30);  // INIT
  const std::vector<double> init = SoundValues(*instance_);
  ASSERT_NE(init, saved);
  session_.reset();
  std::string error;
  session_ = EditorSession::Open(*instance_, error);
  ASSERT_TRUE(session_) << error;
  session_->Loop().RunFor(0.2);
  click(600, 30);
  type("xvfbsound");
  key(XK_Return);
  session_->Loop().RunFor(0.1);
  EXPECT_EQ(SoundValues(*instance_), saved);

  // And it plays as the saved sound, not as INIT: the same notes through this instance and
  // through fresh ones given either sound, none of them having played before.
  const std::vector<Cue> phrase = {NoteOn(0, 48), NoteOn(2000, 55), NoteOff(9000, 48),
                                   NoteOff(12000, 55)};
  const auto freshTake = [this, &phrase](const std::vector<double>& sound) {
    std::unique_ptr<HostInstance> other = NewBundleInstance(*module_);
    EXPECT_TRUE(other && other->Prepare(48000.0, 512, false));
    if (!other) return Take{};
    for (int i = 0; i < ostrel::SoundParamCount; ++i)
      other->Controller()->setParamNormalized(static_cast<Steinberg::Vst::ParamID>(i),
                                              sound[static_cast<size_t>(i)]);
    return Play(*other, 24000, phrase);
  };
  const Take loaded = Play(*instance_, 24000, phrase);
  const Take asSaved = freshTake(saved);
  const Take asInit = freshTake(init);
  ASSERT_EQ(asSaved.left.size(), loaded.left.size());
  ASSERT_EQ(asInit.left.size(), loaded.left.size());
  EXPECT_GT(Rms(loaded.left), 1e-3);
  EXPECT_EQ(FirstDifference(loaded.left, asSaved.left), -1);
  EXPECT_EQ(FirstDifference(loaded.right, asSaved.right), -1);
  EXPECT_NE(FirstDifference(loaded.left, asInit.left), -1);
}

TEST(ViewInXvfb, AttachingToAWindowThatDoesNotExistFailsCleanly) {
  if (!XvfbUp()) GTEST_SKIP() << "Xvfb could not be started";
  RecordingDelegate delegate;
  delegate.MakeGraphicsHook = [&delegate] {
    return iplug::igraphics::CreateWindowGraphics(delegate, 1488, 680, 60, 1.f);
  };
  Steinberg::IPlugView* view = iplug::igraphics::MakePlugView(delegate);
  // An X error on the editor's connection must not end the process.
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(0x3FFFFFF), "X11EmbedWindowID"),
            Steinberg::kResultFalse);
  EXPECT_EQ(delegate.GetUI(), nullptr);
  EXPECT_EQ(view->removed(), Steinberg::kResultFalse);
  view->release();
}

// A stand-in plug-in whose editor code throws once armed: a control's paint and press, and the
// host-resize hook.
class ThrowingDelegate : public RecordingDelegate {
 public:
  void HandleHostWindowResize(int, int) override {
    if (armed) throw std::runtime_error("resize");
  }
  bool armed = false;
};

class ThrowingControl : public iplug::igraphics::IControl {
 public:
  explicit ThrowingControl(const bool& armed)
      : IControl(iplug::igraphics::IRECT(100, 100, 200, 200)), armed_(armed) {}
  void PressAt(float, float, const iplug::igraphics::MouseMods&) override {
    if (armed_) throw std::runtime_error("press");
  }
  void Paint(iplug::igraphics::IGraphics& g) override {
    if (armed_) throw std::runtime_error("paint");
    g.FillBox(iplug::igraphics::IColor(255, 40, 60, 80), Bounds());
  }
  void WheelAt(float, float, const iplug::igraphics::MouseMods&, float) override {
    if (armed_) throw std::runtime_error("wheel");
  }
  bool AcceptKey(float, float, const iplug::IKeyPress&) override {
    if (armed_) throw std::runtime_error("key");
    return false;
  }

 private:
  const bool& armed_;
};

TEST(ViewInXvfb, NoExceptionFromTheEditorReachesTheHost) {
  if (!XvfbUp()) GTEST_SKIP() << "Xvfb could not be started";
  ThrowingDelegate delegate;
  delegate.MakeGraphicsHook = [&delegate] {
    return iplug::igraphics::CreateWindowGraphics(delegate, 1488, 680, 60, 1.f);
  };
  iplug::igraphics::IControl* thrower = nullptr;
  delegate.LayoutHook = [&](iplug::igraphics::IGraphics* g) {
    thrower = g->AttachUntaggedControl(std::make_unique<ThrowingControl>(delegate.armed));
    g->InstallKeyHandler([&delegate](const iplug::IKeyPress&, bool) -> bool {
      if (delegate.armed) throw std::runtime_error("key handler");
      return false;
    });
  };
  std::string error;
  std::unique_ptr<EditorSession> session =
      EditorSession::OpenView(iplug::igraphics::MakePlugView(delegate), error);
  ASSERT_TRUE(session) << error;
  Display* test = XOpenDisplay(nullptr);
  ASSERT_NE(test, nullptr);
  session->Loop().RunFor(0.1);

  delegate.armed = true;
  thrower->MarkDirty(false);
  EXPECT_NO_THROW(session->Loop().RunFor(0.1));  // the frame timer paints
  PointerTo(test, *session, 150, 150);
  EXPECT_NO_THROW(Button(test, *session, true));  // the X connection's handler presses
  EXPECT_NO_THROW(Button(test, *session, false));
  Steinberg::ViewRect smaller{0, 0, 1116, 510};
  Steinberg::tresult sized = Steinberg::kResultTrue;
  EXPECT_NO_THROW(sized = session->View()->onSize(&smaller));
  EXPECT_EQ(sized, Steinberg::kResultFalse);
  // The host's wheel and keys, with the pointer on the throwing control.
  Steinberg::tresult answer = Steinberg::kResultTrue;
  EXPECT_NO_THROW(answer = session->View()->onWheel(1.f));
  EXPECT_EQ(answer, Steinberg::kResultFalse);
  EXPECT_NO_THROW(answer = session->View()->onKeyDown('a', 0, 0));
  EXPECT_EQ(answer, Steinberg::kResultFalse);
  EXPECT_NO_THROW(answer = session->View()->onKeyUp('a', 0, 0));
  EXPECT_EQ(answer, Steinberg::kResultFalse);

  // The editor lives on and closes as usual.
  delegate.armed = false;
  thrower->MarkDirty(false);
  EXPECT_NO_THROW(session->Loop().RunFor(0.1));
  EXPECT_EQ(session->View()->removed(), Steinberg::kResultTrue);

  // An attach whose first frame throws closes what it opened; the next attach works.
  void* parent = reinterpret_cast<void*>(session->Window().Id());
  delegate.armed = true;
  EXPECT_NO_THROW(answer =
                      session->View()->attached(parent, Steinberg::kPlatformTypeX11EmbedWindowID));
  EXPECT_EQ(answer, Steinberg::kResultFalse);
  delegate.armed = false;
  EXPECT_EQ(session->View()->attached(parent, Steinberg::kPlatformTypeX11EmbedWindowID),
            Steinberg::kResultTrue);
  EXPECT_NO_THROW(session->Loop().RunFor(0.1));
  EXPECT_EQ(session->View()->removed(), Steinberg::kResultTrue);
  XCloseDisplay(test);
}

// The graphics layer's own view in this process, on a recording stand-in for the plug-in, with
// a test layout: a toggle on parameter 2 and a knob on parameter 1.
class TestLayoutInXvfb : public ::testing::Test {
 protected:
  class Toggle : public iplug::igraphics::IControl {
   public:
    Toggle() : IControl(iplug::igraphics::IRECT(100, 100, 160, 140), 2) {}
    void PressAt(float, float, const iplug::igraphics::MouseMods&) override {
      StoreControlValue(Value() > 0.5 ? 0.0 : 1.0);
      MarkDirty(true);
    }
    void Paint(iplug::igraphics::IGraphics& g) override {
      g.FillBox(Value() > 0.5 ? kOn : kOff, Bounds());
    }
  };
  class Knob : public iplug::igraphics::IKnobControlBase {
   public:
    Knob() : IKnobControlBase(iplug::igraphics::IRECT(300, 100, 380, 200), 1) {}
    void Paint(iplug::igraphics::IGraphics& g) override {
      g.FillBox(iplug::igraphics::IColor(255, 40, 40, 40), Bounds());
    }
  };
  static constexpr iplug::igraphics::IColor kOn{255, 230, 80, 20};
  static constexpr iplug::igraphics::IColor kOff{255, 40, 60, 80};

  void SetUp() override {
    if (!XvfbUp()) GTEST_SKIP() << "Xvfb could not be started";
    delegate_.MakeGraphicsHook = [this] {
      return iplug::igraphics::CreateWindowGraphics(delegate_, 1488, 680, 60, 1.f);
    };
    delegate_.LayoutHook = [this](iplug::igraphics::IGraphics* g) {
      BuildEditorLayout(delegate_, *g);
      toggle_ = g->AttachUntaggedControl(std::make_unique<Toggle>());
      knob_ = g->AttachUntaggedControl(std::make_unique<Knob>());
      g->InstallKeyHandler([this](const iplug::IKeyPress& k, bool up) {
        if (!up) keys_.push_back(k);
        return !up;
      });
    };
    std::string error;
    session_ = EditorSession::OpenView(iplug::igraphics::MakePlugView(delegate_), error);
    ASSERT_TRUE(session_) << error;
    test_ = XOpenDisplay(nullptr);
    ASSERT_NE(test_, nullptr);
    session_->Loop().RunFor(0.2);
    delegate_.log.clear();
  }
  void TearDown() override {
    if (test_ != nullptr) XCloseDisplay(test_);
    session_.reset();
  }
  uint32_t ScreenPixel(int x, int y) {
    std::vector<uint32_t> shot;
    int w = 0, h = 0;
    if (!session_->Window().Grab(shot, w, h) || x >= w || y >= h) return 0;
    return shot[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  }
  void Key(KeySym sym, bool ctrl) { TypeKey(test_, *session_, sym, ctrl); }

  RecordingDelegate delegate_;
  iplug::igraphics::IControl* toggle_ = nullptr;
  iplug::igraphics::IControl* knob_ = nullptr;
  std::vector<iplug::IKeyPress> keys_;
  std::unique_ptr<EditorSession> session_;
  Display* test_ = nullptr;
};

TEST_F(TestLayoutInXvfb, ClickingAControlChangesItsParameterAndTheScreen) {
  EXPECT_EQ(ScreenPixel(130, 120), 0xFF283C50u);
  PointerTo(test_, *session_, 130, 120);
  Button(test_, *session_, true);
  Button(test_, *session_, false);
  session_->Loop().RunFor(0.1);
  const std::vector<std::string> expected = {"begin 2", "set 2 1.0000", "end 2"};
  EXPECT_EQ(delegate_.log, expected);
  EXPECT_DOUBLE_EQ(delegate_.GetParam(2)->Value(), 10.0);
  EXPECT_EQ(ScreenPixel(130, 120), 0xFFE65014u);
}

TEST_F(TestLayoutInXvfb, KnobDragHidesAndHoldsThePointer) {
  knob_->StoreControlValue(0.0);
  PointerTo(test_, *session_, 340, 180);
  Button(test_, *session_, true);
  EXPECT_TRUE(delegate_.GetUI()->IsCursorHidden());
  // Each move is 20 pixels up from where the pointer is held.
  for (int i = 0; i < 5; ++i) PointerTo(test_, *session_, 340, 160);
  // The pointer was put back where the drag began.
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask;
  XQueryPointer(test_, session_->Window().Id(), &root, &child, &rx, &ry, &wx, &wy, &mask);
  EXPECT_EQ(wy, 180);
  Button(test_, *session_, false);
  EXPECT_FALSE(delegate_.GetUI()->IsCursorHidden());
  // 100 pixels up over a 100-unit knob at gearing 4.
  EXPECT_NEAR(knob_->Value(), 0.25, 0.01);
  EXPECT_EQ(delegate_.OpenGestures(), 0);
}

TEST_F(TestLayoutInXvfb, KeysReachTheEditorAsVirtualKeys) {
  // A click on the editor gives it the keyboard, as for a user.
  PointerTo(test_, *session_, 700, 400);
  Button(test_, *session_, true);
  Button(test_, *session_, false);
  Key(XK_b, false);
  Key(XK_z, true);
  ASSERT_EQ(keys_.size(), 2u);
  EXPECT_EQ(keys_[0].vk, 'B');
  EXPECT_STREQ(keys_[0].text, "b");
  EXPECT_FALSE(keys_[0].ctrl);
  EXPECT_EQ(keys_[1].vk, 'Z');
  EXPECT_TRUE(keys_[1].ctrl);
}

}  // namespace
}  // namespace ostrel::test
