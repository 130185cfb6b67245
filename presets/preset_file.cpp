// Reading and writing preset files and their trailers.
#include "presets/preset_file.h"

#include <algorithm>
#include <cstdio>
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

// The size of an open file, read by seeking to its end; -1 when the seek fails.
int64_t FileSize(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  return static_cast<int64_t>(ftello(file));
}

bool ReadAt(std::FILE* file, int64_t offset, void* data, int64_t size) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
         std::fread(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
}

// Reads the last min(size, 600) bytes of the file into tail; 0 when the file is not a readable
// regular file or the read comes short. One read serves both trailers.
int64_t ReadTail(const char* path, uint8_t (&tail)[kTrailerSearchBytes]) {
  return std::max<int64_t>(iplug::ReadFileTailUtf8(path, tail, kTrailerSearchBytes), 0);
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
  std::FILE* file = iplug::OpenUtf8PathFile(path, "rb");
  if (file == nullptr) return false;
  const int64_t size = FileSize(file);
  bool read = size >= 0 && size <= kPresetFileMaxBytes;
  if (read) {
    body.Resize(size);
    read = ReadAt(file, 0, body.Data(), size);
  }
  std::fclose(file);
  if (!read) body.Clear();
  return read;
}

}  // namespace ostrel
