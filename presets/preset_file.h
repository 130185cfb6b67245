// One preset file: a state chunk, then optional tagged trailers with a description and a
// category. Little-endian throughout.
#pragma once

#include <cstdint>
#include <string>

#include "platform/plug/byte_chunk.h"

namespace ostrel {

// Trailer tags: 8 ASCII bytes without terminator, then a 16-bit length and the text.
inline constexpr char kDescriptionTag[] = "CLGDESC1";
inline constexpr char kCategoryTag[] = "CLGTYPE1";
constexpr int kTrailerHeaderBytes = 10;
// A trailer's text holds 1..512 bytes.
constexpr int kTrailerMaxTextBytes = 512;
// Readers search the trailers in this many bytes at the end of the file.
constexpr int kTrailerSearchBytes = 600;
// A larger file is not loaded: no preset body comes anywhere near it.
constexpr int64_t kPresetFileMaxBytes = 64 * 1024;

// The text of the trailer with `tag` (8 bytes) in the last `size` bytes of a file held at
// `tail`: only the occurrence nearest the end counts; a length outside 1..512, or one running
// past the end, gives the empty text.
std::string FindPresetTag(const uint8_t* tail, int64_t size, const char* tag);

// Both trailers of the preset file at path from one read of its tail; empty texts for what is
// missing, damaged or not readable (also for anything that is not a regular file). [ui-thread]
void ReadPresetTrailers(const char* path, std::string& description, std::string& category);

// The value of the trailer with this tag, or the empty text. [ui-thread]
std::string ReadPresetTag(const char* path, const char* tag);

// Writes a preset file: the chunk, then the description's and the category's trailers (an
// empty text gets none). The old file is replaced only once the new one is whole on disk. False,
// with nothing written, when a text is over 512 bytes or the trailers would not lie within the
// file's last 600 bytes; false when the folder is missing or the file cannot be written.
// [ui-thread]
bool WritePresetFile(const char* path, const iplug::IByteChunk& chunk,
                     const std::string& description, const std::string& category);

// The whole of the preset file at path into body; false (body empty) when it is not a
// readable regular file or is over 64 KiB. Never blocks on a FIFO. [ui-thread]
bool ReadPresetFile(const char* path, iplug::IByteChunk& body);

}  // namespace ostrel
