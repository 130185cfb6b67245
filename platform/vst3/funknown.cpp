// Text conversions for the interface's fixed-size fields.
#include "platform/vst3/funknown.h"

namespace Steinberg {

void Utf8ToUtf16Field(const char* text, char16* out, int capacity) {
  if (out == nullptr || capacity <= 0) return;
  int n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
  while (*p != 0 && n < capacity - 1) {
    uint32 cp = *p++;
    int extra = 0;
    if (cp >= 0xF0) {
      cp &= 0x07;
      extra = 3;
    } else if (cp >= 0xE0) {
      cp &= 0x0F;
      extra = 2;
    } else if (cp >= 0xC0) {
      cp &= 0x1F;
      extra = 1;
    }
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) cp = (cp << 6) | (*p++ & 0x3F);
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

void Utf16ToUtf8(const char16* text, char* out, int capacity) {
  if (out == nullptr || capacity <= 0) return;
  int n = 0;
  auto put = [&](uint32 cp) {
    char buf[4];
    int len = 0;
    if (cp < 0x80) {
      buf[len++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
      buf[len++] = static_cast<char>(0xC0 | (cp >> 6));
      buf[len++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      buf[len++] = static_cast<char>(0xE0 | (cp >> 12));
      buf[len++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf[len++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      buf[len++] = static_cast<char>(0xF0 | (cp >> 18));
      buf[len++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      buf[len++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf[len++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    if (n + len > capacity - 1) return false;
    for (int i = 0; i < len; ++i) out[n++] = buf[i];
    return true;
  };
  if (text != nullptr) {
    for (const char16* p = text; *p != 0; ++p) {
      uint32 cp = *p;
      if (cp >= 0xD800 && cp < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32>(p[1]) - 0xDC00);
        ++p;
      }
      if (!put(cp)) break;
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
