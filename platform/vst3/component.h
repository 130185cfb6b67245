// The processing component: buses, routing, activation and component state (IComponent).
#pragma once

#include <cstddef>

#include "platform/vst3/bstream.h"

namespace Steinberg::Vst {

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using String128 = TChar[128];
// Code units in a String128, terminator included: a host text is never read beyond them.
inline constexpr int kString128Units = 128;
using SpeakerArrangement = uint64;

enum MediaTypes : MediaType { kAudio = 0, kEvent = 1 };
enum BusDirections : BusDirection { kInput = 0, kOutput = 1 };
enum BusTypes : BusType { kMain = 0, kAux = 1 };

namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = 1u << 19;
inline constexpr SpeakerArrangement kStereo = 3;
}  // namespace SpeakerArr

struct BusInfo {
  enum BusFlags : uint32 { kDefaultActive = 1 };
  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};
static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};
static_assert(sizeof(RoutingInfo) == 12);

// [ui-thread], except setActive: [not-processing] (some hosts call it from the audio thread).
class IComponent : public IPluginBase {
 public:
  static constexpr FUID iid = FUID::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
  virtual tresult getControllerClassId(TUID classId) = 0;
  virtual tresult setIoMode(IoMode mode) = 0;
  virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
};

}  // namespace Steinberg::Vst
