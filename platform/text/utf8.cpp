// UTF-8 decoding in its two leniencies, and encoding.
#include "platform/text/utf8.h"

namespace iplug {
namespace {

// Turns UTF-8 into code points and back. DecodeUtf8 picks the strict or the lenient decoder by the
// caller's error mode; both move `pos` forward by at least one byte, so a loop over the text
// always ends. Neither checks `pos` on entry, so the caller must keep it inside the text.
char32_t DecodeStrict(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // C0 and C1 could only start overlong forms, and F5 upward would pass U+10FFFF, so these leads
  // are refused at once.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  if (text.size() - pos < length) {
    ++pos;
    return kReplacementChar;
  }
  for (size_t i = 1; i < length; ++i) {
    const unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) {
      // Skips the lead alone, so the byte that broke the sequence is decoded next: E2 41 gives
      // U+FFFD, then 'A'.
      ++pos;
      return kReplacementChar;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // Catches what the lead cannot show: E0 80 80 decodes to 0, below the 0x800 minimum for three
  // bytes.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacementChar;
  }
  pos += length;
  return cp;
}

char32_t DecodeLenient(std::string_view text, size_t& pos) {
  const unsigned char lead = static_cast<unsigned char>(text[pos++]);
  const size_t extra = Utf8SequenceLength(lead) - 1;
  // The lead's payload bits: 5, 4 or 3 below its length marker.
  constexpr unsigned char kPayload[] = {0xFF, 0x1F, 0x0F, 0x07};
  // `extra` is 0 to 3, which keeps the index inside the table.
  char32_t cp = lead & kPayload[extra];
  for (size_t i = 0; i < extra && pos < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if ((c & 0xC0) != 0x80) break;
    cp = (cp << 6) | (c & 0x3F);
    ++pos;
  }
  return cp;
}

}  // namespace

size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

char32_t DecodeUtf8(std::string_view text, size_t& pos, Utf8Errors errors) {
  return errors == Utf8Errors::Replace ? DecodeStrict(text, pos) : DecodeLenient(text, pos);
}

int EncodeUtf8(char32_t cp, char (&out)[4]) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace iplug
