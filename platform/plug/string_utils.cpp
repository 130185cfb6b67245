// Text and buffer helpers.
#include "platform/plug/string_utils.h"

#include <cstdarg>
#include <cstdio>
#include <new>

namespace iplug {

// Wraps C formatting and container growth so that running out of memory comes back as a return
// value.
int FormatStringCapped(char* out, int capacity, const char* format, ...) {
  if (out == nullptr || capacity <= 0) return 0;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(out, static_cast<size_t>(capacity), format, args);
  va_end(args);
  if (n < 0) {
    out[0] = 0;
    return 0;
  }
  // vsnprintf returns the length the whole text needed: 10 characters into a capacity of 8 report
  // 7.
  return n < capacity ? n : capacity - 1;
}

bool SetStringText(std::string& target, const char* text) {
  try {
    target.assign(text != nullptr ? text : "");
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ResizeHeapBuffer(std::vector<uint8_t>& buffer, int64_t size) {
  // The sign is tested first because the cast would turn -1 into a huge size.
  if (size < 0 || static_cast<uint64_t>(size) > buffer.max_size()) return false;
  try {
    buffer.resize(static_cast<size_t>(size));
    return true;
  } catch (...) {  // bad_alloc or length_error
    return false;
  }
}

}  // namespace iplug
