// The editor's whole-sound messages: preset loading and saving, the preset name, INIT, and the
// hand-offs to the undo history and the A/B slots. [ui-thread] throughout: every message is
// answered inside the sending call.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/state_chunk.h"
#include "presets/factory_presets.h"
#include "presets/preset_file.h"
#include "presets/user_presets.h"

namespace ostrel {

namespace {

constexpr std::string_view kFactoryPrefix = "factory://";

// A text payload: data present and a zero byte within the first `size` bytes.
bool IsTextPayload(int size, const void* data) {
  return data != nullptr && size >= 1 && std::memchr(data, 0, static_cast<size_t>(size)) != nullptr;
}

// The three texts of a save, each read only inside the payload; one that is missing, or not
// terminated before the payload ends, is empty.
struct SaveRequest {
  std::string path;
  std::string description;
  std::string category;
};

SaveRequest ParseSaveRequest(int size, const char* data) {
  SaveRequest request;
  std::string* texts[] = {&request.path, &request.description, &request.category};
  size_t at = 0;
  const size_t end = static_cast<size_t>(size);
  for (std::string* text : texts) {
    if (at >= end) break;
    const void* zero = std::memchr(data + at, 0, end - at);
    if (zero == nullptr) break;
    const size_t length = static_cast<size_t>(static_cast<const char*>(zero) - (data + at));
    text->assign(data + at, length);
    at += length + 1;
  }
  return request;
}

// The bank index after "factory://": its leading digits with an optional sign, no digits 0;
// -1 for a number too large to read, which no bank index is.
long long FactoryIndex(const char* digits) {
  // strtoll would skip leading white space; the number must start right after the prefix.
  if (std::isspace(static_cast<unsigned char>(digits[0]))) return 0;
  errno = 0;
  const long long index = std::strtoll(digits, nullptr, 10);
  return errno == ERANGE ? -1 : index;
}

// True when a value the chunk gives a parameter is NaN or infinite: such a file is damaged, and
// loading half of it would leave a sound nobody saved.
bool HoldsNonFiniteValue(const iplug::IByteChunk& body) {
  int32_t count = 0;
  if (!body.Get(4, count)) return false;
  for (int32_t i = 0; i < std::min(count, int32_t{ParamCount}); ++i) {
    double value = 0.0;
    if (body.Get(8 + 8 * int64_t{i}, value) && !std::isfinite(value)) return true;
  }
  return false;
}

}  // namespace

bool Ostrel::ApplyFactoryPreset(int index) {
  int count = 0;
  const FactoryPreset* bank = FactoryPresets(count);
  if (index < 0 || index >= count) return false;
  PushUndoSnapshot();
  for (int i = 0; i < SoundParamCount; ++i) SetParamAndNotify(*this, i, ParamDefault(i));
  for (const FactoryPresetValue& pair : bank[index].values)
    if (pair.param >= 0 && pair.param < SoundParamCount)
      SetParamAndNotify(*this, pair.param, pair.value);
  LastEditedParam = -1;
  return true;
}

void Ostrel::InitPatch() {
  PushUndoSnapshot();
  for (int i = 0; i < SoundParamCount; ++i) SetParamAndNotify(*this, i, ParamDefault(i));
  LastEditedParam = -1;
  PresetName.clear();
}

namespace {

// Loads a preset file into the sound: the chunk is read into scratch parameters, so a damaged
// file changes nothing and "Power Off" and the unit settings are never touched. 1 when a
// complete set of finite values was read, else 0 with no undo step.
int32_t LoadPresetFile(Ostrel& plug, const char* path) {
  iplug::IByteChunk body;
  if (!ReadPresetFile(path, body)) return 0;
  int32_t magic = 0;
  if (body.Size() <= 8 || !body.Get(0, magic) || magic != kStateChunkMagic) return 0;
  if (HoldsNonFiniteValue(body)) return 0;

  std::array<iplug::IParam, ParamCount> scratch;
  DeclareParameters(scratch);
  for (int i = 0; i < ParamCount; ++i) scratch[i].StoreRawValue(plug.GetParam(i)->Value());
  std::string name = plug.PresetName;
  bool valuesRead = false;
  ParseStateChunk(body, 0, scratch.data(), name, &valuesRead);
  if (!valuesRead) return 0;

  plug.PushUndoSnapshot();
  for (int i = 0; i < SoundParamCount; ++i) plug.GetParam(i)->StoreRawValue(scratch[i].Value());
  plug.PresetName = name;
  for (int i = 0; i < ParamCount; ++i) plug.OnParamChange(i, iplug::EParamSource::Preset, -1);
  plug.LastEditedParam = -1;
  plug.PushAllParamsToControls();
  plug.DirtyAllParamsFromEditor();
  return 1;
}

int32_t LoadPreset(Ostrel& plug, const char* text) {
  if (std::strncmp(text, kFactoryPrefix.data(), kFactoryPrefix.size()) == 0) {
    const long long index = FactoryIndex(text + kFactoryPrefix.size());
    if (index < 0 || index >= kFactoryPresetCount) return 0;
    return plug.ApplyFactoryPreset(static_cast<int>(index)) ? 1 : 0;
  }
  return LoadPresetFile(plug, text);
}

// Saves the current sound. Only paths inside the "User" folder are written.
int32_t SavePreset(Ostrel& plug, const SaveRequest& request) {
  if (!IsUserPresetSavePath(request.path)) return 0;
  iplug::IByteChunk chunk;
  WriteStateChunk(chunk, plug.Params().data(), plug.PresetName);
  return WritePresetFile(request.path.c_str(), chunk, request.description, request.category) ? 1
                                                                                             : 0;
}

void AnswerPresetResult(Ostrel& plug, int ctrlTag, int32_t result) {
  if (ctrlTag < 0) return;  // an untagged sender gets no answer
  plug.SendControlMessage(ctrlTag, MsgPresetResult, sizeof result, &result);
}

}  // namespace

bool Ostrel::HandleEditorMessage(int msgTag, int ctrlTag, int dataSize, const void* data) {
  const char* text = static_cast<const char*>(data);
  switch (msgTag) {
    case MsgLoadPreset:
      if (!IsTextPayload(dataSize, data) || dataSize <= 1) return false;
      AnswerPresetResult(*this, ctrlTag, LoadPreset(*this, text));
      return true;
    case MsgSavePreset:
      if (!IsTextPayload(dataSize, data) || dataSize <= 1) return false;
      AnswerPresetResult(*this, ctrlTag, SavePreset(*this, ParseSaveRequest(dataSize, text)));
      return true;
    case MsgPresetName:
      if (!IsTextPayload(dataSize, data)) return false;
      PresetName = text;
      return true;
    case MsgSelectSlot: {
      if (data == nullptr || dataSize < 4) return false;
      int32_t value = 0;
      std::memcpy(&value, data, sizeof value);
      SelectSlot(value);
      return true;
    }
    case MsgUndo:
      Undo();
      return true;
    case MsgRedo:
      Redo();
      return true;
    case MsgInitPatch:
      InitPatch();
      return true;
    case MsgGenerate:
      return RequestGeneration(dataSize, data);
    default:
      return false;
  }
}

}  // namespace ostrel
