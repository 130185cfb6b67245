// The module's plug-in factory (IPluginFactory, 2 and 3) and the module entry points.
#pragma once

#include <atomic>
#include <vector>

#include "platform/vst3/plugin_factory.h"

// The module's exports keep default visibility; everything else is hidden. On Windows the
// module's definition file names its exports.
#ifdef _WIN32
#define OSTREL_EXPORT
#else
#define OSTREL_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
OSTREL_EXPORT bool ModuleEntry(void* dlopenHandle);
OSTREL_EXPORT bool ModuleExit();
OSTREL_EXPORT bool InitDll();
OSTREL_EXPORT bool ExitDll();
}

namespace iplug {

// Makes one instance and returns it with one reference (an interface of the instance), or null
// when none came out. Never throws.
using CreateInstanceFunc = Steinberg::FUnknown* (*)();

// [ui-thread] Starts with one reference.
class PluginFactory final : public Steinberg::IPluginFactory3 {
 public:
  explicit PluginFactory(const Steinberg::PFactoryInfo& info) : info_(info) {}
  PluginFactory(const PluginFactory&) = delete;
  PluginFactory& operator=(const PluginFactory&) = delete;

  void RegisterFactoryClass(const Steinberg::PClassInfo2& info, CreateInstanceFunc create);
  Steinberg::uint32 RefCount() const { return refs_.load(); }

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;
  Steinberg::tresult getFactoryInfo(Steinberg::PFactoryInfo* info) override;
  Steinberg::int32 countClasses() override;
  Steinberg::tresult getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
  Steinberg::tresult createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid,
                                    void** obj) override;
  Steinberg::tresult getClassInfo2(Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
  Steinberg::tresult getClassInfoUnicode(Steinberg::int32 index,
                                         Steinberg::PClassInfoW* info) override;
  Steinberg::tresult setHostContext(Steinberg::FUnknown* context) override;

 private:
  ~PluginFactory();
  struct Entry {
    Steinberg::PClassInfo2 info;
    CreateInstanceFunc create;
  };
  Steinberg::PFactoryInfo info_;
  std::vector<Entry> classes_;
  std::atomic<Steinberg::uint32> refs_{1};
  Steinberg::FUnknown* hostContext_ = nullptr;
};

// The module's factory, built by `build` on the first call, returned with one more reference
// for the caller; the module keeps its own reference until ModuleExit, so a host that releases
// every factory it got never leaves us holding a freed one. Null when it could not be built.
// [any-thread] (under the process-wide lock).
PluginFactory* AcquireModuleFactory(const Steinberg::PFactoryInfo& info,
                                    void (*build)(PluginFactory&));
// Drops the module's reference (ModuleExit); the next AcquireModuleFactory builds a new factory.
void ReleaseModuleFactory();

}  // namespace iplug
