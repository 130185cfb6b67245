// The one binary form of a sound: the 55 parameter values and the preset name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/plug/byte_chunk.h"
#include "platform/plug/iparam.h"

namespace ostrel {

// "Ostl" as a little-endian 32-bit integer: the bytes 6C 74 73 4F.
constexpr int32_t kStateChunkMagic = 0x4F73746C;
// A reader takes up to this many values and ignores those past the last parameter.
constexpr int32_t kStateChunkMaxValues = 512;
// A longer preset name in a chunk is ignored.
constexpr int64_t kPresetNameMaxBytes = 255;

// Appends magic, count 55, the ParamCount values at params, the name's byte length and its
// bytes. [ui-thread]
bool WriteStateChunk(iplug::IByteChunk& chunk, const iplug::IParam* params,
                     const std::string& presetName);

// Reads a chunk at position p into the ParamCount parameters at params and presetName, and
// returns the position after what it consumed (where the host state's bypass flag follows).
// Damaged chunks change nothing (no magic, count outside 0..512) or stop where the values run
// out; non-finite values are skipped and others clamped to their parameter. A negative name
// length counts as 0. `valuesRead`, when given, is set to true when every value was read (the
// caller then sends the parameter-changed notifications with source "Preset"). [ui-thread]
int64_t ParseStateChunk(const iplug::IByteChunk& chunk, int64_t p, iplug::IParam* params,
                        std::string& presetName, bool* valuesRead = nullptr);

}  // namespace ostrel
