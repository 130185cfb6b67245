// X key translation and the host view's answers that need no window.
#ifndef _WIN32
#include <X11/keysym.h>
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/graphics/plug_view.h"
#ifndef _WIN32
#include "platform/graphics/x11_window.h"
#endif
#include "tests/editor/editor_harness.h"

namespace ostrel::test {
namespace {

// The window type the view takes on this system, and the other system's.
#ifdef _WIN32
constexpr const char* kOwnType = "HWND";
constexpr const char* kOtherType = "X11EmbedWindowID";
#else
constexpr const char* kOwnType = "X11EmbedWindowID";
// This is a valid type name on the other platform, so refusing it shows that the view compares
// names and does not accept just anything non-null.
constexpr const char* kOtherType = "HWND";

using iplug::igraphics::TranslateXKey;

// X modifier bits as the server sends them.
constexpr unsigned kShift = 1u << 0;
constexpr unsigned kCtrl = 1u << 2;
constexpr unsigned kAlt = 1u << 3;

TEST(XKeys, KeysArriveAsVirtualKeysWithTheirTypedText) {
  struct Case {
    const char* name;
    // `base` is the symbol of the key without modifiers and settles `vk`; `typed` is the symbol
    // after layout and modifiers and settles `text`. For Shift+T these are XK_t and XK_T, giving
    // 'T' and "T".
    unsigned long base, typed;
    unsigned state;
    // Letters give the upper-case code whether or not Shift is down. Keys known only by their
    // text, such as the brackets, give 0.
    int vk;
    const char* text;
    bool shift, ctrl;
  };
  const Case cases[] = {
      {"b", XK_b, XK_b, 0, 'B', "b", false, false},
      {"Shift+T", XK_t, XK_T, kShift, 'T', "T", true, false},
      {"Ctrl+Z types no control character", XK_z, XK_z, kCtrl, 'Z', "z", false, true},
      {"Ctrl+Shift+Z", XK_z, XK_Z, kCtrl | kShift, 'Z', "Z", true, true},
      // A Russian layout: the key is still B by its base symbol, the text is Cyrillic.
      {"B on a Russian layout", XK_b, XK_Cyrillic_i, 0, 'B', "\xD0\xB8", false, false},
      {"digit", XK_7, XK_7, 0, '7', "7", false, false},
      {"[ types its bracket", XK_bracketleft, XK_bracketleft, 0, 0, "[", false, false},
      {"Shift+[ types a brace", XK_bracketleft, XK_braceleft, kShift, 0, "{", true, false},
      {"Escape", XK_Escape, XK_Escape, 0, 27, "", false, false},
      {"Return", XK_Return, XK_Return, 0, 13, "", false, false},
      {"keypad Enter", XK_KP_Enter, XK_KP_Enter, 0, 13, "", false, false},
      {"Tab", XK_Tab, XK_Tab, 0, 9, "", false, false},
      {"BackSpace", XK_BackSpace, XK_BackSpace, 0, 8, "", false, false},
      {"Delete", XK_Delete, XK_Delete, 0, 46, "", false, false},
      {"Up", XK_Up, XK_Up, 0, 38, "", false, false},
      {"Down", XK_Down, XK_Down, 0, 40, "", false, false},
      {"Page Up", XK_Prior, XK_Prior, 0, 33, "", false, false},
      {"Page Down", XK_Next, XK_Next, 0, 34, "", false, false},
      {"e acute", XK_e, XK_eacute, 0, 'E', "\xC3\xA9", false, false},
  };
  for (const Case& c : cases) {
    const iplug::IKeyPress k = TranslateXKey(c.base, c.typed, c.state);
    EXPECT_EQ(k.vk, c.vk) << c.name;
    EXPECT_STREQ(k.text, c.text) << c.name;
    EXPECT_EQ(k.shift, c.shift) << c.name;
    EXPECT_EQ(k.ctrl, c.ctrl) << c.name;
  }
  // `Case` has no alt field, so the Alt bit is checked on its own.
  EXPECT_TRUE(TranslateXKey(XK_a, XK_a, kAlt).alt);
}
#endif  // X11

// A delegate whose size snapping mirrors the plug-in's: whole scales of the base between 0.75
// and 2, by the smaller ratio.
class SnappingDelegate : public RecordingDelegate {
 public:
  // Both arguments are read as the wanted size and overwritten with the snapped one. The result is
  // true only if the wanted size needed no change.
  bool SnapEditorSize(int& width, int& height) override {
    // Taking the smaller ratio keeps the base shape inside the wanted size. 5000 x 1000 gives
    // ratios of about 3.36 and 1.47, so the height decides.
    double s = std::min(width / 1488.0, height / 680.0);
    s = std::clamp(s, 0.75, 2.0);
    const int w = static_cast<int>(std::lround(1488.0 * s));
    const int h = static_cast<int>(std::lround(680.0 * s));
    // The comparison has to come before the assignments below, since width and height are
    // references to the caller's values.
    const bool same = w == width && h == height;
    width = w;
    height = h;
    return same;
  }
};

TEST(PlugView, AnswersWithoutAWindow) {
  SnappingDelegate delegate;
  // The test owns one reference to the view, given back by the last release.
  Steinberg::IPlugView* view = iplug::igraphics::MakePlugView(delegate);
  EXPECT_EQ(view->isPlatformTypeSupported(kOwnType), Steinberg::kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported(kOtherType), Steinberg::kResultFalse);
  EXPECT_EQ(view->isPlatformTypeSupported(nullptr), Steinberg::kResultFalse);
  EXPECT_EQ(view->canResize(), Steinberg::kResultTrue);

  struct Case {
    int w, h, wantW, wantH;
  };
  // 744 x 340 is scale 0.5, raised to 0.75, hence 1116 x 510. 5000 x 1000 is scale 1000 / 680, and
  // 1488 times that is 2188.2, rounded to 2188.
  for (const Case c :
       {Case{1488, 680, 1488, 680}, Case{744, 340, 1116, 510}, Case{5000, 1000, 2188, 1000}}) {
    // The origin is away from zero so that a rectangle rebuilt from its size alone, starting at 0,
    // would be noticed.
    Steinberg::ViewRect r{10, 20, 10 + c.w, 20 + c.h};
    // The view accepts the rectangle even when it had to correct it, although the delegate's
    // SnapEditorSize returns false in that case.
    EXPECT_EQ(view->checkSizeConstraint(&r), Steinberg::kResultTrue);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.getWidth(), c.wantW);
    EXPECT_EQ(r.getHeight(), c.wantH);
  }
  // Odd calls get a plain answer, never a crash.
  EXPECT_NE(view->checkSizeConstraint(nullptr), Steinberg::kResultTrue);
  EXPECT_NE(view->getSize(nullptr), Steinberg::kResultTrue);
  EXPECT_EQ(view->removed(), Steinberg::kResultFalse);
  EXPECT_EQ(view->attached(nullptr, kOwnType), Steinberg::kResultFalse);
  // The parent is not a real window, so the type must be refused before the pointer is put to use.
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(1), kOtherType), Steinberg::kResultFalse);
  EXPECT_EQ(view->onKeyDown('b', 0, 0), Steinberg::kResultFalse);
  Steinberg::ViewRect size;
  EXPECT_EQ(view->getSize(&size), Steinberg::kResultTrue);
  EXPECT_GT(size.getWidth(), 0);
  // No editor was opened by any of this.
  EXPECT_EQ(delegate.GetUI(), nullptr);
  EXPECT_TRUE(delegate.log.empty());

  Steinberg::IPlugViewContentScaleSupport* scale = nullptr;
  // A successful query adds a reference, which `scale->release()` gives back; without that the
  // final count could not be 0.
  ASSERT_EQ(view->queryInterface(Steinberg::IPlugViewContentScaleSupport::iid.bytes,
                                 reinterpret_cast<void**>(&scale)),
            Steinberg::kResultOk);
  EXPECT_EQ(scale->setContentScaleFactor(2.f), Steinberg::kResultTrue);
  EXPECT_EQ(scale->setContentScaleFactor(0.f), Steinberg::kResultFalse);
  scale->release();
  EXPECT_EQ(view->release(), 0u);
}

}  // namespace
}  // namespace ostrel::test
