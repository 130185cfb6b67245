// The editor's own window under Xvfb, driven by XTest as a user drives it: what a knob drag leaves
// on screen, and typed text while the keyboard mapping changes under the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "editor/layout.h"
#include "editor/panel_controls.h"
#include "editor/passive_controls.h"
#include "platform/graphics/igraphics.h"
#include "platform/graphics/plug_view.h"
#include "tests/editor/editor_harness.h"
#include "tests/support/xvfb_profile.h"
#include "tools/editor-host/editor_host.h"

// X's headers last: their macros (Bool, None, Status) would break the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace ostrel::test {
namespace {

using ostrel::host::EditorSession;

bool XvfbUp() {
  return XvfbWithScratchProfileUp();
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

// Key codes the server's keyboard leaves without symbols, as typing tools borrow them.
std::vector<KeyCode> SpareKeycodes(Display* d, size_t count) {
  int first = 0, last = 0;
  XDisplayKeycodes(d, &first, &last);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(first), last - first + 1, &perCode);
  std::vector<KeyCode> spare;
  for (int code = last; code >= first && spare.size() < count; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i)
      empty = empty && map[(code - first) * perCode + i] == NoSymbol;
    if (empty) spare.push_back(static_cast<KeyCode>(code));
  }
  XFree(map);
  return spare;
}

// Gives a key code its symbols (up to four: two levels of two groups) and waits for the server.
void MapKey(Display* d, KeyCode code, std::vector<KeySym> syms) {
  syms.resize(4, NoSymbol);
  XChangeKeyboardMapping(d, code, 4, syms.data(), 1);
  XSync(d, False);
}

void FakeKey(Display* d, KeyCode code, bool down) {
  XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  XSync(d, False);
}

// Text typed while the editor's thread is busy and the keyboard changes under it: each case runs
// in full before the editor handles a single event, and every character must arrive.
TEST_F(EditorWindowInXvfb, TypedTextArrivesWhileTheKeyboardMappingChanges) {
  // A click gives the editor the keyboard.
  PointerTo(1000, 300);
  Button(true);
  Button(false);
  const std::vector<KeyCode> spare = SpareKeycodes(test_, 2);
  ASSERT_EQ(spare.size(), 2u);
  const KeyCode shift = XKeysymToKeycode(test_, XK_Shift_L);
  // What a key means is what it meant when it was pressed: the mapping moves on a few
  // milliseconds later, long before the editor looks.
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
  // As typing tools type a character the keyboard lacks: a spare code mapped to it for the press
  // and again for the release, mapped back to nothing right after each.
  const auto borrowed = [&](KeySym sym) {
    for (const bool down : {true, false}) {
      MapKey(test_, spare[0], {sym, sym});
      FakeKey(test_, spare[0], down);
      settle();
      MapKey(test_, spare[0], {});
    }
  };
  const auto press = [&](KeyCode code, bool shifted) {
    if (shifted) FakeKey(test_, shift, true);
    FakeKey(test_, code, true);
    FakeKey(test_, code, false);
    if (shifted) FakeKey(test_, shift, false);
    settle();
  };
  const auto group = [&](unsigned int g) {
    XkbLockGroup(test_, XkbUseCoreKbd, g);
    XSync(test_, False);
  };
  const struct {
    const char* what;
    std::function<void()> type;
    const char* expected;
  } cases[] = {
      {"a borrowed code for each character",
       [&] {
         for (KeySym sym :
              {XK_Cyrillic_PE, XK_Cyrillic_a, XK_Cyrillic_pe, XK_Cyrillic_ka, XK_Cyrillic_a})
           borrowed(sym);
       },
       "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0"},  // Папка
      {"a layout that a new mapping replaces",
       [&] {
         MapKey(test_, spare[1], {XK_Cyrillic_el, XK_Cyrillic_EL});
         press(spare[1], false);
         press(spare[1], true);
         MapKey(test_, spare[1], {XK_l, XK_L});
         press(spare[1], false);
         press(spare[1], true);
       },
       "\xD0\xBB\xD0\x9BlL"},  // лЛlL
      {"two layouts in two groups, switched between keys",
       [&] {
         MapKey(test_, spare[1], {XK_f, XK_F, XK_Cyrillic_a, XK_Cyrillic_A});
         group(1);
         press(spare[1], false);
         press(spare[1], true);
         group(0);
         press(spare[1], false);
         press(spare[1], true);
         group(1);
         press(spare[1], false);
         group(0);
       },
       "\xD0\xB0\xD0\x90"
       "fF"
       "\xD0\xB0"},  // аАfFа
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session_->Loop().RunFor(0.1);
    typed_.clear();
    c.type();
    session_->Loop().RunFor(0.3);
    EXPECT_EQ(typed_, c.expected);
  }
  MapKey(test_, spare[0], {});
  MapKey(test_, spare[1], {});
}

}  // namespace
}  // namespace ostrel::test
