// Reading and writing preset files and their trailers.
#include "presets/preset_file.h"

#include <algorithm>
#include <cstring>

#include "platform/os/files.h"

namespace ostrel {

namespace {

void PutTrailer(iplug::IByteChunk& file, const char* tag, const std::string& text) {
  if (text.empty()) return;  // a length of 0 is not a valid trailer
  file.PutBytes(tag, 8);
  file.Put(static_cast<uint16_t>(text.size()));
  file.PutBytes(text.data(), static_cast<int64_t>(text.size()));
}

int64_t TrailerBytes(const std::string& text) {
  return text.empty() ? 0 : kTrailerHeaderBytes + static_cast<int64_t>(text.size());
}

// Reads the last min(size, 600) bytes of the file into tail; 0 when the file is not a readable
// regular file or the read comes short.
int64_t ReadTail(const char* path, uint8_t (&tail)[kTrailerSearchBytes]) {
  iplug::RegularFileReader file;
  if (!file.Open(path)) return 0;
  const int64_t n = std::min<int64_t>(file.SizeBytes(), kTrailerSearchBytes);
  return file.ReadAt(file.SizeBytes() - n, tail, n) ? n : 0;
}

}  // namespace

std::string FindPresetTag(const uint8_t* tail, int64_t size, const char* tag) {
  if (size <= kTrailerHeaderBytes) return {};
  for (int64_t i = size - kTrailerHeaderBytes; i >= 0; --i) {
    if (std::memcmp(tail + i, tag, 8) != 0) continue;
    const int64_t length = tail[i + 8] + 256 * int64_t{tail[i + 9]};
    // Only the occurrence nearest the end is considered.
    if (length < 1 || length > kTrailerMaxTextBytes || i + kTrailerHeaderBytes + length > size)
      return {};
    return std::string(reinterpret_cast<const char*>(tail + i + kTrailerHeaderBytes),
                       static_cast<size_t>(length));
  }
  return {};
}

void ReadPresetTrailers(const char* path, std::string& description, std::string& category) {
  uint8_t tail[kTrailerSearchBytes];
  const int64_t n = ReadTail(path, tail);
  description = FindPresetTag(tail, n, kDescriptionTag);
  category = FindPresetTag(tail, n, kCategoryTag);
}

std::string ReadPresetTag(const char* path, const char* tag) {
  if (tag == nullptr || std::strlen(tag) != 8) return {};
  uint8_t tail[kTrailerSearchBytes];
  return FindPresetTag(tail, ReadTail(path, tail), tag);
}

bool WritePresetFile(const char* path, const iplug::IByteChunk& chunk,
                     const std::string& description, const std::string& category) {
  if (description.size() > kTrailerMaxTextBytes || category.size() > kTrailerMaxTextBytes)
    return false;
  // Readers find the trailers only in the last 600 bytes.
  if (TrailerBytes(description) + TrailerBytes(category) > kTrailerSearchBytes) return false;
  iplug::IByteChunk file;
  file.PutBytes(chunk.Data(), chunk.Size());
  PutTrailer(file, kDescriptionTag, description);
  PutTrailer(file, kCategoryTag, category);
  return iplug::ReplaceFileUtf8(path, file.Data(), file.Size());
}

bool ReadPresetFile(const char* path, iplug::IByteChunk& body) {
  body.Clear();
  iplug::RegularFileReader file;
  if (!file.Open(path) || file.SizeBytes() > kPresetFileMaxBytes) return false;
  body.Resize(file.SizeBytes());
  if (!file.ReadAt(0, body.Data(), body.Size())) {
    body.Clear();
    return false;
  }
  return true;
}

}  // namespace ostrel
