// Writing and reading the state chunk; every damaged form is answered without a crash.
#include "core/state_chunk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/params.h"

namespace ostrel {

bool WriteStateChunk(iplug::IByteChunk& chunk, const iplug::IParam* params,
                     const std::string& presetName) {
  chunk.Put(kStateChunkMagic);
  chunk.Put(static_cast<int32_t>(ParamCount));
  for (int i = 0; i < ParamCount; ++i) chunk.Put(params[i].Value());
  chunk.PutString(presetName);
  return true;
}

int64_t ParseStateChunk(const iplug::IByteChunk& chunk, int64_t p, iplug::IParam* params,
                        std::string& presetName, bool* valuesRead) {
  if (valuesRead) *valuesRead = false;
  const int64_t size = chunk.Size();
  int32_t magic = 0;
  if (!chunk.Get(p, magic) || magic != kStateChunkMagic) return size;
  int32_t count = 0;
  if (!chunk.Get(p + 4, count)) return size;
  if (count == 0) return p + 8;
  if (count < 0 || count > kStateChunkMaxValues) return size;

  for (int32_t i = 0; i < count; ++i) {
    double value = 0.0;
    if (!chunk.Get(p + 8 + 8 * int64_t{i}, value)) return size;  // truncated: keep what was set
    if (i < ParamCount && std::isfinite(value)) {
      iplug::IParam& param = params[i];
      param.SetParamValue(std::clamp(value, param.Min(), param.Max()));
    }
  }
  if (valuesRead) *valuesRead = true;

  const int64_t q = p + 8 + 8 * int64_t{count};
  int32_t length = 0;
  if (!chunk.Get(q, length)) return q;
  // A negative length would point the result back into the chunk, where the bypass flag
  // would then be read from the wrong bytes: it counts as an empty name.
  const int64_t nameBytes = std::max<int64_t>(length, 0);
  const int64_t end = q + 4 + nameBytes;
  if (chunk.Holds(q + 4, nameBytes)) {
    const char* text = reinterpret_cast<const char*>(chunk.Data() + q + 4);
    const size_t textBytes = strnlen(text, static_cast<size_t>(nameBytes));
    if (static_cast<int64_t>(textBytes) <= kPresetNameMaxBytes) presetName.assign(text, textBytes);
  } else {
    presetName.clear();
  }
  return end;
}

}  // namespace ostrel
