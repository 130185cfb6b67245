// The plug-in bases: parameters, configuration, state hooks (IPluginBase) and the host-facing
// services every plug-in API shares: host edits, the idle timer, editor MIDI (IPlugAPIBase).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/plug/byte_chunk.h"
#include "platform/plug/editor_delegate.h"
#include "platform/plug/idle_timer.h"
#include "platform/plug/iparam.h"
#include "platform/plug/lock_free_ring.h"
#include "platform/plug/midi_message.h"
#include "platform/plug/plug_config.h"

namespace iplug {

class IPluginBase : public igraphics::IGEditorDelegate {
 public:
  explicit IPluginBase(const Config& config);
  ~IPluginBase() override = default;

  IParam* GetParam(int paramIdx) override;
  const IParam* GetParam(int paramIdx) const;
  int NParams() const override { return nParams_; }
  // All parameters, contiguous, in index order. Declared [ui-thread] before the host sees
  // them; values [any-thread].
  std::span<IParam> Params() { return {params_.get(), static_cast<size_t>(nParams_)}; }

  const Config& GetConfig() const { return config_; }

  // State, on the thread on which the host saves or restores. [ui-thread]
  // Appends the plug-in's chunk; false when it could not be written.
  virtual bool WriteState(IByteChunk& chunk);
  // Reads the plug-in's chunk at `start`; returns the position after it.
  virtual int64_t ReadState(const IByteChunk& chunk, int64_t start);

  // Change notification after a parameter was stored. [any-thread] on the thread that stored
  // it; nothing in the framework acts on it.
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset);

 private:
  Config config_;
  int nParams_;
  std::unique_ptr<IParam[]> params_;
};

// Name of the process hook parameter-change source, for logs.
const char* ParamSourceName(EParamSource source);

class IPlugAPIBase : public IPluginBase {
 public:
  explicit IPlugAPIBase(const Config& config);
  ~IPlugAPIBase() override;

  // Host edits of parameter `paramIdx` (its host ID is the index). [ui-thread] Nothing while the
  // host gave no component handler.
  virtual void BeginHostEdit(int paramIdx);
  virtual void InformHostParamValue(int paramIdx, double normalised);
  virtual void EndHostEdit(int paramIdx);
  // Store from the normalised value, inform the host, notify with source "UI".
  void ApplyEditorParamValue(int paramIdx, double normalised);
  // Tells the host of every parameter's value in one grouped edit (single edits when the host
  // has no group edit).
  virtual void DirtyAllParamsFromEditor();

  // The editor's parameter edits; the plug-in overrides them and calls these for the framework's
  // part: begin a host edit / set the host object, apply, notify / end the host edit. A value
  // sent outside a gesture (a wheel turn, a reset to the default) reaches the host as an edit
  // of its own, begin, perform and end, without opening the plug-in's gesture.
  void BeginEditGesture(int paramIdx) override;
  void SetParamFromEditor(int paramIdx, double normalised) override;
  void EndEditGesture(int paramIdx) override;

  // Editor MIDI for the audio thread. [ui-thread]
  bool SendMidiFromEditor(const IMidiMsg& msg) override;

  // The framework's 20 ms timer: each tick drains what the audio thread left for the editor,
  // then runs TickIdle. [ui-thread]
  void CreatePeriodicTimer(int intervalMs = 20);
  PeriodicTimer* IdleTimer() { return timer_.get(); }
  // The editor view's run loop (the IPlugFrame's), attached once an editor exists and detached
  // when the view goes away. [ui-thread]
  void AttachIdleRunLoop(Steinberg::Linux::IRunLoop* loop) override;
  void DetachIdleRunLoop(Steinberg::Linux::IRunLoop* loop) override;
  virtual void TickIdle() {}

 protected:
  // [audio-thread] the editor's MIDI in arrival order.
  bool PopEditorMidi(IMidiMsg& msg) { return editorMidi_.Pop(msg); }
  // [audio-thread] a parameter the host changed, for the editor's controls. Dropped when full.
  void QueueParamForEditor(int paramIdx) { paramsForEditor_.Push(paramIdx); }
  // [ui-thread] one timer tick.
  void OnIdleTimer();

 private:
  LockFreeRing<IMidiMsg, 256> editorMidi_;
  LockFreeRing<int, 1024> paramsForEditor_;
  std::unique_ptr<PeriodicTimer> timer_;
  // [ui-thread] Open editor gestures per parameter.
  std::vector<int> openGestures_;
};

}  // namespace iplug
