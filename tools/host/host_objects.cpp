// Host-side interface objects.
#include "tools/host/host_objects.h"

#include <algorithm>
#include <cstring>

namespace ostrel::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {
// Keeps what a plug-in reports to or exchanges with its host in plain vectors: edits and menu
// calls form an ordered log, a stream is a byte array with a cursor, and parameter points and
// events are appended as they arrive. Apart from the context menu's, the queryInterface methods go
// through the Offer template, which tests one interface ID, casts self to that base so the pointer
// fits it, and adds a reference for the caller. A failed offer leaves the out pointer alone, so
// each method clears it after its last test.
template <typename I, typename T>
bool Offer(const TUID iid, T* self, void** obj) {
  if (!I::iid.Matches(iid)) return false;
  *obj = static_cast<I*>(self);
  self->addRef();
  return true;
}
}  // namespace

tresult HostApplication::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Offer<IHostApplication>(iid, this, obj) || Offer<IPlugInterfaceSupport>(iid, this, obj))
    return kResultOk;
  // Both base interfaces derive from FUnknown, so a direct cast would be ambiguous. Going through
  // IHostApplication picks one base, and every FUnknown query then gives the same pointer.
  if (FUnknown::iid.Matches(iid)) {
    *obj = static_cast<FUnknown*>(static_cast<IHostApplication*>(this));
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult HostApplication::getName(String128 name) {
  Utf8ToUtf16Field("ostrel-host", name, 128);
  return kResultOk;
}

// Refuses every class. The out pointer is cleared first, so a plug-in that ignores the result
// finds null there.
tresult HostApplication::createInstance(TUID, TUID, void** obj) {
  if (obj != nullptr) *obj = nullptr;
  return kNotImplemented;
}

tresult HostApplication::isPlugInterfaceSupported(const TUID iid) {
  return IComponent::iid.Matches(iid) || IAudioProcessor::iid.Matches(iid) ||
                 IEditController::iid.Matches(iid) || IMidiMapping::iid.Matches(iid)
             ? kResultTrue
             : kResultFalse;
}

// The two flags hide optional interfaces the class does implement. With groupEdits_ false, a query
// for IComponentHandler2 falls through to kNoInterface, so the plug-in meets a host without group
// edits. A change of the flag affects later queries only, not pointers already given out.
tresult ComponentHandler::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Offer<IComponentHandler>(iid, this, obj)) return kResultOk;
  if (groupEdits_ && Offer<IComponentHandler2>(iid, this, obj)) return kResultOk;
  if (contextMenus_ && Offer<IComponentHandler3>(iid, this, obj)) return kResultOk;
  if (FUnknown::iid.Matches(iid)) {
    *obj = static_cast<FUnknown*>(static_cast<IComponentHandler*>(this));
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

// Every call returns the same menu member, with one reference added for the plug-in to release. A
// null id is logged as 0xFFFFFFFF, which keeps it apart from parameter 0.
IContextMenu* ComponentHandler::createContextMenu(IPlugView* view, const ParamID* id) {
  calls.push_back({"contextMenu", id != nullptr ? *id : 0xFFFFFFFFu, view != nullptr ? 1.0 : 0.0});
  menu_.addRef();
  return &menu_;
}

tresult HostContextMenu::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknown::iid.Matches(iid)) {
    *obj = static_cast<FUnknown*>(this);
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

// Shows nothing and returns at once. popup(120, 40) is logged with id 40 and value 120.
tresult HostContextMenu::popup(UCoord x, UCoord y) {
  owner_.calls.push_back({"popup", static_cast<ParamID>(y), static_cast<double>(x)});
  return kResultOk;
}

tresult ComponentHandler::beginEdit(ParamID id) {
  calls.push_back({"begin", id, 0.0});
  return kResultOk;
}
tresult ComponentHandler::performEdit(ParamID id, ParamValue value) {
  calls.push_back({"perform", id, value});
  return kResultOk;
}
tresult ComponentHandler::endEdit(ParamID id) {
  calls.push_back({"end", id, 0.0});
  return kResultOk;
}
// The flag bits are stored as a double, which holds every int32 exactly, so they can be cast back
// and tested.
tresult ComponentHandler::restartComponent(int32 flags) {
  calls.push_back({"restart", 0, static_cast<double>(flags)});
  return kResultOk;
}
tresult ComponentHandler::setDirty(TBool state) {
  calls.push_back({"dirty", 0, static_cast<double>(state)});
  return kResultOk;
}
// Opens nothing and leaves no entry in calls.
tresult ComponentHandler::requestOpenEditor(FIDString) {
  return kResultFalse;
}
tresult ComponentHandler::startGroupEdit() {
  calls.push_back({"startGroup", 0, 0.0});
  return kResultOk;
}
tresult ComponentHandler::finishGroupEdit() {
  calls.push_back({"finishGroup", 0, 0.0});
  return kResultOk;
}

tresult MemoryStream::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Offer<IBStream>(iid, this, obj)) return kResultOk;
  if (FUnknown::iid.Matches(iid)) {
    *obj = static_cast<FUnknown*>(this);
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

// Copies at most what is left: with 10 bytes stored and pos_ at 8, a request for 4 copies 2 and
// reports 2. Reading at the end is still kResultOk with a count of 0, so callers must look at
// numBytesRead to notice a short read.
tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead != nullptr) *numBytesRead = 0;
  if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
  // seek can put pos_ past the last byte, which makes the difference negative; the clamp turns
  // that into nothing left.
  const int64_t left = std::max<int64_t>(static_cast<int64_t>(bytes_.size()) - pos_, 0);
  const int32 n = static_cast<int32>(std::min<int64_t>(left, numBytes));
  if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  if (numBytesRead != nullptr) *numBytesRead = n;
  return kResultOk;
}

// Overwrites in place and grows the array only when the write passes its end: 4 bytes at position
// 8 of a 10-byte stream make it 12 long. After a seek past the end, resize fills the gap with
// zeros.
tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
  const size_t end = static_cast<size_t>(pos_) + static_cast<size_t>(numBytes);
  if (bytes_.size() < end) bytes_.resize(end);
  std::memcpy(bytes_.data() + pos_, buffer, static_cast<size_t>(numBytes));
  pos_ += numBytes;
  if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
  return kResultOk;
}

// The target is worked out first and pos_ changes only when it is valid, so a refused seek leaves
// the cursor where it was. On 10 bytes, kIBSeekEnd with -4 gives 6. A target past the end is
// accepted.
tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 target = pos;
  if (mode == kIBSeekCur)
    target = pos_ + pos;
  else if (mode == kIBSeekEnd)
    target = static_cast<int64>(bytes_.size()) + pos;
  else if (mode != kIBSeekSet)
    return kInvalidArgument;
  if (target < 0) return kInvalidArgument;
  pos_ = target;
  if (result != nullptr) *result = pos_;
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (pos == nullptr) return kInvalidArgument;
  *pos = pos_;
  return kResultOk;
}

tresult ParamValueQueue::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Offer<IParamValueQueue>(iid, this, obj)) return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= getPointCount()) return kInvalidArgument;
  sampleOffset = points_[static_cast<size_t>(index)].first;
  value = points_[static_cast<size_t>(index)].second;
  return kResultOk;
}

// Appends without sorting or merging, so points must be added in the order they are to be read,
// and the same offset twice gives two points. index receives the new point's position.
tresult ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  index = getPointCount();
  points_.emplace_back(sampleOffset, value);
  return kResultOk;
}

tresult ParameterChanges::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Offer<IParameterChanges>(iid, this, obj)) return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  return &queues_[static_cast<size_t>(index)];
}

// Keeps one queue per parameter: a known id gets its existing queue back, found by a linear
// search.
IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index) {
  for (size_t i = 0; i < queues_.size(); ++i)
    if (queues_[i].getParameterId() == id) {
      index = static_cast<int32>(i);
      return &queues_[i];
    }
  // The constructor reserves room for at least 256 queues and clear() keeps it. Growing past that
  // would reallocate and leave queue pointers already handed out dangling, so callers must be
  // ready for null.
  if (queues_.size() == queues_.capacity()) return nullptr;  // keep the queues where they are
  index = getParameterCount();
  queues_.emplace_back(id);
  return &queues_.back();
}

// index first receives the queue's position and is then overwritten with the point's; neither is
// used. Without room for a new queue the point is dropped.
void ParameterChanges::Add(ParamID id, int offset, double normalised) {
  int32 index = 0;
  if (IParamValueQueue* q = addParameterData(id, index)) q->addPoint(offset, normalised, index);
}

tresult EventList::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Offer<IEventList>(iid, this, obj)) return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

tresult EventList::getEvent(int32 index, Event& e) {
  if (index < 0 || index >= getEventCount()) return kInvalidArgument;
  e = events_[static_cast<size_t>(index)];
  return kResultOk;
}

// Stores a copy, so the caller's event may be a local variable.
tresult EventList::addEvent(Event& e) {
  events_.push_back(e);
  return kResultOk;
}

// Fields not set here stay zero from the value initialisation. A noteId of -1 means no ID in VST
// 3, so the matching note-off is found by channel and pitch.
Event MakeNoteOn(int offset, int pitch, float velocity) {
  Event e{};
  e.busIndex = 0;
  e.sampleOffset = offset;
  e.type = Event::kNoteOnEvent;
  e.noteOn.channel = 0;
  e.noteOn.pitch = static_cast<int16>(pitch);
  e.noteOn.velocity = velocity;
  e.noteOn.noteId = -1;
  return e;
}

Event MakeNoteOff(int offset, int pitch) {
  Event e{};
  e.busIndex = 0;
  e.sampleOffset = offset;
  e.type = Event::kNoteOffEvent;
  e.noteOff.channel = 0;
  e.noteOff.pitch = static_cast<int16>(pitch);
  e.noteOff.velocity = 0.0f;
  e.noteOff.noteId = -1;
  return e;
}

// The text passes through a 1024-byte buffer, so a longer result cannot come back whole.
std::string ToUtf8(const char16* text, int units) {
  char buffer[1024];
  Utf16ToUtf8(text, units, buffer, sizeof buffer);
  return buffer;
}

}  // namespace ostrel::host
