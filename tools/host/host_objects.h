// The host-side objects a VST 3 host hands to a plug-in: application context, component
// handler, memory stream, parameter changes and event list. Owned by the host (release never
// deletes); they must outlive the plug-in objects that hold them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst3/vst3.h"

namespace ostrel::host {

class HostApplication final : public Steinberg::Vst::IHostApplication,
                              public Steinberg::Vst::IPlugInterfaceSupport {
 public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return ++refs_; }
  Steinberg::uint32 release() override { return --refs_; }  // the host owns it
  Steinberg::uint32 refs_ = 1;
  Steinberg::tresult getName(Steinberg::Vst::String128 name) override;
  Steinberg::tresult createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override;
  Steinberg::tresult isPlugInterfaceSupported(const Steinberg::TUID iid) override;
};

// The host's context menu: an empty menu that records its popup into its handler's calls.
class ComponentHandler;
class HostContextMenu final : public Steinberg::Vst::IContextMenu {
 public:
  explicit HostContextMenu(ComponentHandler& owner) : owner_(owner) {}
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return ++refs_; }
  Steinberg::uint32 release() override { return --refs_; }  // the host owns it
  Steinberg::uint32 refs_ = 1;
  Steinberg::int32 getItemCount() override { return 0; }
  Steinberg::tresult getItem(Steinberg::int32, Steinberg::Vst::IContextMenuItem&,
                             Steinberg::Vst::IContextMenuTarget**) override {
    return Steinberg::kInvalidArgument;
  }
  Steinberg::tresult addItem(const Steinberg::Vst::IContextMenuItem&,
                             Steinberg::Vst::IContextMenuTarget*) override {
    return Steinberg::kResultOk;
  }
  Steinberg::tresult removeItem(const Steinberg::Vst::IContextMenuItem&,
                                Steinberg::Vst::IContextMenuTarget*) override {
    return Steinberg::kResultOk;
  }
  Steinberg::tresult popup(Steinberg::Vst::UCoord x, Steinberg::Vst::UCoord y) override;

 private:
  ComponentHandler& owner_;
};

// Records every call the plug-in makes; `groupEdits` false makes it offer no IComponentHandler2,
// `contextMenus` false no IComponentHandler3.
class ComponentHandler final : public Steinberg::Vst::IComponentHandler,
                               public Steinberg::Vst::IComponentHandler2,
                               public Steinberg::Vst::IComponentHandler3 {
 public:
  struct Call {
    // "begin", "perform", "end", "restart", "dirty", "startGroup", "finishGroup",
    // "contextMenu" (id; value 1 when a view was given), "popup" (value = x, id = y)
    std::string what;
    Steinberg::Vst::ParamID id = 0;
    double value = 0.0;
  };
  explicit ComponentHandler(bool groupEdits = true, bool contextMenus = true)
      : groupEdits_(groupEdits), contextMenus_(contextMenus) {}
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return ++refs_; }
  Steinberg::uint32 release() override { return --refs_; }  // the host owns it
  Steinberg::uint32 refs_ = 1;
  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id,
                                 Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult restartComponent(Steinberg::int32 flags) override;
  Steinberg::tresult setDirty(Steinberg::TBool state) override;
  Steinberg::tresult requestOpenEditor(Steinberg::FIDString name) override;
  Steinberg::tresult startGroupEdit() override;
  Steinberg::tresult finishGroupEdit() override;
  Steinberg::Vst::IContextMenu* createContextMenu(Steinberg::IPlugView* view,
                                                  const Steinberg::Vst::ParamID* id) override;

  void OfferGroupEdits(bool on) { groupEdits_ = on; }

  std::vector<Call> calls;

 private:
  bool groupEdits_;
  bool contextMenus_;
  HostContextMenu menu_{*this};
};

class MemoryStream final : public Steinberg::IBStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return ++refs_; }
  Steinberg::uint32 release() override { return --refs_; }  // the host owns it
  Steinberg::uint32 refs_ = 1;
  Steinberg::tresult read(void* buffer, Steinberg::int32 numBytes,
                          Steinberg::int32* numBytesRead) override;
  Steinberg::tresult write(void* buffer, Steinberg::int32 numBytes,
                           Steinberg::int32* numBytesWritten) override;
  Steinberg::tresult seek(Steinberg::int64 pos, Steinberg::int32 mode,
                          Steinberg::int64* result) override;
  Steinberg::tresult tell(Steinberg::int64* pos) override;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void Rewind() { pos_ = 0; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
};

class ParamValueQueue final : public Steinberg::Vst::IParamValueQueue {
 public:
  explicit ParamValueQueue(Steinberg::Vst::ParamID id = 0) : id_(id) {}
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return ++refs_; }
  Steinberg::uint32 release() override { return --refs_; }  // the host owns it
  Steinberg::uint32 refs_ = 1;
  Steinberg::Vst::ParamID getParameterId() override { return id_; }
  Steinberg::int32 getPointCount() override {
    return static_cast<Steinberg::int32>(points_.size());
  }
  Steinberg::tresult getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                              Steinberg::Vst::ParamValue& value) override;
  Steinberg::tresult addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                              Steinberg::int32& index) override;

 private:
  Steinberg::Vst::ParamID id_;
  std::vector<std::pair<Steinberg::int32, double>> points_;
};

class ParameterChanges final : public Steinberg::Vst::IParameterChanges {
 public:
  ParameterChanges() { queues_.reserve(256); }
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return ++refs_; }
  Steinberg::uint32 release() override { return --refs_; }  // the host owns it
  Steinberg::uint32 refs_ = 1;
  Steinberg::int32 getParameterCount() override {
    return static_cast<Steinberg::int32>(queues_.size());
  }
  Steinberg::Vst::IParamValueQueue* getParameterData(Steinberg::int32 index) override;
  Steinberg::Vst::IParamValueQueue* addParameterData(const Steinberg::Vst::ParamID& id,
                                                     Steinberg::int32& index) override;
  // A point for `id`, its queue made when new.
  void Add(Steinberg::Vst::ParamID id, int offset, double normalised);
  void Clear() { queues_.clear(); }

 private:
  std::vector<ParamValueQueue> queues_;
};

class EventList final : public Steinberg::Vst::IEventList {
 public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return ++refs_; }
  Steinberg::uint32 release() override { return --refs_; }  // the host owns it
  Steinberg::uint32 refs_ = 1;
  Steinberg::int32 getEventCount() override {
    return static_cast<Steinberg::int32>(events_.size());
  }
  Steinberg::tresult getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
  Steinberg::tresult addEvent(Steinberg::Vst::Event& e) override;
  void Clear() { events_.clear(); }

 private:
  std::vector<Steinberg::Vst::Event> events_;
};

// A note-on or note-off event on bus 0, channel 0.
Steinberg::Vst::Event MakeNoteOn(int offset, int pitch, float velocity);
Steinberg::Vst::Event MakeNoteOff(int offset, int pitch);

// A text field from the plug-in as UTF-8, read within its `units` code units.
std::string ToUtf8(const Steinberg::char16* text, int units);
template <size_t N>
std::string ToUtf8(const Steinberg::char16 (&field)[N]) {
  return ToUtf8(field, static_cast<int>(N));
}

}  // namespace ostrel::host
