// Host-side parameter objects and units.
#include "platform/plug/host_params.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Keeps the host-visible parameters in a vector, in the order they were added, with a hash map
// beside it that leads from an ID to a vector position. Both grow together in AddHostParam and no
// entry is ever removed singly, so a stored position stays right until the container is emptied.
// Units live in a separate list. WrapParamForHost turns a framework parameter into a record by way
// of ConstructHostParam, ready to be added here.
void HostParamContainer::InitHostParamContainer(int expected) {
  params_.clear();
  byId_.clear();
  units_.clear();
  if (expected > 0) params_.reserve(static_cast<size_t>(expected));
}

HostParam* HostParamContainer::AddHostParam(const HostParam& param) {
  if (byId_.count(param.info.id) != 0) return nullptr;
  // The size before the push is the new entry's position: the third parameter is stored as 2. The
  // pointer returned below lasts until a later add makes the vector grow, so it must not be kept
  // across adds.
  byId_.emplace(param.info.id, params_.size());
  params_.push_back(param);
  return &params_.back();
}

HostParam* HostParamContainer::FindHostParam(ParamID id) {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &params_[it->second];
}

const HostParam* HostParamContainer::FindHostParam(ParamID id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &params_[it->second];
}

const HostParam* HostParamContainer::At(int index) const {
  return index >= 0 && index < Count() ? &params_[static_cast<size_t>(index)] : nullptr;
}

HostParam* HostParamContainer::At(int index) {
  return index >= 0 && index < Count() ? &params_[static_cast<size_t>(index)] : nullptr;
}

void HostParamContainer::AddUnit(UnitID id, UnitID parent, const char* name) {
  HostUnitRecord unit;
  unit.info.id = id;
  unit.info.parentUnitId = parent;
  Utf8ToUtf16Field(name, unit.info.name, 128);
  unit.info.programListId = kNoProgramListId;
  units_.push_back(unit);
}

const HostUnitRecord* HostParamContainer::UnitAt(int index) const {
  return index >= 0 && index < UnitCount() ? &units_[static_cast<size_t>(index)] : nullptr;
}

HostParam ConstructHostParam(ParamID id, const char* title, const char* units, int stepCount,
                             double defaultNormalised, UnitID unit, int32_t flags) {
  HostParam p;
  p.info.id = id;
  Utf8ToUtf16Field(title, p.info.title, 128);
  Utf8ToUtf16Field(title, p.info.shortTitle, 128);
  Utf8ToUtf16Field(units, p.info.units, 128);
  p.info.stepCount = stepCount;
  p.info.defaultNormalizedValue = defaultNormalised;
  p.info.unitId = unit;
  p.info.flags = flags;
  // A read before the first host write then gives the default.
  p.controllerValue = defaultNormalised;
  return p;
}

HostParam WrapParamForHost(const IParam& param, ParamID id, UnitID unit) {
  int32_t flags = ParameterInfo::kCanAutomate;
  if (param.Kind() == ParamKind::Enum) flags |= ParameterInfo::kIsList;
  return ConstructHostParam(id, param.Name(), param.CurrentParamLabel(), param.HostStepCount(),
                            param.ParamDefaultNormalised(), unit, flags);
}

}  // namespace iplug
