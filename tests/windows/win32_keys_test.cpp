// Windows key messages as editor keys: the same key records the X11 window makes for the same
// keys, so every shortcut and text field sees one key whatever the platform.
#include "platform/graphics/win32_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/case_name.h"

#ifndef _WIN32
#include <X11/X.h>
#include <X11/keysym.h>

#include "platform/graphics/x11_window.h"
#define XKEY(name) XK_##name
#else
#define XKEY(name) 0ul
#endif

namespace iplug::igraphics {
namespace {

struct KeyCase {
  const char* what;
  unsigned winVk;
  char32_t typed;
  bool shift, ctrl, alt;
  int vk;                       // the editor's key code
  const char* text;             // UTF-8
  unsigned long xBase, xTyped;  // the same key on X11: base and typed keysyms
};

// Windows virtual keys of the keys below (winuser.h).
constexpr unsigned kOem4 = 0xDB, kOem6 = 0xDD, kF5 = 0x74, kLeft = 0x25, kDelete = 0x2E,
                   kBack = 0x08, kReturn = 0x0D, kEscape = 0x1B, kTab = 0x09;

const KeyCase kKeys[] = {
    {"B on a Latin layout", 'B', U'b', false, false, false, 'B', "b", XKEY(b), XKEY(b)},
    {"B on a Russian layout types i", 'B', U'\u0438', false, false, false, 'B', "\u0438", XKEY(b),
     XKEY(Cyrillic_i)},
    {"shifted T", 'T', U'T', true, false, false, 'T', "T", XKEY(t), XKEY(T)},
    {"Ctrl Z types a control code", 'Z', 0x1A, false, true, false, 'Z', "", XKEY(z), XKEY(z)},
    {"Ctrl Shift Z", 'Z', 0, true, true, false, 'Z', "", XKEY(z), XKEY(Z)},
    {"left bracket", kOem4, U'[', false, false, false, 0, "[", XKEY(bracketleft),
     XKEY(bracketleft)},
    {"right bracket", kOem6, U']', false, false, false, 0, "]", XKEY(bracketright),
     XKEY(bracketright)},
    {"left arrow", kLeft, 0, false, false, false, kVK_LEFT, "", XKEY(Left), XKEY(Left)},
    {"delete", kDelete, 0, false, false, false, kVK_DELETE, "", XKEY(Delete), XKEY(Delete)},
    {"backspace types a control code", kBack, 0x08, false, false, false, kVK_BACK, "",
     XKEY(BackSpace), XKEY(BackSpace)},
    {"return", kReturn, 0x0D, false, false, false, kVK_RETURN, "", XKEY(Return), XKEY(Return)},
    {"escape", kEscape, 0x1B, false, false, false, kVK_ESCAPE, "", XKEY(Escape), XKEY(Escape)},
    {"tab", kTab, 0x09, false, false, false, kVK_TAB, "", XKEY(Tab), XKEY(Tab)},
    {"F5 is no editor key", kF5, 0, false, false, false, 0, "", XKEY(F5), XKEY(F5)},
    {"digit 7", '7', U'7', false, false, false, '7', "7", XKEY(7), XKEY(7)},
};

class WinKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WinKeys, GiveTheEditorsKey) {
  const KeyCase& c = GetParam();
  const IKeyPress k = TranslateWinKey(c.winVk, c.typed, c.shift, c.ctrl, c.alt);
  EXPECT_EQ(k.vk, c.vk);
  EXPECT_STREQ(k.text, c.text);
  EXPECT_EQ(k.shift, c.shift);
  EXPECT_EQ(k.ctrl, c.ctrl);
  EXPECT_EQ(k.alt, c.alt);
}

#ifndef _WIN32
TEST_P(WinKeys, MatchWhatX11Gives) {
  const KeyCase& c = GetParam();
  const unsigned state =
      (c.shift ? ShiftMask : 0u) | (c.ctrl ? ControlMask : 0u) | (c.alt ? Mod1Mask : 0u);
  const IKeyPress x = TranslateXKey(c.xBase, c.xTyped, state);
  const IKeyPress w = TranslateWinKey(c.winVk, c.typed, c.shift, c.ctrl, c.alt);
  EXPECT_EQ(w.vk, x.vk);
  // X11 gives the typed symbol's text with Ctrl too (Ctrl+Z types "z"); Windows types a control
  // code there. Shortcuts read the key code, so only keys without Ctrl must agree on text.
  if (!c.ctrl) {
    EXPECT_STREQ(w.text, x.text);
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(Table, WinKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return ostrel::test::CaseName(info.param.what); });

TEST(WinKeys, KeysThatTypeNothingGoAtTheirKeyDown) {
  for (unsigned vk : {kLeft, kDelete, kEscape, kF5, 0x10u, 0xA1u, 0x5Bu})
    EXPECT_TRUE(WinKeyTypesNothing(vk)) << vk;
  for (unsigned vk : {unsigned{'A'}, unsigned{'7'}, kOem4, kBack, kReturn, kTab, 0x20u})
    EXPECT_FALSE(WinKeyTypesNothing(vk)) << vk;
}

TEST(Utf16Joiner, JoinsSurrogatePairsAndDropsLoneHalves) {
  Utf16Joiner j;
  EXPECT_EQ(j.Push(u'\u0416'), U'\u0416');  // Cyrillic Zhe, one unit
  EXPECT_EQ(j.Push(0xD83D), 0u);            // waiting for the low half
  EXPECT_EQ(j.Push(0xDE00), U'\U0001F600');
  EXPECT_EQ(j.Push(0xDE00), 0u);  // a low half alone
  EXPECT_EQ(j.Push(0xD83D), 0u);
  EXPECT_EQ(j.Push(u'a'), U'a');  // the high half before it is dropped
  EXPECT_EQ(j.Push(0xDE00), 0u);
}

TEST(WinKeys, CharacterBeyondTheBmpIsFourBytesOfText) {
  const IKeyPress k = TranslateWinKey(0, U'\U0001F600', false, false, false);
  EXPECT_EQ(k.vk, 0);
  EXPECT_EQ(std::string(k.text), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace iplug::igraphics
