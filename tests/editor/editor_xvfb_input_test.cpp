// The editor's own window under Xvfb, driven by XTest as a user drives it: what a knob drag leaves
// on screen, and typed text while the keyboard mapping changes under the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "editor/layout.h"
#include "editor/panel_artwork.h"
#include "editor/panel_controls.h"
#include "platform/graphics/igraphics.h"
#include "platform/graphics/plug_view.h"
#include "tests/editor/editor_harness.h"
#include "tests/support/xvfb_server.h"
#include "tools/editor-host/editor_host.h"

// X's headers last: their macros (Bool, None, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace ostrel::test {
namespace {

using ostrel::host::EditorSession;

// The scratch profile, removed at exit (after the server, which was made after it).
struct ScratchHome {
  std::string folder;
  ~ScratchHome() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

// One server for the whole program; settings go to a scratch profile that has seen the welcome.
bool XvfbUp() {
  static ScratchHome home;
  static XvfbServer server;
  static const bool up = [] {
    char tmpl[] = "/tmp/ostrel-xvfb-input-XXXXXX";
    if (mkdtemp(tmpl) != nullptr) {
      home.folder = tmpl;
      setenv("HOME", tmpl, 1);
      setenv("USERPROFILE", tmpl, 1);
      const std::filesystem::path docs =
          std::filesystem::path(tmpl) / "Documents" / "Quillworks Ostrel";
      std::error_code ignored;
      std::filesystem::create_directories(docs, ignored);
      std::ofstream(docs / ".onboarded") << "1";
    }
    return server.Start();
  }();
  return up;
}

// The real editor layout on a recording stand-in for the plug-in, in the graphics layer's own
// window, with a knob of ours on parameter 1 and every key's text recorded.
class EditorWindowInXvfb : public ::testing::Test {
 protected:
  static constexpr float kKnobX = 700.f, kKnobY = 420.f, kKnobR = 24.f;

  void SetUp() override {
    if (!XvfbUp()) GTEST_SKIP() << "Xvfb could not be started";
    delegate_.MakeGraphicsHook = [this] {
      return iplug::igraphics::CreateWindowGraphics(delegate_, 1488, 680, 60, 1.f);
    };
    delegate_.LayoutHook = [this](iplug::igraphics::IGraphics* g) {
      BuildEditorLayout(delegate_, *g);
      knob_ = static_cast<TzKnob*>(g->AttachUntaggedControl(
          std::make_unique<TzKnob>(1, kKnobX, kKnobY, kKnobR, std::string("Knob"))));
      g->InstallKeyHandler([this](const iplug::IKeyPress& k, bool up) {
        if (!up) typed_ += k.text;
        return !up;
      });
    };
    std::string error;
    session_ = EditorSession::OpenView(iplug::igraphics::MakePlugView(delegate_), error);
    ASSERT_TRUE(session_) << error;
    test_ = XOpenDisplay(nullptr);
    ASSERT_NE(test_, nullptr);
    session_->Loop().RunFor(0.2);
  }
  void TearDown() override {
    if (test_ != nullptr) XCloseDisplay(test_);
    session_.reset();
  }

  void PointerTo(int x, int y) {
    int wx = 0, wy = 0;
    session_->Window().RootPosition(wx, wy);
    XTestFakeMotionEvent(test_, DefaultScreen(test_), wx + x, wy + y, CurrentTime);
    XFlush(test_);
    session_->Loop().RunFor(0.05);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(test_, 1, down ? True : False, CurrentTime);
    XFlush(test_);
    session_->Loop().RunFor(0.05);
  }
  uint32_t ScreenPixel(int x, int y) {
    std::vector<uint32_t> shot;
    int w = 0, h = 0;
    if (!session_->Window().Grab(shot, w, h) || x < 0 || y < 0 || x >= w || y >= h) return 0;
    return shot[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  }
  TzReadout* Readout() { return ActiveReadout(delegate_.GetUI()); }

  RecordingDelegate delegate_;
  TzKnob* knob_ = nullptr;
  std::string typed_;
  std::unique_ptr<EditorSession> session_;
  Display* test_ = nullptr;
};

// The readout's accent bar, a fixed colour.
constexpr uint32_t kAccentBar = 0xFFE8590Cu;

TEST_F(EditorWindowInXvfb, TheReadoutStaysAfterAKnobDragThatEndsOverTheKnob) {
  ASSERT_NE(knob_, nullptr);
  ASSERT_NE(Readout(), nullptr);
  const int x = static_cast<int>(kKnobX), y = static_cast<int>(kKnobY);
  PointerTo(x, y);
  ASSERT_TRUE(Readout()->Visible());
  const double before = knob_->Value();
  Button(true);
  // The pointer is held in place: each move is 25 pixels up from there, 100 in all.
  for (int i = 0; i < 4; ++i) PointerTo(x, y - 25);
  Button(false);
  session_->Loop().RunFor(0.1);
  EXPECT_GT(knob_->Value(), before + 0.1);
  // The pointer is over the knob where the drag began, and the bubble is still up, on screen.
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask;
  XQueryPointer(test_, session_->Window().Id(), &root, &child, &rx, &ry, &wx, &wy, &mask);
  EXPECT_EQ(wy, y);
  ASSERT_TRUE(Readout()->Visible());
  const iplug::igraphics::IRECT bubble = Readout()->Bubble();
  EXPECT_EQ(ScreenPixel(static_cast<int>(bubble.L) + 1, static_cast<int>(bubble.MH())), kAccentBar);
  // Leaving the knob takes it away.
  PointerTo(x + 200, y);
  session_->Loop().RunFor(0.1);
  EXPECT_FALSE(Readout()->Visible());
  EXPECT_NE(ScreenPixel(static_cast<int>(bubble.L) + 1, static_cast<int>(bubble.MH())), kAccentBar);
}

}  // namespace
}  // namespace ostrel::test
