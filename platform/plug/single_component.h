// The processor and the edit controller of one plug-in on one object, and the VST 3 sides of the
// framework bases that sit on it.
#pragma once

#include <vector>

#include "platform/plug/host_params.h"
#include "platform/plug/plug_processor.h"
#include "platform/vst3/vst3.h"

namespace Steinberg::Vst {

// The interfaces one component answers. Slots a synth has no use for answer here; the rest are
// the plug-in's (IPlugVST3). No IConnectionPoint: a single component is not connected to itself.
class SingleComponentEffect : public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IUnitInfo,
                              public IProcessContextRequirements {
 public:
  SingleComponentEffect() = default;
  SingleComponentEffect(const SingleComponentEffect&) = delete;
  SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;
  virtual ~SingleComponentEffect() = default;

  // [ui-thread]
  tresult getControllerClassId(TUID) override { return kNotImplemented; }
  tresult setIoMode(IoMode) override { return kResultOk; }
  tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
  uint32 getTailSamples() override { return 0; }
  uint32 getProcessContextRequirements() override { return 0; }
  // The controller keeps no state of its own: everything is in the component state.
  tresult setControllerState(IBStream*) override { return kResultOk; }
  tresult getControllerState(IBStream*) override { return kResultOk; }

  // IUnitInfo: units come from the plug-in; no program lists.
  int32 getProgramListCount() override { return 0; }
  tresult getProgramListInfo(int32, ProgramListInfo&) override { return kResultFalse; }
  tresult getProgramName(ProgramListID, int32, String128) override { return kResultFalse; }
  tresult getProgramInfo(ProgramListID, int32, const char8*, String128) override {
    return kResultFalse;
  }
  tresult hasProgramPitchNames(ProgramListID, int32) override { return kResultFalse; }
  tresult getProgramPitchName(ProgramListID, int32, int16, String128) override {
    return kResultFalse;
  }
  tresult getUnitByBus(MediaType, BusDirection, int32, int32, UnitID& unitId) override {
    unitId = kRootUnitId;
    return kResultOk;
  }
  tresult setUnitProgramData(int32, int32, IBStream*) override { return kResultFalse; }

 protected:
  void ConstructSingleComponent() {}
};

}  // namespace Steinberg::Vst

namespace iplug {

// Scratch audio for 32-bit hosts and for channels the host did not connect. Sized [not-processing]
// (setupProcessing); the audio thread only uses it.
class IPlugVST3ProcessorBase : public IPlugProcessor {
 public:
  static constexpr int kMinScratchFrames = 64;
  static constexpr int kMaxScratchFrames = 8192;

 protected:
  void ConstructVst3ProcessorBase();
  // Room for `frames` frames per channel (clamped to the limits). False when out of memory.
  bool PrepareScratch(int frames);
  int ScratchFrames() const { return scratchFrames_; }
  double* Scratch(int channel) {
    return scratch_.data() + static_cast<size_t>(channel) * static_cast<size_t>(scratchFrames_);
  }

 private:
  std::vector<double> scratch_;
  int scratchFrames_ = 0;
};

// The host-side parameter objects, the units and the host's component handler.
class IPlugVST3ControllerBase {
 public:
  void InitHostParamContainer(int expected) { hostParams_.InitHostParamContainer(expected); }
  HostParam* AddHostParam(const HostParam& param) { return hostParams_.AddHostParam(param); }
  HostParam* FindHostParam(Steinberg::Vst::ParamID id) { return hostParams_.FindHostParam(id); }
  const HostParamContainer& HostParams() const { return hostParams_; }
  void AddUnit(Steinberg::Vst::UnitID id, Steinberg::Vst::UnitID parent, const char* name) {
    hostParams_.AddUnit(id, parent, name);
  }

 protected:
  HostParamContainer hostParams_;
  Steinberg::Vst::IComponentHandler* handler_ = nullptr;
  Steinberg::Vst::IComponentHandler2* handler2_ = nullptr;
};

}  // namespace iplug
