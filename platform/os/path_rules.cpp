// The longest path a document may have: the same rule on every system.
#include <cstddef>

#include "platform/os/files.h"

namespace iplug {
namespace {

// Longest path, in UTF-16 code units, that the documents' opening takes: the same paths open
// everywhere as where the path is converted into a fixed wide buffer.
constexpr size_t kMaxPathUnits = 1023;

// UTF-16 code units of a UTF-8 text: one per sequence, two for one of four bytes. A stray
// continuation byte belongs to the sequence before it.
size_t Utf16Units(const char* text) {
  size_t units = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if ((*p & 0xC0) == 0x80) continue;
    units += *p >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

bool FitsFilePath(const char* path) {
  return path != nullptr && Utf16Units(path) <= kMaxPathUnits;
}

}  // namespace iplug
