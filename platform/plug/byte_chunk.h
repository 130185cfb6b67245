// A growable byte buffer: the host state, preset file bodies.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace iplug {

// Little-endian values appended at the end and read at a given position. [ui-thread]
class IByteChunk {
 public:
  void Clear() { bytes_.clear(); }
  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
  const uint8_t* Data() const { return bytes_.data(); }
  uint8_t* Data() { return bytes_.data(); }
  void Resize(int64_t size) { bytes_.resize(static_cast<size_t>(size < 0 ? 0 : size)); }

  void PutBytes(const void* data, int64_t size) {
    if (size <= 0) return;
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  template <typename T>
  void Put(const T& value) {
    PutBytes(&value, sizeof value);
  }
  void PutString(std::string_view text) {
    Put(static_cast<int32_t>(text.size()));
    PutBytes(text.data(), static_cast<int64_t>(text.size()));
  }

  // True when `size` bytes lie inside the chunk at `pos`.
  bool Holds(int64_t pos, int64_t size) const {
    return pos >= 0 && size >= 0 && pos <= Size() && size <= Size() - pos;
  }
  // Reads a value at pos; false (value untouched) when it does not lie inside the chunk.
  template <typename T>
  bool Get(int64_t pos, T& value) const {
    if (!Holds(pos, sizeof value)) return false;
    std::memcpy(&value, bytes_.data() + pos, sizeof value);
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace iplug
