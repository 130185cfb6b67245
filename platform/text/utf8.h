// UTF-8: the one decoder and the one encoder. Every caller says how it takes bad bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace iplug {

inline constexpr char32_t kReplacementChar = 0xFFFD;

enum class Utf8Errors {
  // RFC 3629: an invalid, overlong, surrogate or cut-short sequence yields U+FFFD and advances by
  // one byte, so decoding always goes on.
  Replace,
  // The lead byte's bits and the continuation bytes that follow it, up to the length the lead
  // announces; any other byte stands for itself. Nothing is replaced: ASCII and valid UTF-8 come
  // out exact, anything else comes out as some code point.
  Lenient,
};

// Bytes of the sequence `lead` announces: 1 for ASCII and for a stray continuation byte, else 2
// to 4 by its high bits (whether or not it is valid).
size_t Utf8SequenceLength(unsigned char lead);

// Decodes the code point at `pos` and advances `pos` past it. `pos` must be below text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos, Utf8Errors errors);

// The UTF-8 bytes of `cp` (below 0x200000) into `out`; returns how many (1 to 4). No terminator.
int EncodeUtf8(char32_t cp, char (&out)[4]);

}  // namespace iplug
