// Ostrel, the plug-in class: one object per instance, owning everything the instance has.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/editor_size.h"
#include "core/gen_driver.h"
#include "core/held_keys_display.h"
#include "core/params.h"
#include "core/undo_state.h"
#include "engine/meters.h"
#include "engine/patch.h"
#include "engine/synth_engine.h"
#include "platform/os/steady_clock.h"
#include "platform/plug/plug_vst3.h"
#include "platform/plug/plugin_factory.h"
#include "platform/plug/sorted_midi_queue.h"

namespace ostrel {

// One A/B compare slot: every parameter when it was last left.
struct ABSlot {
  double values[ParamCount] = {};
  bool filled = false;
};

// One undo or redo step: every parameter before the change.
struct UndoSnapshot {
  double values[ParamCount] = {};
};

// What the audio thread publishes once per block: fifteen 32-bit fields. [audio-thread] writes
// it under MeterSequence; the idle tick copies it.
struct MeterSnapshot {
  int32_t reserved0 = 0;
  float blockPeak = 0.0f;
  float voicesSounding = 0.0f;
  uint32_t heldKeys[4] = {};
  float sampleRate = 0.0f;
  int32_t powerOff = 0;
  float cpuLoad = 0.0f;
  float rmsDb = -120.0f;
  float peakHoldDb = -120.0f;
  float shortTermLufs = -120.0f;
  float crest = 0.0f;
  int32_t reserved14 = 0;
};
static_assert(sizeof(MeterSnapshot) == 15 * 4);

// The mono mix of the last 8192 rendered frames.
struct ScopeRing {
  float samples[8192] = {};
  uint32_t writePosition = 0;
};

class Ostrel final : public iplug::IPlugVST3, public UndoAvailability {
 public:
  Ostrel();
  ~Ostrel() override;

  // [audio-thread] no lock, no allocation.
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  void AcceptMidiMessage(const iplug::IMidiMsg& msg) override;
  // [not-processing]
  void ResetForPlayback() override;
  bool AcceptsSampleRate(double sampleRate) const override;
  // [ui-thread]
  bool WriteState(iplug::IByteChunk& chunk) override;
  int64_t ReadState(const iplug::IByteChunk& chunk, int64_t start) override;
  bool MapMidiController(int bus, int channel, int controller, uint32_t& id) override;
  void SetupControllerParameters() override;
  bool SnapEditorSize(int& width, int& height) override;
  void HandleHostWindowResize(int width, int height) override;
  // [ui-thread] the idle tick and the editor's open and close hooks (core/idle_tick.cpp).
  void HandleEditorOpened() override;
  void HandleEditorClosing() override;
  void TickIdle() override;
  // [ui-thread] what the undo and redo buttons show.
  bool HasUndoStep() const override { return !UndoStack.empty(); }
  bool HasRedoStep() const override { return !RedoStack.empty(); }
  // [ui-thread] a control's edits, grouped into undo steps (core/undo_history.cpp).
  void BeginEditGesture(int paramIdx) override;
  void SetParamFromEditor(int paramIdx, double normalised) override;
  void EndEditGesture(int paramIdx) override;
  // [ui-thread] whole-sound operations the editor asks for (core/editor_messages.cpp). True
  // when the message was handled; a bad payload is neither handled nor answered.
  bool HandleEditorMessage(int msgTag, int ctrlTag, int dataSize, const void* data) override;
  // [ui-thread] Factory preset `index`: one undo step, sound parameters to their defaults, then the
  // record's values for 0..49. False, nothing changed, for an index outside the bank.
  bool ApplyFactoryPreset(int index);
  // [ui-thread] INIT: one undo step, sound parameters to their defaults, the preset name emptied.
  void InitPatch();

  // [ui-thread] the undo history and the A/B slots (core/undo_history.cpp). Only
  // parameters 0..49 are ever changed by them.
  // Takes one undo step holding the current values; empties the redo history. The next edit,
  // even inside a held gesture, starts a step of its own.
  void PushUndoSnapshot();
  // Sets every sound parameter that differs from the snapshot; resets the edit grouping.
  void ApplySnapshot(const UndoSnapshot& snapshot);
  // Redraws the undo and redo buttons, which show whether their history is empty.
  void RefreshUndoButtons();
  void StoreABSlot(int slot);
  void Undo();
  void Redo();
  // 0 or 1 selects that slot, a negative value the other one, 2 or more slot 1.
  void SelectSlot(int32_t value);

  // [ui-thread] GEN (core/gen_driver.cpp). MsgGenerate's payload, a 32-bit GenKind: starts a
  // generation when none is under way (true, also when ignored; false for a short payload).
  bool RequestGeneration(int dataSize, const void* data);
  // Applies a ready result: one undo step, parameters 0..49, the next name of its kind; the
  // idle tick's first step, editor open or not.
  void FinishGeneration();

  // Members, in blocks by the thread that writes them; a member another thread reads says how
  // it crosses.

  // [ui-thread] written by the UI thread only.
  // The open editor's keyboard, or null (installed with the editor hooks; unset: no keyboard).
  // The idle tick hands it the held keys.
  std::function<HeldKeysDisplay*()> HeldKeysHook;
  std::string PresetName;
  ABSlot Slots[2];
  int CurrentSlot = 0;
  std::atomic<bool> SlotChanged{false};  // slot selection raises it, the idle tick exchanges it
  std::vector<UndoSnapshot> UndoStack;
  std::vector<UndoSnapshot> RedoStack;
  int GestureDepth = 0;
  bool UndoTakenInGesture = false;
  bool ApplyingSnapshot = false;
  int LastEditedParam = -1;
  double LastEditTime = -1e9;  // steady-clock seconds
  // The undo grouping's clock in seconds: the steady clock; tests install one they step.
  std::function<double()> EditClockSeconds{iplug::SteadyClockSeconds};
  MeterSnapshot MeterSnapshotCopy;     // the idle tick's copy, taken under MeterSequence
  double LastSnapshotCopyTime = -1.0;  // steady-clock seconds
  bool EditorBuiltLatin = false;       // the open editor's lettering and theme
  int32_t EditorBuiltTheme = 0;
  GenThreadStarter StartGenWorker = StartGenWorkerThread;  // tests replace it
  std::thread GenWorker;       // none while idle; started and joined here
  int32_t GenRequestKind = 0;  // written before the worker starts, fixed until idle

  // [any-thread] the hand-over between the UI thread and the GEN worker.
  std::atomic<int32_t> GenState{0};    // 0 idle, 1 running, 2 result ready (release, acquire)
  std::atomic<bool> GenCancel{false};  // raised by the destructor; the worker polls it
  // Written by the GEN worker while GenState is 1 only; the UI thread reads it once it is 2.
  Patch GenResult;

  // [not-processing] written by ResetForPlayback, read by the audio thread: silence until the
  // engine has been set up once.
  bool EngineReady = false;

  // [audio-thread] written while processing (and set up by ResetForPlayback, [not-processing]).
  SynthEngine Engine{};
  iplug::SortedMidiQueue MidiQueue{512};
  CpuMeter Cpu{};
  LoudnessMeter Loudness{};
  // The mono mix of every rendered frame; no other thread reads it.
  ScopeRing Scope;
  MeterSnapshot PublishedMeters;           // written under MeterSequence
  std::atomic<uint32_t> MeterSequence{0};  // odd while the audio thread writes PublishedMeters
};

// The factory's one class record and the factory's own record, from the configuration record;
// built once per process (core/class_records.cpp). [any-thread]
const Steinberg::PClassInfo2& ProcessorClassInfo();
const Steinberg::PFactoryInfo& ModuleFactoryInfo();

}  // namespace ostrel
