// Windows keyboard input as editor keys. Plain functions of the message values, so they are the
// same on every build and testable without a window.
#pragma once

#include <cstdint>

#include "platform/graphics/icontrol.h"

namespace iplug::igraphics {

// The editor key for a Windows virtual key with these modifiers and the character it typed
// (0 when it typed none). Letters, digits and the named keys keep their code; other keys (the
// punctuation keys among them) carry only their text, as on X11.
IKeyPress TranslateWinKey(unsigned virtualKey, char32_t typed, bool shift, bool ctrl, bool alt);

// True for a virtual key whose press types no character (arrows, Esc, Delete, function keys...):
// its key-down goes to the editor at once instead of waiting for WM_CHAR.
bool WinKeyTypesNothing(unsigned virtualKey);

// Joins the UTF-16 code units of WM_CHAR into code points. A high surrogate is held until its
// low half comes; a lone half is dropped.
class Utf16Joiner {
 public:
  // The code point completed by `unit`, or 0 while waiting for the second half.
  char32_t Push(char16_t unit);

 private:
  char16_t high_ = 0;
};

}  // namespace iplug::igraphics
