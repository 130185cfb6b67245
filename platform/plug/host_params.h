// The host's view of the parameters: one host-side object per host parameter ID, and the units.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/plug/iparam.h"
#include "platform/vst3/edit_controller.h"

namespace iplug {

// What the host reads for one parameter ID. A framework parameter's value lives in its IParam
// only; the others (the MIDI controllers) keep the last normalised value the host gave here.
struct HostParam {
  Steinberg::Vst::ParameterInfo info{};
  double controllerValue = 0.0;
};

// What the host reads for one unit.
struct HostUnitRecord {
  Steinberg::Vst::UnitInfo info{};
};

// [ui-thread]
class HostParamContainer {
 public:
  // Empties the container and makes room for `expected` parameters.
  void InitHostParamContainer(int expected);
  // Adds a parameter; one with an ID already present replaces nothing and returns null.
  HostParam* AddHostParam(const HostParam& param);
  HostParam* FindHostParam(Steinberg::Vst::ParamID id);
  const HostParam* FindHostParam(Steinberg::Vst::ParamID id) const;
  int Count() const { return static_cast<int>(params_.size()); }
  const HostParam* At(int index) const;
  HostParam* At(int index);

  void AddUnit(Steinberg::Vst::UnitID id, Steinberg::Vst::UnitID parent, const char* name);
  int UnitCount() const { return static_cast<int>(units_.size()); }
  const HostUnitRecord* UnitAt(int index) const;

 private:
  std::vector<HostParam> params_;
  std::unordered_map<Steinberg::Vst::ParamID, size_t> byId_;
  std::vector<HostUnitRecord> units_;
};

// A host parameter record from its parts; texts are UTF-8, cut to fit.
HostParam ConstructHostParam(Steinberg::Vst::ParamID id, const char* title, const char* units,
                             int stepCount, double defaultNormalised, Steinberg::Vst::UnitID unit,
                             int32_t flags);
// The host's record of a framework parameter: name, unit label, step count, normalised default,
// automatable (and a list when it is an enumeration).
HostParam WrapParamForHost(const IParam& param, Steinberg::Vst::ParamID id,
                           Steinberg::Vst::UnitID unit);

}  // namespace iplug
