// Small text and buffer helpers that never throw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iplug {

// printf into out[capacity], cut to fit and always terminated; returns the length written.
int FormatStringCapped(char* out, int capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Replaces `target` with `text` (null is the empty text). False when memory ran out.
bool SetStringText(std::string& target, const char* text);
// Resizes `buffer` to `size` bytes; false (buffer unchanged) when size is negative or memory ran
// out.
bool ResizeHeapBuffer(std::vector<uint8_t>& buffer, int64_t size);

}  // namespace iplug
