// Ostrel: construction, destruction, the processor hooks, state and the editor-size hooks. The
// editor's own hooks are installed by the module (module/plugin_entry.cpp).
#include "core/ostrel.h"

#include <algorithm>
#include <cmath>

#include "core/audio_driver.h"
#include "core/editor_requests.h"
#include "core/midi_mapping.h"
#include "core/plugin_config.h"
#include "core/settings.h"
#include "core/state_chunk.h"

namespace ostrel {

Ostrel::Ostrel() : iplug::IPlugVST3(OstrelConfig()) {
  // A saved quality choice must hold in sessions that never open the editor.
  LoadUiConfigOnce();
  PatchDefaults(GenResult);
  SetupLoudnessMeter(Loudness, 48000.0);
  DeclareParameters(Params());
  UndoStack.reserve(65);
  RedoStack.reserve(65);
}

Ostrel::~Ostrel() {
  // [ui-thread] The destructor runs on the UI thread, never on the worker. The worker gives up
  // within one audition block; its result is dropped.
  GenCancel.store(true, std::memory_order_relaxed);
  if (GenWorker.joinable()) GenWorker.join();
  // A later instance at the same address must not inherit this one's requests.
  CancelEditorRequests(*this);
}

// [audio-thread] no lock, no allocation
void Ostrel::ProcessBlock(double**, double** outputs, int nFrames) {
  DriverProcessBlock(*this, outputs, nFrames);
}

// [audio-thread] no lock, no allocation
void Ostrel::AcceptMidiMessage(const iplug::IMidiMsg& msg) {
  DriverAcceptMidiMessage(*this, msg);
}

// [not-processing]
void Ostrel::ResetForPlayback() {
  DriverResetForPlayback(*this);
}

bool Ostrel::AcceptsSampleRate(double sampleRate) const {
  return SampleRateSupported(sampleRate);
}

bool Ostrel::WriteState(iplug::IByteChunk& chunk) {
  return WriteStateChunk(chunk, Params().data(), PresetName);
}

int64_t Ostrel::ReadState(const iplug::IByteChunk& chunk, int64_t start) {
  bool valuesRead = false;
  const int64_t end = ParseStateChunk(chunk, start, Params().data(), PresetName, &valuesRead);
  if (valuesRead)
    for (int i = 0; i < NParams(); ++i) OnParamChange(i, iplug::EParamSource::Preset, -1);
  return end;
}

bool Ostrel::MapMidiController(int bus, int channel, int controller, uint32_t& id) {
  return ostrel::MapMidiController(bus, channel, controller, id);
}

void Ostrel::SetupControllerParameters() {
  const auto units = HostUnits();
  // "Root" first, then every parameter in it, then the MIDI units and the controllers.
  for (const HostUnit& unit : units)
    if (unit.id == kRootUnitId) AddUnit(unit.id, unit.parentId, unit.name);
  for (int i = 0; i < NParams(); ++i)
    AddHostParam(iplug::WrapParamForHost(*GetParam(i), static_cast<Steinberg::Vst::ParamID>(i),
                                         kRootUnitId));
  for (const HostUnit& unit : units)
    if (unit.id != kRootUnitId) AddUnit(unit.id, unit.parentId, unit.name);
  for (const ControllerParam& cc : ControllerParams())
    AddHostParam(
        iplug::ConstructHostParam(cc.id, cc.title, "", 0, cc.defaultNormalised, kChannelUnitId, 0));
}

bool Ostrel::SnapEditorSize(int& width, int& height) {
  double s = std::min(width / static_cast<double>(kEditorBaseWidth),
                      height / static_cast<double>(kEditorBaseHeight));
  if (!(s > kEditorMinScale)) s = kEditorMinScale;
  if (s > kEditorMaxScale) s = kEditorMaxScale;
  const int snappedWidth = static_cast<int>(std::lround(kEditorBaseWidth * s));
  const int snappedHeight = static_cast<int>(std::lround(kEditorBaseHeight * s));
  const bool unchanged = snappedWidth == width && snappedHeight == height;
  width = snappedWidth;
  height = snappedHeight;
  return unchanged;
}

void Ostrel::HandleHostWindowResize(int width, int height) {
  iplug::IEditorControls* editor = EditorControls();
  if (editor == nullptr) return;
  const float s = editor->ScreenScaleFactor();
  float scale = std::min(static_cast<float>(width) / s / static_cast<float>(kEditorBaseWidth),
                         static_cast<float>(height) / s / static_cast<float>(kEditorBaseHeight));
  constexpr float kMinScale = static_cast<float>(kEditorMinScale);
  constexpr float kMaxScale = static_cast<float>(kEditorMaxScale);
  if (!(scale > kMinScale)) scale = kMinScale;
  if (scale > kMaxScale) scale = kMaxScale;
  editor->ResizeEditorArea(kEditorBaseWidth, kEditorBaseHeight, scale);
}

}  // namespace ostrel
