// Note and data events delivered with each process call (IEventList).
#pragma once

#include <cstddef>

#include "platform/vst3/funknown.h"

namespace Steinberg::Vst {

struct NoteOnEvent {
  int16 channel;
  int16 pitch;
  float tuning;
  float velocity;  // 0..1
  int32 length;
  int32 noteId;
};
static_assert(sizeof(NoteOnEvent) == 20);

struct NoteOffEvent {
  int16 channel;
  int16 pitch;
  float velocity;
  int32 noteId;
  float tuning;
};
static_assert(sizeof(NoteOffEvent) == 16);

// Copying the event copies only the pointer, not the bytes behind it.
struct DataEvent {
  uint32 size;
  uint32 type;
  const uint8* bytes;
};
static_assert(sizeof(DataEvent) == 16);

struct PolyPressureEvent {
  int16 channel;
  int16 pitch;
  float pressure;
  int32 noteId;
};
static_assert(sizeof(PolyPressureEvent) == 12);

// The largest union member: padding puts text at 16, and its 24 bytes set the size of Event's
// union.
struct NoteExpressionTextEvent {
  uint32 typeId;
  int32 noteId;
  uint32 textLen;
  const TChar* text;
};
static_assert(sizeof(NoteExpressionTextEvent) == 24);

struct Event {
  enum EventFlags : uint16 { kIsLive = 1 };
  // Tells which union member is filled, so check it before reading one. Types 4, 6, 7 and 65535
  // have no member here; only the fields before the union apply to them.
  enum EventTypes : uint16 {
    kNoteOnEvent = 0,
    kNoteOffEvent = 1,
    kDataEvent = 2,
    kPolyPressureEvent = 3,
    kNoteExpressionValueEvent = 4,
    kNoteExpressionTextEvent = 5,
    kChordEvent = 6,
    kScaleEvent = 7,
    kLegacyMIDICCOutEvent = 65535,
  };
  int32 busIndex;
  int32 sampleOffset;
  double ppqPosition;
  uint16 flags;
  uint16 type;
  // Starts at 24 because its pointers need 8-byte alignment and type ends at 20; 24 + 24 gives the
  // 48 bytes asserted below.
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    NoteExpressionTextEvent noteExpressionText;
  };
};
static_assert(sizeof(Event) == 48);
static_assert(offsetof(Event, sampleOffset) == 4 && offsetof(Event, ppqPosition) == 8);
static_assert(offsetof(Event, flags) == 16 && offsetof(Event, type) == 18);
static_assert(offsetof(Event, noteOn) == 24);
static_assert(offsetof(Event, noteOn.pitch) == 26 && offsetof(Event, noteOn.velocity) == 32);
static_assert(offsetof(Event, noteOn.noteId) == 40);
static_assert(offsetof(Event, noteOff.pitch) == 26 && offsetof(Event, noteOff.velocity) == 28);
static_assert(offsetof(Event, noteOff.noteId) == 32 && offsetof(Event, noteOff.tuning) == 36);

// [audio-thread] while processing.
class IEventList : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
  virtual int32 getEventCount() = 0;
  // Fills the caller's Event; read it only when the result is kResultOk.
  virtual tresult getEvent(int32 index, Event& e) = 0;
  virtual tresult addEvent(Event& e) = 0;
};

}  // namespace Steinberg::Vst
