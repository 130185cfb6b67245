// iplug::IPlugVST3: the framework's whole VST 3 plug-in, processor and controller on one object.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/plug/plugin_base.h"
#include "platform/plug/single_component.h"
#include "platform/vst3/vst3.h"

namespace iplug {

// A plug-in class derives from this once and overrides the hooks it needs:
//  audio thread: ProcessBlock, AcceptMidiMessage;
//  host main/UI thread: ResetForPlayback, WriteState, ReadState, TickIdle, editor hooks,
//  MapMidiController, SetupControllerParameters.
// The object starts with one reference, held by whoever created it.
class IPlugVST3 : public IPlugAPIBase,
                  public IPlugVST3ProcessorBase,
                  public IPlugVST3ControllerBase,
                  public Steinberg::Vst::SingleComponentEffect,
                  public Steinberg::Vst::IMidiMapping,
                  public Steinberg::Vst::IInfoListener {
 public:
  explicit IPlugVST3(const Config& config);
  ~IPlugVST3() override;

  // Which host parameter a MIDI controller drives; false for none. Host's main thread.
  virtual bool MapMidiController(int bus, int channel, int controller, uint32_t& id);
  // Registers the host-side parameters, once, when the host first initialises the component.
  // The default: the unit "Root" and every parameter under it with ID = index.
  virtual void SetupControllerParameters();

  // Host edits through the component handler. UI thread.
  void BeginHostEdit(int paramIdx) override;
  void InformHostParamValue(int paramIdx, double normalised) override;
  void EndHostEdit(int paramIdx) override;
  void DirtyAllParamsFromEditor() override;

  // FUnknown, for every interface of the object.
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // IPluginBase: may come twice; the second initialize and terminate are harmless.
  Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult terminate() override;

  // IComponent. Host's main thread (setActive also from the audio thread).
  Steinberg::int32 getBusCount(Steinberg::Vst::MediaType type,
                               Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                 Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult setActive(Steinberg::TBool state) override;
  Steinberg::tresult setState(Steinberg::IBStream* state) override;
  Steinberg::tresult getState(Steinberg::IBStream* state) override;

  // IAudioProcessor. process: audio thread, no lock, no allocation.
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

  // IEditController. Host's main (UI) thread.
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
  // UI thread.
  bool OpenParamContextMenu(int paramIdx, float x, float y) override;

  // IUnitInfo units.
  Steinberg::int32 getUnitCount() override;
  Steinberg::tresult getUnitInfo(Steinberg::int32 unitIndex,
                                 Steinberg::Vst::UnitInfo& info) override;
  // Only a unit we registered can be selected.
  Steinberg::Vst::UnitID getSelectedUnit() override { return selectedUnit_; }
  Steinberg::tresult selectUnit(Steinberg::Vst::UnitID unitId) override;

  // IMidiMapping. Host's main thread.
  Steinberg::tresult getMidiControllerAssignment(Steinberg::int32 busIndex,
                                                 Steinberg::int16 channel,
                                                 Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                 Steinberg::Vst::ParamID& id) override;
  // IInfoListener: the track's name or colour; not used.
  Steinberg::tresult setChannelContextInfos(Steinberg::Vst::IAttributeList* list) override;

  // The host context given to initialize, null before or after.
  Steinberg::FUnknown* HostContext() const { return context_; }

 protected:
  void RequestLatencyRestart() override;
  // Frees what the host gave us (handler, context, run loops). Harmless when repeated.
  void DestroyVst3PluginBase();

 private:
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes, int nFrames);
  void DeliverEvents(Steinberg::Vst::IEventList* events, int nFrames);
  void Render(Steinberg::Vst::ProcessData& data);
  void ZeroOutputs(Steinberg::Vst::ProcessData& data);

  std::atomic<Steinberg::uint32> refs_{1};
  Steinberg::FUnknown* context_ = nullptr;
  bool hostParamsReady_ = false;
  bool active_ = false;
  bool eventBusActive_ = true;
  Steinberg::Vst::UnitID selectedUnit_ = Steinberg::Vst::kRootUnitId;
  double* inputPtrs_[2] = {nullptr, nullptr};
};

}  // namespace iplug
