// The module factory and its one class record.

#include "core/ostrel.h"
#include "platform/plug/plugin_factory.h"

namespace ostrel {

namespace {

// Gives the host the module's factory. GetPluginFactory passes the factory's own record and the
// RegisterClasses callback to AcquireModuleFactory, and the callback registers the plug-in's class
// record paired with NewPluginInstance. The class record is a local static built on first use,
// while the factory record is built anew at each GetPluginFactory call.
Steinberg::PClassInfo2 BuildClassInfo() {
  Steinberg::PClassInfo2 info{};
  static constexpr unsigned char kClassId[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                                 'Q',  'l',  'w',  'k',  'O',  's',  't',  'l'};
  // The ID is 16 raw bytes with no terminating zero, so it is copied by size and not as text.
  std::memcpy(info.cid, kClassId, sizeof info.cid);
  info.cardinality = Steinberg::kManyInstances;
  Steinberg::CopyCharField("Audio Module Class", info.category, sizeof info.category);
  Steinberg::CopyCharField("Ostrel", info.name, sizeof info.name);
  info.classFlags = 2;  // simple mode supported; not distributable
  Steinberg::CopyCharField("Instrument|Synth", info.subCategories, sizeof info.subCategories);
  Steinberg::CopyCharField("", info.vendor, sizeof info.vendor);
  Steinberg::CopyCharField("1.1.1", info.version, sizeof info.version);
  Steinberg::CopyCharField("VST 3.8.0", info.sdkVersion, sizeof info.sdkVersion);
  return info;
}

Steinberg::PFactoryInfo FactoryInfo() {
  Steinberg::PFactoryInfo info{};
  Steinberg::CopyCharField("Quillworks", info.vendor, sizeof info.vendor);
  Steinberg::CopyCharField("https://quillworks.example", info.url, sizeof info.url);
  Steinberg::CopyCharField("mailto:support@quillworks.example", info.email, sizeof info.email);
  info.flags = Steinberg::PFactoryInfo::kUnicode;
  return info;
}

void RegisterClasses(iplug::PluginFactory& factory) {
  factory.RegisterFactoryClass(ProcessorClassInfo(), &NewPluginInstance);
}

}  // namespace

const Steinberg::PClassInfo2& ProcessorClassInfo() {
  static const Steinberg::PClassInfo2 info = BuildClassInfo();
  return info;
}

}  // namespace ostrel

// Hosts look this symbol up by name, which C linkage keeps unmangled. An exception must not cross
// into the host, so a failure becomes a null factory.
extern "C" OSTREL_EXPORT Steinberg::IPluginFactory* GetPluginFactory() {
  try {
    return iplug::AcquireModuleFactory(ostrel::FactoryInfo(), &ostrel::RegisterClasses);
  } catch (...) {
    return nullptr;
  }
}
