// The built Windows bundle's editor in a Win32 host window under Wine: our host attaches the view
// to its HWND, drives it with SendInput (so input takes the system's own way to the child window)
// and sees it draw what the off-screen editor draws. Each case is its own process (ctest runs
// them one by one), so the settings a case writes before loading the module are the ones read.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/params.h"
#include "editor/layout.h"
#include "platform/graphics/igraphics.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/panel_editor.h"
#include "tests/support/built_bundle.h"
#include "tools/editor-host-win/editor_host_win.h"

namespace ostrel::test {
namespace {

using ostrel::host::EditorSession;
using ostrel::host::HostInstance;
using ostrel::host::HostModule;
using ostrel::host::KeyInput;
using ostrel::host::KeyStroke;
using ostrel::host::MouseInput;
using ostrel::host::PumpMessages;
using ostrel::host::TextInputs;

std::filesystem::path DocumentsFolder() {
  const char* profile = std::getenv("USERPROFILE");
  return std::filesystem::path(profile != nullptr ? profile : ".") / "Documents" /
         "Quillworks Ostrel";
}

// The editor's settings file before the module reads it: theme 0 light / 1 dark, lettering,
// scale in %.
void WriteSettings(bool dark, int scalePercent, bool latin = false) {
  std::error_code ignored;
  std::filesystem::create_directories(DocumentsFolder(), ignored);
  std::ofstream(DocumentsFolder() / ".onboarded") << "1";
  std::ofstream(DocumentsFolder() / "ui.cfg")
      << "0 " << (dark ? 1 : 0) << " " << (latin ? 1 : 0) << " " << scalePercent << " 1\n";
}

std::string OutputFolder() {
  const char* build = std::getenv("OSTREL_BUILD_DIR");
  const std::string folder = std::string(build != nullptr ? build : ".") + "/windows-editor-shots";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

void Send(std::vector<INPUT> inputs, double settle = 0.04) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  PumpMessages(settle);
}

// The off-screen editor's picture next to the window's: pixels whose channels differ by more
// than 2, with the largest difference.
struct PictureDifference {
  int differing = 0;
  int largest = 0;
};

PictureDifference Compare(const std::vector<uint32_t>& shot, int w, int h, cairo_surface_t* s) {
  PictureDifference d;
  cairo_surface_flush(s);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                        y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < w; ++x) {
      const uint32_t a = row[x];
      const uint32_t b =
          shot[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      int worst = 0;
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
      d.largest = std::max(d.largest, worst);
      if (worst > 2) ++d.differing;
    }
  }
  return d;
}

// The centre of the layout's control on `param` at 100 %, found off-screen.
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

class EditorInWine : public ::testing::Test {
 protected:
  // Opens the bundle's editor with these settings; false (the test failed) when it cannot.
  bool Open(bool dark = false, int scalePercent = 100, bool latin = false) {
    WriteSettings(dark, scalePercent, latin);
    module_ = LoadBuiltBundle();
    if (!module_) return false;
    instance_ = NewBundleInstance(*module_);
    if (!instance_ || !instance_->Prepare(48000.0, 512, false)) return false;
    std::string error;
    session_ = EditorSession::Open(*instance_, error);
    EXPECT_TRUE(session_) << error;
    if (!session_) return false;
    PumpMessages(0.3);
    return true;
  }
  void TearDown() override {
    session_.reset();
    instance_.reset();
    module_.reset();
  }

  HWND Host() const { return static_cast<HWND>(session_->Window().Handle()); }
  HWND Child() const { return static_cast<HWND>(session_->Window().Child()); }
  void PointerTo(int x, int y) {
    POINT p{x, y};
    ClientToScreen(Host(), &p);
    SetCursorPos(p.x, p.y);
    // A move the system sees, as a real mouse gives.
    Send({MouseInput(MOUSEEVENTF_MOVE)}, 0.03);
  }
  void Button(bool down) { Send({MouseInput(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)}); }
  void Click(int x, int y) {
    PointerTo(x, y);
    Button(true);
    Button(false);
    PumpMessages(0.3);  // further apart than a double click
  }
  void Key(WORD vk, std::vector<WORD> mods = {}) { Send(KeyStroke(vk, mods), 0.06); }
  void Type(const std::wstring& text) { Send(TextInputs(text), 0.1); }
  bool Grab(std::vector<uint32_t>& shot, int& w, int& h) {
    PumpMessages(0.2);
    return session_->Window().Grab(shot, w, h);
  }
  RECT ChildRect() const {
    RECT r{};
    GetClientRect(Child(), &r);
    return r;
  }
  std::vector<double> SoundValues() const {
    std::vector<double> values;
    for (int i = 0; i < ostrel::SoundParamCount; ++i) values.push_back(Param(i));
    return values;
  }
  double Param(int id) const {
    return instance_->Controller()->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(id));
  }
  // Counts of the handler's calls on `id` since the last clear.
  int Calls(const char* what, int id) const {
    int n = 0;
    for (const auto& c : instance_->Handler().calls)
      n += c.what == what && c.id == static_cast<Steinberg::Vst::ParamID>(id) ? 1 : 0;
    return n;
  }

  std::unique_ptr<HostModule> module_;
  std::unique_ptr<HostInstance> instance_;
  std::unique_ptr<EditorSession> session_;
};

struct Look {
  const char* what;
  bool dark;
  int scalePercent;
  bool latin;
};

class EditorLooks : public EditorInWine, public ::testing::WithParamInterface<Look> {};

// The window shows the picture the off-screen editor draws at the same look, pixel for pixel:
// the same canvas, the same libraries' versions, and SetDIBitsToDevice copies the surface's
// bytes unchanged. The screenshots are kept for people to look at.
TEST_P(EditorLooks, WindowShowsWhatTheOffscreenEditorDraws) {
  const Look& look = GetParam();
  ASSERT_TRUE(Open(look.dark, look.scalePercent, look.latin));
  const RECT child = ChildRect();
  EXPECT_EQ(child.right, std::lround(1488 * look.scalePercent / 100.0));
  EXPECT_EQ(child.bottom, std::lround(680 * look.scalePercent / 100.0));
  std::vector<uint32_t> shot;
  int w = 0, h = 0;
  ASSERT_TRUE(Grab(shot, w, h));
  const PanelLook panel{look.scalePercent / 100.f, look.dark, look.latin};
  ostrel::host::WritePngArgb(OutputFolder() + "/window-" + PanelPngName(panel), shot, w, h);
  PanelEditor offscreen(panel);
  offscreen.H().Frames(1);
  cairo_surface_t* s = offscreen.G().TargetSurface();
  ASSERT_EQ(w, cairo_image_surface_get_width(s));
  ASSERT_EQ(h, cairo_image_surface_get_height(s));
  const PictureDifference d = Compare(shot, w, h, s);
  EXPECT_EQ(d.differing, 0) << "largest channel difference " << d.largest;

  // And the committed Linux reference of this look, with the reference tests' own allowance:
  // cairo, pixman and FreeType are the same versions and draw the same bytes on both systems
  // (the off-screen renders of both builds are byte-identical), so what differs here is only
  // what differs on Linux too, antialiasing that moved by a step since the reference was made.
  const char* source = std::getenv("OSTREL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  cairo_surface_t* ref = cairo_image_surface_create_from_png(
      (std::string(source) + "/tests/editor/reference/" + PanelPngName(panel)).c_str());
  ASSERT_EQ(cairo_surface_status(ref), CAIRO_STATUS_SUCCESS);
  int off = 0;
  cairo_surface_flush(ref);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ref) +
                                                        y * cairo_image_surface_get_stride(ref));
    for (int x = 0; x < w; ++x) {
      const uint32_t a = row[x];
      const uint32_t b =
          shot[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 24) {
          ++off;
          break;
        }
      }
    }
  }
  cairo_surface_destroy(ref);
  EXPECT_LE(off, w * h / 1000) << off << " pixels differ from the reference";
}

INSTANTIATE_TEST_SUITE_P(Looks, EditorLooks,
                         // The looks of the committed references.
                         ::testing::Values(Look{"light 100", false, 100, false},
                                           Look{"dark 100", true, 100, true},
                                           Look{"light 200", false, 200, false},
                                           Look{"dark 200", true, 200, true}),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c != 0; ++c)
                             if (*c != ' ') name += *c;
                           return name;
                         });

// The rear panel opens from its button in the head strip: the window then shows what the
// off-screen editor shows after the same click, and no longer the front.
TEST_F(EditorInWine, TheRearPanelOpensAndShowsWhatTheOffscreenEditorShows) {
  ASSERT_TRUE(Open());
  std::vector<uint32_t> front, rear;
  int w = 0, h = 0;
  ASSERT_TRUE(Grab(front, w, h));
  Click(1169, 29);       // REAR PANEL
  PointerTo(1700, 900);  // away, so no tooltip of the button shows
  PumpMessages(0.3);
  ASSERT_TRUE(Grab(rear, w, h));
  ostrel::host::WritePngArgb(OutputFolder() + "/window-rear-panel.png", rear, w, h);
  int changed = 0;
  for (size_t i = 0; i < front.size(); ++i) changed += front[i] != rear[i] ? 1 : 0;
  EXPECT_GT(changed, w * h / 10) << "the panel's face changed";
  PanelEditor offscreen;
  offscreen.H().Click(1169, 29);
  offscreen.G().OnMouseOut();
  offscreen.H().Frames(20);
  const PictureDifference d = Compare(rear, w, h, offscreen.G().TargetSurface());
  EXPECT_LT(d.differing, w * h / 1000) << "largest channel difference " << d.largest;
}

TEST_F(EditorInWine, ViewTakesOnlyHwndAndMakesOneChildWindow) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(session_->View()->isPlatformTypeSupported("HWND"), Steinberg::kResultTrue);
  EXPECT_EQ(session_->View()->isPlatformTypeSupported("X11EmbedWindowID"), Steinberg::kResultFalse);
  const HWND child = Child();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), nullptr) << "one child";
  EXPECT_NE(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_TRUE(IsWindowVisible(child));
  // Closing the editor takes its window away.
  session_->Close();
  EXPECT_FALSE(IsWindow(child));
}

// Dragging the size handle from the bottom-right corner towards the top-left asks the host for
// the proportional size at 75 %; the host's own resize is snapped by checkSizeConstraint.
TEST_F(EditorInWine, TheSizeHandleAndTheHostsResizeKeepTheProportions) {
  ASSERT_TRUE(Open());
  PointerTo(1482, 674);
  Button(true);
  for (int i = 1; i <= 6; ++i) PointerTo(1482 - 61 * i, 674 - 27 * i);
  Button(false);
  PumpMessages(0.2);
  const auto& requests = session_->ResizeRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().getWidth(), 1116);
  EXPECT_EQ(requests.back().getHeight(), 510);
  EXPECT_EQ(ChildRect().right, 1116);
  EXPECT_EQ(ChildRect().bottom, 510);

  // Odd sizes from the host come back snapped, and the child follows.
  const struct {
    int w, h, wantW, wantH;
  } sizes[] = {{1000, 1000, 1116, 510}, {1800, 700, 1532, 700}, {5000, 3000, 2976, 1360}};
  for (const auto& c : sizes) {
    Steinberg::ViewRect given;
    ASSERT_TRUE(session_->HostResize(c.w, c.h, &given));
    PumpMessages(0.1);
    EXPECT_EQ(given.getWidth(), c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(given.getHeight(), c.wantH) << c.w << "x" << c.h;
    EXPECT_EQ(ChildRect().right, c.wantW);
    EXPECT_EQ(ChildRect().bottom, c.wantH);
  }
}

// A knob turned with the mouse is one gesture; Ctrl+Z gives the value back, Ctrl+Shift+Z takes
// it again, keys typed into the focused child window.
TEST_F(EditorInWine, KnobTurnUndoAndRedoThroughTheWindow) {
  constexpr int kCutoff = 25;
  int x = 0, y = 0;
  ASSERT_TRUE(ControlCentre(kCutoff, x, y));
  ASSERT_TRUE(Open());
  const double before = Param(kCutoff);
  instance_->Handler().calls.clear();
  PointerTo(x, y);
  Button(true);
  for (int i = 0; i < 4; ++i) PointerTo(x, y - 10);
  Button(false);
  PumpMessages(0.1);
  EXPECT_EQ(Calls("begin", kCutoff), 1);
  EXPECT_EQ(Calls("end", kCutoff), 1);
  const double turned = Param(kCutoff);
  EXPECT_NEAR(turned, 0.81, 0.015);
  EXPECT_EQ(GetFocus(), Child()) << "the click gave the editor the keyboard";
  Key('Z', {VK_CONTROL});
  PumpMessages(0.1);
  EXPECT_NEAR(Param(kCutoff), before, 1e-9);
  Key('Z', {VK_CONTROL, VK_SHIFT});
  PumpMessages(0.1);
  EXPECT_NEAR(Param(kCutoff), turned, 1e-9);
}

// A double click (the second press a WM_LBUTTONDBLCLK) puts a turned knob back to its default.
TEST_F(EditorInWine, ADoubleClickPutsAKnobBackToItsDefault) {
  constexpr int kCutoff = 25;
  int x = 0, y = 0;
  ASSERT_TRUE(ControlCentre(kCutoff, x, y));
  ASSERT_TRUE(Open());
  const double start = Param(kCutoff);
  PointerTo(x, y);
  for (int i = 0; i < 5; ++i) Send({MouseInput(MOUSEEVENTF_WHEEL, WHEEL_DELTA)}, 0.02);
  PumpMessages(0.5);  // the wheel's turns are no first click
  ASSERT_NEAR(Param(kCutoff), start + 0.05, 1e-6);
  Send({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP),
        MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)},
       0.2);
  EXPECT_NEAR(Param(kCutoff), start, 1e-9);
}

// One wheel notch over a knob moves it; with Shift held the step is finer.
TEST_F(EditorInWine, WheelTurnsAKnobAndShiftMakesTheStepFiner) {
  constexpr int kCutoff = 25;
  int x = 0, y = 0;
  ASSERT_TRUE(ControlCentre(kCutoff, x, y));
  ASSERT_TRUE(Open());
  PointerTo(x, y);
  const double start = Param(kCutoff);
  Send({MouseInput(MOUSEEVENTF_WHEEL, WHEEL_DELTA)}, 0.1);
  const double coarse = Param(kCutoff) - start;
  Send({KeyInput(VK_SHIFT, false), MouseInput(MOUSEEVENTF_WHEEL, WHEEL_DELTA),
        KeyInput(VK_SHIFT, true)},
       0.1);
  const double fine = Param(kCutoff) - start - coarse;
  EXPECT_NEAR(coarse, 0.01, 1e-6);
  EXPECT_NEAR(fine, 0.002, 1e-6);
}

// B switches the power, as on every platform, both through the child window's keys and through
// the host's onKeyDown.
TEST_F(EditorInWine, ThePowerKeyWorksFromTheWindowAndFromTheHost) {
  ASSERT_TRUE(Open());
  Click(300, 50);  // the free part of the head strip: the editor takes the keyboard
  const auto powerValues = [&] {
    std::vector<double> values;
    for (const auto& c : instance_->Handler().calls)
      if (c.what == "perform" && c.id == kPowerOff) values.push_back(c.value);
    return values;
  };
  instance_->Handler().calls.clear();
  Key('B');
  Key('B');
  EXPECT_EQ(powerValues(), (std::vector<double>{1.0, 0.0}));
  instance_->Handler().calls.clear();
  EXPECT_EQ(session_->View()->onKeyDown(u'b', 0, 0), Steinberg::kResultTrue);
  EXPECT_EQ(powerValues(), (std::vector<double>{1.0}));
  session_->View()->onKeyDown(u'b', 0, 0);
}

// A key the editor leaves goes to the host's window once, also when that host hands keys back to
// its focused child (as some hosts do with the keys they do not use).
WNDPROC gHostProc = nullptr;
int gHostKeys = 0;
LRESULT CALLBACK HandingBack(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_F5) {
    ++gHostKeys;
    return SendMessageW(GetFocus(), message, wParam, lParam);
  }
  return CallWindowProcW(gHostProc, hwnd, message, wParam, lParam);
}

TEST_F(EditorInWine, AKeyTheEditorLeavesReachesTheHostOnceEvenWhenHandedBack) {
  ASSERT_TRUE(Open());
  Click(300, 50);
  ASSERT_EQ(GetFocus(), Child());
  gHostProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(Host(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HandingBack)));
  Key(VK_F5);  // no key of the editor's
  SetWindowLongPtrW(Host(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gHostProc));
  EXPECT_EQ(gHostKeys, 1);
}

// "]" and "[" step through the factory sounds: a step forward and back returns the sound.
TEST_F(EditorInWine, BracketKeysStepThePresets) {
  ASSERT_TRUE(Open());
  Click(300, 50);
  Key(VK_OEM_6);  // "]": the first factory sound
  PumpMessages(0.2);
  const std::vector<double> first = SoundValues();
  Key(VK_OEM_6);
  PumpMessages(0.2);
  const std::vector<double> second = SoundValues();
  Key(VK_OEM_4);  // "[": back to the first
  PumpMessages(0.2);
  EXPECT_NE(second, first);
  EXPECT_EQ(SoundValues(), first);
}

// A user preset named in Cyrillic (typed as an input method delivers it, one character beyond
// the BMP included) is saved through the browser and found again after the editor reopens.
TEST_F(EditorInWine, APresetNamedInCyrillicIsSavedAndFoundAfterReopening) {
  ASSERT_TRUE(Open());
  for (int i = 0; i < 3; ++i) Click(766, 30);  // INIT, then factory 0, 1, 2
  const std::vector<double> saved = SoundValues();
  Click(737, 30);  // the save zone: the browser opens with the name field
  for (int i = 0; i < 30; ++i) Key(VK_BACK);
  Type(L"\u0417\u0432\u0443\u043a");  // "Звук"
  Click(1107, 616);                   // SAVE
  const auto file = DocumentsFolder() / "Presets" / "User" / L"\u0417\u0432\u0443\u043a.ostrel";
  EXPECT_TRUE(std::filesystem::exists(file)) << file.string();
  Key(VK_ESCAPE);
  Click(481, 30);  // INIT
  session_.reset();
  std::string error;
  session_ = EditorSession::Open(*instance_, error);
  ASSERT_TRUE(session_) << error;
  PumpMessages(0.3);
  Click(600, 30);  // the name: the browser's search field
  Type(L"\u0417\u0432\u0443\u043a");
  Key(VK_RETURN);
  PumpMessages(0.2);
  EXPECT_EQ(SoundValues(), saved);
}

// The middle C key pressed, then the host hides the editor: the release never comes, and the
// note must not hang.
TEST_F(EditorInWine, ANoteHeldWhenTheWindowIsHiddenOrLosesTheMouseIsReleased) {
  ASSERT_TRUE(Open());
  const auto peak = [this](int blocks) {
    std::vector<double> l(512), r(512);
    double p = 0.0;
    for (int b = 0; b < blocks; ++b) {
      instance_->Process(512, l.data(), r.data());
      for (double v : l) p = std::max(p, std::fabs(v));
    }
    return p;
  };
  const struct {
    const char* what;
    void (*takeAway)(HWND host, HWND child);
  } ways[] = {
      {"hidden", [](HWND, HWND child) { ShowWindow(child, SW_HIDE); }},
      {"capture taken", [](HWND host, HWND) { SetCapture(host); }},
      {"mode cancelled", [](HWND, HWND child) { SendMessageW(child, WM_CANCELMODE, 0, 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    peak(2);
    PointerTo(623, 630);
    Button(true);
    const double held = peak(4);
    ASSERT_GT(held, 0.01) << "the key sounds";
    way.takeAway(Host(), Child());
    PumpMessages(0.1);
    Button(false);
    ReleaseCapture();
    peak(180);
    EXPECT_LT(peak(4), held * 0.01);
    ShowWindow(Child(), SW_SHOW);
    PumpMessages(0.1);
  }
}

// Opened and closed a hundred times at odd sizes while another thread processes audio, then the
// module destroyed with its view still open.
TEST_F(EditorInWine, HundredOpenCloseCyclesWhileAudioRunsThenTheModuleGoesWithItsViewOpen) {
  ASSERT_TRUE(Open());
  session_.reset();
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<double> l(256), r(256);
    while (!stop.load()) {
      instance_->Process(256, l.data(), r.data());
      blocks.fetch_add(1);
    }
  });
  std::string error;
  // One host window for all of them, as a host that keeps its frame does.
  auto frame = ostrel::host::HostWindow::Create(1488, 680, error);
  ASSERT_TRUE(frame) << error;
  for (int i = 0; i < 100; ++i) {
    auto s = EditorSession::Open(*instance_, error, 0.f, frame.get());
    ASSERT_TRUE(s) << "cycle " << i << ": " << error;
    Steinberg::ViewRect given;
    s->HostResize(700 + 37 * i, 333 + 29 * (i % 17), &given);
    PumpMessages(0.01);
    s.reset();
    ASSERT_EQ(frame->Child(), nullptr) << "cycle " << i << " left its window behind";
  }
  stop.store(true);
  audio.join();
  EXPECT_GT(blocks.load(), 100);
  // The host lets go of the plug-in while its editor is open; the editor keeps drawing until the
  // view goes, and the module is unloaded last.
  session_ = EditorSession::Open(*instance_, error);
  ASSERT_TRUE(session_) << error;
  PumpMessages(0.1);
  const HWND child = Child();
  instance_.reset();
  PumpMessages(0.2);
  EXPECT_TRUE(IsWindow(child));
  session_.reset();
  EXPECT_FALSE(IsWindow(child));
  module_.reset();
}

}  // namespace
}  // namespace ostrel::test
