// iplug::IPlugVST3: the framework's whole VST 3 plug-in, processor and controller on one object.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/plug/plugin_base.h"
#include "platform/plug/single_component.h"
#include "platform/vst3/vst3.h"

namespace iplug {

// A plug-in class derives from this once and overrides the hooks it needs:
//  [audio-thread]: ProcessBlock, AcceptMidiMessage;
//  [not-processing]: ResetForPlayback, AcceptsSampleRate;
//  [ui-thread]: WriteState, ReadState, TickIdle, editor hooks, MapMidiController,
//  SetupControllerParameters.
// The object starts with one reference, held by whoever created it.
//
// Threads: every hook and every value shared between threads, here and in the code above and
// below this boundary, carries one of four tags, so that a search for a tag finds all of its kind:
//  [ui-thread]      the host's UI thread (its main thread), which runs the run-loop timers, the
//                   idle tick and the editor; may lock, allocate and block briefly.
//  [audio-thread]   the host's processing thread, inside process(): no lock, no allocation, no
//                   system call, no blocking.
//  [not-processing] set-up calls the host makes while process() cannot run: on the UI thread, or
//                   on the audio thread between blocks (Ardour does); they may allocate.
//  [any-thread]     callable from any thread at any time: the value is atomic, constant after
//                   set-up, or guarded by its own lock.
// What crosses from the UI thread to the audio thread goes through atomics (the parameter values)
// and a lock-free ring (the editor's MIDI); back, through a ring (the parameters the host changed,
// for the editor's controls). A plug-in class names its own crossings the same way.
// Ownership: a host object handed in is borrowed for the call unless the call says it is held
// (then one reference is taken and released on replacement or terminate).
class IPlugVST3 : public IPlugAPIBase,
                  public IPlugVST3ProcessorBase,
                  public IPlugVST3ControllerBase,
                  public Steinberg::Vst::SingleComponentEffect,
                  public Steinberg::Vst::IMidiMapping,
                  public Steinberg::Vst::IInfoListener {
 public:
  explicit IPlugVST3(const Config& config);
  ~IPlugVST3() override;

  // Which host parameter a MIDI controller drives; false for none. [ui-thread]
  virtual bool MapMidiController(int bus, int channel, int controller, uint32_t& id);
  // Registers the host-side parameters, once, when the host first initialises the component.
  // The default: the unit "Root" and every parameter under it with ID = index. [ui-thread]
  virtual void SetupControllerParameters();

  // Host edits through the component handler; nothing without one. [ui-thread]
  void BeginHostEdit(int paramIdx) override;
  void InformHostParamValue(int paramIdx, double normalised) override;
  void EndHostEdit(int paramIdx) override;
  void DirtyAllParamsFromEditor() override;

  // FUnknown, for every interface of the object. [any-thread] The count is atomic; on
  // kResultOk *obj holds one new reference, which the caller releases. The last release
  // deletes the object.
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // IPluginBase. [ui-thread] May come twice; the second initialize and terminate are
  // harmless. initialize holds the context (and takes its run loop for the idle timer, when
  // it has one) until terminate, which lets go of every host object held.
  Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult terminate() override;

  // IComponent. [ui-thread], except setActive: [not-processing];
  // setActive(true) prepares the engine and may allocate. getState and setState use the
  // host's stream only during the call; a state they cannot read or write answers
  // kResultFalse, and out of memory kOutOfMemory.
  Steinberg::int32 getBusCount(Steinberg::Vst::MediaType type,
                               Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                 Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult setActive(Steinberg::TBool state) override;
  Steinberg::tresult setState(Steinberg::IBStream* state) override;
  Steinberg::tresult getState(Steinberg::IBStream* state) override;

  // IAudioProcessor. setBusArrangements, setupProcessing and setProcessing:
  // [not-processing]; setupProcessing sizes the scratch buffers (it
  // allocates) and refuses a rate or sample size we cannot render. getBusArrangement,
  // canProcessSampleSize and getLatencySamples: [ui-thread].
  // process: [audio-thread] no lock, no allocation, no system call. `data`, its buffers,
  // parameter changes and events are the host's, read (and the outputs written) during the
  // call only; every output channel the host gave is written, surplus channels with silence.
  Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                        Steinberg::int32 numIns,
                                        Steinberg::Vst::SpeakerArrangement* outputs,
                                        Steinberg::int32 numOuts) override;
  Steinberg::tresult getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                       Steinberg::Vst::SpeakerArrangement& arr) override;
  Steinberg::tresult canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 getLatencySamples() override;
  Steinberg::tresult setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
  Steinberg::tresult setProcessing(Steinberg::TBool state) override;
  Steinberg::tresult process(Steinberg::Vst::ProcessData& data) override;

  // IEditController. [ui-thread] Records and strings are filled in the caller's storage.
  // createView: a new view for "editor" with one reference, which the caller owns and
  // releases (the view keeps this object alive meanwhile); null for any other name or when
  // no view can be made. setComponentHandler holds the handler (and takes its run loop for
  // the idle timer) until it is replaced, cleared or terminate.
  Steinberg::tresult setComponentState(Steinberg::IBStream* state) override;
  Steinberg::int32 getParameterCount() override;
  Steinberg::tresult getParameterInfo(Steinberg::int32 paramIndex,
                                      Steinberg::Vst::ParameterInfo& info) override;
  Steinberg::tresult getParamStringByValue(Steinberg::Vst::ParamID id,
                                           Steinberg::Vst::ParamValue valueNormalized,
                                           Steinberg::Vst::String128 string) override;
  Steinberg::tresult getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::TChar* string,
                                           Steinberg::Vst::ParamValue& valueNormalized) override;
  Steinberg::Vst::ParamValue normalizedParamToPlain(
      Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::Vst::ParamValue plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                    Steinberg::Vst::ParamValue plainValue) override;
  Steinberg::Vst::ParamValue getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id,
                                        Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  Steinberg::IPlugView* createView(Steinberg::FIDString name) override;
  // The host's context menu for a parameter, through its IComponentHandler3 where it has one.
  // [ui-thread]
  bool OpenParamContextMenu(int paramIdx, float x, float y) override;

  // IUnitInfo units. [ui-thread]
  Steinberg::int32 getUnitCount() override;
  Steinberg::tresult getUnitInfo(Steinberg::int32 unitIndex,
                                 Steinberg::Vst::UnitInfo& info) override;
  // Only a unit we registered can be selected.
  Steinberg::Vst::UnitID getSelectedUnit() override { return selectedUnit_; }
  Steinberg::tresult selectUnit(Steinberg::Vst::UnitID unitId) override;

  // IMidiMapping. [ui-thread]
  Steinberg::tresult getMidiControllerAssignment(Steinberg::int32 busIndex,
                                                 Steinberg::int16 channel,
                                                 Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                 Steinberg::Vst::ParamID& id) override;
  // IInfoListener: the track's name or colour; not used, and `list` is not kept. [ui-thread]
  Steinberg::tresult setChannelContextInfos(Steinberg::Vst::IAttributeList* list) override;

  // The host context given to initialize, null before or after; borrowed: no reference is
  // added for the caller. [ui-thread]
  Steinberg::FUnknown* HostContext() const { return context_; }

 protected:
  // Asks the host's handler to restart for the new latency. From ResetForPlayback:
  // [not-processing]
  void RequestLatencyRestart() override;
  // Frees what the host gave us (handler, context, run loops). Harmless when repeated.
  // [ui-thread]
  void DestroyVst3PluginBase();

 private:
  // The four steps of process. [audio-thread]
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes, int nFrames);
  void DeliverEvents(Steinberg::Vst::IEventList* events, int nFrames);
  void Render(Steinberg::Vst::ProcessData& data);
  void ZeroOutputs(Steinberg::Vst::ProcessData& data);

  std::atomic<Steinberg::uint32> refs_{1};  // [any-thread]
  Steinberg::FUnknown* context_ = nullptr;  // [ui-thread]
  bool hostParamsReady_ = false;            // [ui-thread]
  bool active_ = false;                     // [not-processing] setActive
  // [ui-thread] written by activateBus, which hosts call only while inactive; [audio-thread]
  // process reads it. A plain bool: the two never overlap.
  bool eventBusActive_ = true;
  Steinberg::Vst::UnitID selectedUnit_ = Steinberg::Vst::kRootUnitId;  // [ui-thread]
  double* inputPtrs_[2] = {nullptr, nullptr};  // [audio-thread] ProcessBlock's inputs: none
};

}  // namespace iplug
