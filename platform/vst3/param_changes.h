// Parameter changes delivered with each process call: a queue of points per parameter.
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg::Vst {

using ParamID = uint32;
using ParamValue = double;

// [audio-thread] while processing.
class IParamValueQueue : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
  virtual ParamID getParameterId() = 0;
  virtual int32 getPointCount() = 0;
  virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
};

class IParameterChanges : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
  virtual int32 getParameterCount() = 0;
  virtual IParamValueQueue* getParameterData(int32 index) = 0;
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;
};

}  // namespace Steinberg::Vst
