// The plug-in factory and the module entry points.
#include "platform/plug/plugin_factory.h"

#include <cstring>
#include <new>

#include "platform/os/process_lock.h"
#include "platform/vst3/funknown.h"

namespace iplug {

using namespace Steinberg;

namespace {
// Describes a module's plug-in classes to the host and makes instances of them. One shared factory
// is built on demand by AcquireModuleFactory, whose `build` callback fills it through
// RegisterFactoryClass; the host then reads the entries by index and hands a class ID to
// createInstance. Reference counts decide when the factory is deleted. The module's own reference
// goes when an exit brings the entry count to zero.
PluginFactory* gModuleFactory = nullptr;  // guarded by the process-wide lock
int gModuleEntries = 0;                   // guarded by the process-wide lock

// A char field may fill its whole size with no terminator: never read past it.
template <size_t N>
void FieldToUtf16(const char (&field)[N], char16* out, int capacity) {
  char text[N + 1];
  // N comes from the array's type, so a 64-byte field filled to its end is copied whole and closed
  // at text[64].
  std::memcpy(text, field, N);
  text[N] = 0;
  Utf8ToUtf16Field(text, out, capacity);
}
}  // namespace

PluginFactory::~PluginFactory() {
  if (hostContext_ != nullptr) hostContext_->release();
}

void PluginFactory::RegisterFactoryClass(const PClassInfo2& info, CreateInstanceFunc create) {
  classes_.push_back(Entry{info, create});
}

tresult PluginFactory::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknown::iid.Matches(iid) || IPluginFactory::iid.Matches(iid) ||
      IPluginFactory2::iid.Matches(iid) || IPluginFactory3::iid.Matches(iid)) {
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 PluginFactory::addRef() {
  return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 PluginFactory::release() {
  // fetch_sub returns the count before the drop, so a count of 1 gives 0 here. The result stays in
  // a local because no member may be read after the delete.
  const uint32 left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

tresult PluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  *info = info_;
  return kResultOk;
}

int32 PluginFactory::countClasses() {
  return static_cast<int32>(classes_.size());
}

tresult PluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return kInvalidArgument;
  const PClassInfo2& c = classes_[static_cast<size_t>(index)].info;
  std::memcpy(info->cid, c.cid, sizeof info->cid);
  info->cardinality = c.cardinality;
  std::memcpy(info->category, c.category, sizeof info->category);
  std::memcpy(info->name, c.name, sizeof info->name);
  return kResultOk;
}

tresult PluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return kInvalidArgument;
  *info = classes_[static_cast<size_t>(index)].info;
  return kResultOk;
}

tresult PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return kInvalidArgument;
  const PClassInfo2& c = classes_[static_cast<size_t>(index)].info;
  *info = PClassInfoW{};
  std::memcpy(info->cid, c.cid, sizeof info->cid);
  info->cardinality = c.cardinality;
  std::memcpy(info->category, c.category, sizeof info->category);
  // The four text fields are widened to UTF-16; category and subCategories stay single-byte text
  // in PClassInfoW and are copied as they are.
  FieldToUtf16(c.name, info->name, 64);
  info->classFlags = c.classFlags;
  std::memcpy(info->subCategories, c.subCategories, sizeof info->subCategories);
  FieldToUtf16(c.vendor, info->vendor, 64);
  FieldToUtf16(c.version, info->version, 64);
  FieldToUtf16(c.sdkVersion, info->sdkVersion, 64);
  return kResultOk;
}

tresult PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (cid == nullptr || iid == nullptr) return kInvalidArgument;
  // The first entry with a matching ID settles the result, even when its create function yields
  // nothing, so a second entry registered under the same ID is never reached.
  for (const Entry& entry : classes_) {
    if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) != 0) continue;
    FUnknown* instance = entry.create != nullptr ? entry.create() : nullptr;
    if (instance == nullptr) return kOutOfMemory;
    const tresult result = instance->queryInterface(iid, obj);
    instance->release();  // the caller holds the reference queryInterface added, or none
    return result == kResultOk ? kResultOk : kNoInterface;
  }
  return kInvalidArgument;
}

tresult PluginFactory::setHostContext(FUnknown* context) {
  // Adding before releasing matters when the host passes the context already held: the other order
  // could drop its last reference and then store a dead pointer.
  if (context != nullptr) context->addRef();
  if (hostContext_ != nullptr) hostContext_->release();
  hostContext_ = context;
  return kResultOk;
}

PluginFactory* AcquireModuleFactory(const PFactoryInfo& info, void (*build)(PluginFactory&)) {
  ScopedProcessLock lock;
  if (gModuleFactory == nullptr) {
    PluginFactory* factory = new (std::nothrow) PluginFactory(info);
    if (factory == nullptr) return nullptr;
    try {
      if (build != nullptr) build(*factory);
    } catch (...) {
      // Drops the only reference, which deletes the half-filled factory. gModuleFactory is still
      // null, so the next call builds afresh.
      factory->release();
      return nullptr;
    }
    gModuleFactory = factory;  // the module's own reference
  }
  // A new factory goes from 1 to 2 here; the host's release brings it back to 1, and
  // ReleaseModuleFactory takes it to 0.
  gModuleFactory->addRef();
  return gModuleFactory;
}

void ReleaseModuleFactory() {
  ScopedProcessLock lock;
  if (gModuleFactory != nullptr) gModuleFactory->release();
  // Cleared even if a host still holds references: that factory lives until the host's last
  // release, but is no longer handed out.
  gModuleFactory = nullptr;
}

}  // namespace iplug

extern "C" {

OSTREL_EXPORT bool ModuleEntry(void*) {
  iplug::ScopedProcessLock lock;
  ++iplug::gModuleEntries;
  return true;
}

OSTREL_EXPORT bool ModuleExit() {
  {
    iplug::ScopedProcessLock lock;
    // An exit with no matching entry leaves the count at 0 and goes on to the release, which
    // accepts a null factory.
    if (iplug::gModuleEntries > 0) --iplug::gModuleEntries;
    if (iplug::gModuleEntries > 0) return true;
  }
  // The inner block has ended, so the lock is given up before ReleaseModuleFactory takes it.
  iplug::ReleaseModuleFactory();
  return true;
}

OSTREL_EXPORT bool InitDll() {
  return ModuleEntry(nullptr);
}

OSTREL_EXPORT bool ExitDll() {
  return ModuleExit();
}
}
