// The plug-in bases.
#include "platform/plug/plugin_base.h"

#include <algorithm>

namespace iplug {

// A negative nParams counts as zero both in the count and in the array size, so the two agree and
// the size_t cast gets no negative number.
IPluginBase::IPluginBase(const Config& config)
    : config_(config),
      nParams_(std::max(config.nParams, 0)),
      params_(new IParam[static_cast<size_t>(std::max(config.nParams, 0))]) {
  SetEditorSize(config.plugWidth, config.plugHeight);
  SetEditorSizeLimits(config.plugMinWidth, config.plugMaxWidth, config.plugMinHeight,
                      config.plugMaxHeight);
}

// The pointer stays owned by this object. With 8 parameters, index 7 is the last valid one; 8 or
// -1 gives null.
IParam* IPluginBase::GetParam(int paramIdx) {
  return paramIdx >= 0 && paramIdx < nParams_ ? &params_[static_cast<size_t>(paramIdx)] : nullptr;
}

const IParam* IPluginBase::GetParam(int paramIdx) const {
  return paramIdx >= 0 && paramIdx < nParams_ ? &params_[static_cast<size_t>(paramIdx)] : nullptr;
}

bool IPluginBase::WriteState(IByteChunk&) {
  return true;
}

// Returning `start` unchanged reports that no bytes were consumed, which matches the default
// WriteState appending none.
int64_t IPluginBase::ReadState(const IByteChunk&, int64_t start) {
  return start;
}

void IPluginBase::OnParamChange(int, EParamSource, int) {}

const char* ParamSourceName(EParamSource source) {
  switch (source) {
    case EParamSource::Reset:
      return "Reset";
    case EParamSource::Host:
      return "Host";
    case EParamSource::Preset:
      return "Preset";
    case EParamSource::UI:
      return "UI";
    case EParamSource::EditorDelegate:
      return "Editor Delegate";
    case EParamSource::Recompile:
      return "Recompile";
    case EParamSource::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

IPlugAPIBase::IPlugAPIBase(const Config& config) : IPluginBase(config) {}

IPlugAPIBase::~IPlugAPIBase() {
  // The timer's callback captures this object, so it is detached before the members it uses are
  // destroyed.
  if (timer_) timer_->DetachAll();
}

void IPlugAPIBase::BeginHostEdit(int) {}
void IPlugAPIBase::InformHostParamValue(int, double) {}
void IPlugAPIBase::EndHostEdit(int) {}

void IPlugAPIBase::ApplyEditorParamValue(int paramIdx, double normalised) {
  IParam* param = GetParam(paramIdx);
  if (param == nullptr) return;
  // Stored before the host and OnParamChange hear of it, so a read-back from either finds the new
  // value.
  param->SetParamValue(param->ParamUnitToValue(normalised));
  InformHostParamValue(paramIdx, normalised);
  OnParamChange(paramIdx, EParamSource::UI, -1);
}

void IPlugAPIBase::DirtyAllParamsFromEditor() {
  for (int i = 0; i < NParams(); ++i) {
    const double n = GetParam(i)->NormalisedValue();
    BeginHostEdit(i);
    InformHostParamValue(i, n);
    EndHostEdit(i);
  }
}

void IPlugAPIBase::BeginEditGesture(int paramIdx) {
  if (paramIdx >= 0 && paramIdx < NParams()) {
    // Sized on the first gesture, not in the constructor, which is why the other methods check the
    // size before indexing.
    if (openGestures_.size() < static_cast<size_t>(NParams()))
      openGestures_.resize(static_cast<size_t>(NParams()), 0);
    ++openGestures_[static_cast<size_t>(paramIdx)];
  }
  BeginHostEdit(paramIdx);
}

void IPlugAPIBase::SetParamFromEditor(int paramIdx, double normalised) {
  // A wheel turn with count 0 sends begin, perform, end; during a drag with count 1 only the
  // perform goes out, inside the open edit.
  const bool inGesture = paramIdx >= 0 && static_cast<size_t>(paramIdx) < openGestures_.size() &&
                         openGestures_[static_cast<size_t>(paramIdx)] > 0;
  // A host must see every performEdit between a begin and an end of its own.
  if (!inGesture) BeginHostEdit(paramIdx);
  ApplyEditorParamValue(paramIdx, normalised);
  if (!inGesture) EndHostEdit(paramIdx);
  OnParamChangeUI(paramIdx, EParamSource::UI);
}

void IPlugAPIBase::EndEditGesture(int paramIdx) {
  // An end without a begin leaves the count at zero instead of going negative, yet is still passed
  // to EndHostEdit.
  if (paramIdx >= 0 && static_cast<size_t>(paramIdx) < openGestures_.size() &&
      openGestures_[static_cast<size_t>(paramIdx)] > 0)
    --openGestures_[static_cast<size_t>(paramIdx)];
  EndHostEdit(paramIdx);
}

bool IPlugAPIBase::SendMidiFromEditor(const IMidiMsg& msg) {
  IMidiMsg queued = msg;
  queued.offset = 0;
  return editorMidi_.Push(queued);
}

void IPlugAPIBase::CreatePeriodicTimer(int intervalMs) {
  // A second call replaces the timer without handing over its run loops. Before the first call,
  // attaching or detaching a loop does nothing.
  timer_ = std::make_unique<PeriodicTimer>(intervalMs, [this] { OnIdleTimer(); });
}

void IPlugAPIBase::AttachIdleRunLoop(Steinberg::Linux::IRunLoop* loop) {
  if (timer_) timer_->AttachViewRunLoop(loop);
}

void IPlugAPIBase::DetachIdleRunLoop(Steinberg::Linux::IRunLoop* loop) {
  if (timer_) timer_->DetachViewRunLoop(loop);
}

void IPlugAPIBase::OnIdleTimer() {
  // Only indexes cross the ring, not values. It is emptied first, so TickIdle runs after the
  // controls were updated.
  int paramIdx = 0;
  while (paramsForEditor_.Pop(paramIdx)) PushParamToControls(paramIdx);
  TickIdle();
}

}  // namespace iplug
