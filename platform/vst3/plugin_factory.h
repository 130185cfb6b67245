// The module's factory: the records a host reads and IPluginFactory, 2 and 3.
#pragma once

#include <cstddef>

#include "platform/vst3/funknown.h"

namespace Steinberg {

// Fixed-size records describe the module and its classes to the host, and three factory interfaces
// fill them in. A host asks for the class count, reads one record per index, then passes that
// record's cid to createInstance. Each later interface inherits the earlier one and appends slots,
// so the order of the virtual methods is part of the binary contract.
struct PFactoryInfo {
  enum FactoryFlags : int32 {
    kNoFlags = 0,
    kClassesDiscardable = 1,
    kLicenseCheck = 2,
    kComponentNonDiscardable = 8,
    kUnicode = 16
  };
  char8 vendor[64];
  char8 url[256];
  char8 email[128];
  int32 flags;
};
static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, flags) == 448);

inline constexpr int32 kManyInstances = 0x7FFFFFFF;

struct PClassInfo {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
};
static_assert(sizeof(PClassInfo) == 116);

struct PClassInfo2 {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char8 vendor[64];
  char8 version[64];
  char8 sdkVersion[64];
};
static_assert(sizeof(PClassInfo2) == 440);
// The fields of PClassInfo come first, 16 + 4 + 32 + 64 = 116 bytes, so classFlags starts where
// that record ends.
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, sdkVersion) == 376);

struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char16 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};
static_assert(sizeof(PClassInfoW) == 696);
// Only name, vendor, version and sdkVersion widen to two bytes a character: name takes 128 bytes,
// which moves classFlags to 16 + 4 + 32 + 128 = 180.
static_assert(offsetof(PClassInfoW, classFlags) == 180 && offsetof(PClassInfoW, sdkVersion) == 568);

// Host-facing. [any-thread] the host chooses, usually its UI thread.
class IPluginFactory : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 countClasses() = 0;
  virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
  // Both ids are 16 raw bytes despite the string type; they may contain zeros, so string functions
  // would cut them short.
  virtual tresult createInstance(FIDString cid, FIDString iidWanted, void** obj) = 0;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  // Hides the inherited iid, so queryInterface has to match each interface's id separately.
  static constexpr FUID iid = FUID::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
  virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  static constexpr FUID iid = FUID::FromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
  virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  virtual tresult setHostContext(FUnknown* context) = 0;
};

}  // namespace Steinberg
