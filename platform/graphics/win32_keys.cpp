// Windows virtual keys and WM_CHAR units as editor keys.
#include "platform/graphics/win32_keys.h"

#include <cstring>

#include "platform/text/utf8.h"

namespace iplug::igraphics {
namespace {

// Windows virtual-key codes (winuser.h), spelled here so the translation builds everywhere.
constexpr unsigned kWinBack = 0x08, kWinTab = 0x09, kWinReturn = 0x0D, kWinEscape = 0x1B,
                   kWinSpace = 0x20, kWinPrior = 0x21, kWinNext = 0x22, kWinEnd = 0x23,
                   kWinHome = 0x24, kWinLeft = 0x25, kWinUp = 0x26, kWinRight = 0x27,
                   kWinDown = 0x28, kWinInsert = 0x2D, kWinDelete = 0x2E, kWinF1 = 0x70,
                   kWinF24 = 0x87, kWinShift = 0x10, kWinMenu = 0x12, kWinPause = 0x13,
                   kWinCapital = 0x14, kWinLWin = 0x5B, kWinApps = 0x5D, kWinNumLock = 0x90,
                   kWinScroll = 0x91, kWinLShift = 0xA0, kWinRMenu = 0xA5;

}  // namespace

// The code and the text are filled in independently: a key-down or key-up sent with `typed` 0
// carries no text, and a WM_CHAR with no pending key comes in with `vk` 0 and carries only text.
IKeyPress TranslateWinKey(unsigned vk, char32_t typed, bool shift, bool ctrl, bool alt) {
  IKeyPress key;
  key.shift = shift;
  key.ctrl = ctrl;
  key.alt = alt;
  // Windows numbers these keys by their uppercase ASCII codes, so a typed "a" has vk 'A' and text
  // "a"; case lives in the text alone.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    key.vk = static_cast<int>(vk);
  } else {
    switch (vk) {
      case kWinBack:
        key.vk = kVK_BACK;
        break;
      case kWinTab:
        key.vk = kVK_TAB;
        break;
      case kWinReturn:
        key.vk = kVK_RETURN;
        break;
      case kWinEscape:
        key.vk = kVK_ESCAPE;
        break;
      case kWinSpace:
        key.vk = kVK_SPACE;
        break;
      case kWinPrior:
        key.vk = kVK_PRIOR;
        break;
      case kWinNext:
        key.vk = kVK_NEXT;
        break;
      case kWinEnd:
        key.vk = kVK_END;
        break;
      case kWinHome:
        key.vk = kVK_HOME;
        break;
      case kWinLeft:
        key.vk = kVK_LEFT;
        break;
      case kWinUp:
        key.vk = kVK_UP;
        break;
      case kWinRight:
        key.vk = kVK_RIGHT;
        break;
      case kWinDown:
        key.vk = kVK_DOWN;
        break;
      case kWinDelete:
        key.vk = kVK_DELETE;
        break;
      default:
        // Insert and the function keys end here too, so they reach the editor with code 0 and no
        // text.
        key.vk = 0;
        break;
    }
  }
  // Control characters (Ctrl+Z types 0x1A) and unpaired surrogates are no text.
  if (typed >= 0x20 && typed != 0x7F && (typed < 0xD800 || typed > 0xDFFF) && typed <= 0x10FFFF) {
    char bytes[4];
    const int n = iplug::EncodeUtf8(typed, bytes);
    std::memcpy(key.text, bytes, static_cast<size_t>(n));
    // `n` is at most 4 given the range check above, so the text needs room for five bytes. U+20AC
    // takes three, with the terminator at text[3].
    key.text[n] = 0;
  }
  return key;
}

// A key that does type must not be listed: it would be sent at key-down and again, as text, by its
// WM_CHAR.
bool WinKeyTypesNothing(unsigned vk) {
  switch (vk) {
    // Escape does queue a WM_CHAR (0x1B), which the window drops because no key is pending and the
    // value is below 0x20.
    case kWinEscape:
    case kWinPrior:
    case kWinNext:
    case kWinEnd:
    case kWinHome:
    case kWinLeft:
    case kWinUp:
    case kWinRight:
    case kWinDown:
    case kWinInsert:
    case kWinDelete:
    case kWinPause:
    case kWinCapital:
    case kWinNumLock:
    case kWinScroll:
    case kWinApps:
      return true;
    default:
      break;
  }
  if (vk >= kWinF1 && vk <= kWinF24) return true;
  if (vk >= kWinShift && vk <= kWinMenu) return true;  // Shift, Control and Alt
  if (vk >= kWinLShift && vk <= kWinRMenu) return true;
  // The right Windows key, 0x5C, follows the left one.
  return vk == kWinLWin || vk == kWinLWin + 1;
}

char32_t Utf16Joiner::Push(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    // A second high surrogate in a row replaces the first.
    high_ = unit;
    return 0;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    const char16_t high = high_;
    high_ = 0;
    if (high == 0) return 0;
    // Each half carries ten bits: 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
  }
  // Forgetting the held half here keeps a later low surrogate from pairing across this character.
  high_ = 0;
  return unit;
}

}  // namespace iplug::igraphics
