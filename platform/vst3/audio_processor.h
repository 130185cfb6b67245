// Audio processing: set-up, the per-call data record, the transport context and IAudioProcessor.
#pragma once

#include <cstddef>

#include "platform/vst3/component.h"
#include "platform/vst3/events.h"
#include "platform/vst3/param_changes.h"

namespace Steinberg::Vst {

using Sample32 = float;
using Sample64 = double;
using SampleRate = double;

enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };

// The three int32 fields end at byte 12, so four bytes of padding precede the 8-aligned sampleRate
// at 16.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};
static_assert(sizeof(ProcessSetup) == 24);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);

// One bus and its channel pointers. Both union members share the same eight bytes, so the call's
// symbolicSampleSize decides which may be read; nothing in this struct records it.
struct AudioBusBuffers {
  int32 numChannels = 0;
  uint64 silenceFlags = 0;
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
  // The union has no initializer of its own, so the constructor nulls it.
  AudioBusBuffers() : channelBuffers32(nullptr) {}
};
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);

struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct FrameRate {
  uint32 framesPerSecond;
  uint32 flags;
};

struct ProcessContext {
  // The first three bits report transport state; each Valid bit says whether its field may be
  // read. Playing with a known tempo is 2 + 1024 = 1026. Bit order does not follow field order,
  // and sampleRate and projectTimeSamples have no bit.
  enum StatesAndFlags : uint32 {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kContTimeValid = 1 << 17,
    kProjectTimeMusicValid = 1 << 9,
    kBarPositionValid = 1 << 11,
    // Covers cycleStartMusic and cycleEndMusic together.
    kCycleValid = 1 << 12,
    kTempoValid = 1 << 10,
    kTimeSigValid = 1 << 13,
    kChordValid = 1 << 18,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
  };
  uint32 state;
  double sampleRate;
  int64 projectTimeSamples;
  int64 systemTime;
  int64 continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};
// The last field ends at 108; 8-byte alignment rounds the size up to 112.
static_assert(sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80 &&
              offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);

// numInputs and numOutputs count buses, not channels: they are the lengths of the inputs and
// outputs arrays, and each bus has its own numChannels. Pointers start null, so test them before
// use.
struct ProcessData {
  int32 processMode = 0;
  int32 symbolicSampleSize = kSample32;
  int32 numSamples = 0;
  int32 numInputs = 0;
  int32 numOutputs = 0;
  AudioBusBuffers* inputs = nullptr;
  AudioBusBuffers* outputs = nullptr;
  IParameterChanges* inputParameterChanges = nullptr;
  IParameterChanges* outputParameterChanges = nullptr;
  IEventList* inputEvents = nullptr;
  IEventList* outputEvents = nullptr;
  ProcessContext* processContext = nullptr;
};
// Five int32 values take 20 bytes, padding brings the first pointer to 24, and seven 8-byte
// pointers end at 80; a build with 4-byte pointers fails here.
static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, inputEvents) == 56);
static_assert(offsetof(ProcessData, processContext) == 72);

// process: [audio-thread]; setupProcessing and setProcessing: [not-processing] (some hosts call
// them from the audio thread); the rest: [ui-thread].
class IAudioProcessor : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
  // Declaration order sets the vtable slots the host calls through, after those of FUnknown, so
  // methods must not be moved or inserted, and a virtual destructor would add slots.
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                     SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 getLatencySamples() = 0;
  // Comes before processing starts; maxSamplesPerBlock is the upper bound for numSamples in later
  // process calls, so buffers can be sized here.
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32 getTailSamples() = 0;
};

// Which transport fields the plug-in wants; 0 asks for none.
class IProcessContextRequirements : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
  virtual uint32 getProcessContextRequirements() = 0;
};

}  // namespace Steinberg::Vst
