// UTF-8 decoding for text drawing: strict, with U+FFFD for every byte that is not valid.
#pragma once

#include <cstddef>
#include <string_view>

namespace iplug::igraphics {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. An invalid, overlong, surrogate
// or cut-short sequence yields U+FFFD and advances by one byte, so decoding always goes on.
// `pos` must be below text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace iplug::igraphics
