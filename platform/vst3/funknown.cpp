// Text conversions for the interface's fixed-size fields.
#include "platform/vst3/funknown.h"

#include <string_view>

#include "platform/text/utf8.h"

namespace Steinberg {

void Utf8ToUtf16Field(const char* text, char16* out, int capacity) {
  if (out == nullptr || capacity <= 0) return;
  const std::string_view view(text != nullptr ? text : "");
  int n = 0;
  size_t pos = 0;
  while (pos < view.size() && n < capacity - 1) {
    // Lenient: our own texts and hosts' ASCII pass exact; no byte is ever dropped or replaced.
    uint32 cp = iplug::DecodeUtf8(view, pos, iplug::Utf8Errors::Lenient);
    if (cp >= 0x10000) {
      if (n + 2 > capacity - 1) break;
      cp -= 0x10000;
      out[n++] = static_cast<char16>(0xD800 + (cp >> 10));
      out[n++] = static_cast<char16>(0xDC00 + (cp & 0x3FF));
    } else {
      out[n++] = static_cast<char16>(cp);
    }
  }
  out[n] = 0;
}

void Utf16ToUtf8(const char16* text, int units, char* out, int capacity) {
  if (out == nullptr || capacity <= 0) return;
  int n = 0;
  if (text != nullptr) {
    // The text ends at its terminator or at its declared size, whichever comes first.
    for (int i = 0; i < units && text[i] != 0; ++i) {
      uint32 cp = text[i];
      if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units && text[i + 1] >= 0xDC00 &&
          text[i + 1] < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32>(text[i + 1]) - 0xDC00);
        ++i;
      }
      char bytes[4];
      const int len = iplug::EncodeUtf8(cp, bytes);
      if (n + len > capacity - 1) break;
      std::memcpy(out + n, bytes, static_cast<size_t>(len));
      n += len;
    }
  }
  out[n] = 0;
}

void CopyCharField(const char* text, char* out, int capacity) {
  if (out == nullptr || capacity <= 0) return;
  int n = 0;
  if (text != nullptr)
    while (text[n] != 0 && n < capacity - 1) {
      out[n] = text[n];
      ++n;
    }
  out[n] = 0;
}

}  // namespace Steinberg
