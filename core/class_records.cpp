// The module factory's two records, the plug-in's VST 3 class record and the factory's own, made
// from the configuration record.
#include <cstring>

#include "core/ostrel.h"
#include "core/plugin_config.h"
#include "platform/plug/plugin_factory.h"

namespace ostrel {

namespace {

// Both records start as zeroed structs and are filled from OstrelConfig() and fixed VST 3 texts.
// Each accessor builds its record at the first call and afterwards returns a reference to the same
// object, so callers may keep the reference while the module stays loaded.
Steinberg::PClassInfo2 BuildClassInfo() {
  const iplug::Config config = OstrelConfig();
  Steinberg::PClassInfo2 info{};
  // Hosts store this ID in projects and find the plug-in by it, so changing one byte makes saved
  // sessions lose the plug-in.
  static constexpr unsigned char kClassId[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                                 'Q',  'l',  'w',  'k',  'O',  's',  't',  'l'};
  std::memcpy(info.cid, kClassId, sizeof info.cid);
  info.cardinality = Steinberg::kManyInstances;
  // VST 3 hosts look for exactly this category text when they search a factory for audio
  // processors.
  Steinberg::CopyCharField("Audio Module Class", info.category, sizeof info.category);
  Steinberg::CopyCharField(config.pluginName, info.name, sizeof info.name);
  info.classFlags = 2;  // simple mode supported; not distributable
  Steinberg::CopyCharField("Instrument|Synth", info.subCategories, sizeof info.subCategories);
  Steinberg::CopyCharField("", info.vendor, sizeof info.vendor);
  Steinberg::CopyCharField(config.versionText, info.version, sizeof info.version);
  Steinberg::CopyCharField("VST 3.8.0", info.sdkVersion, sizeof info.sdkVersion);
  return info;
}

Steinberg::PFactoryInfo BuildFactoryInfo() {
  const iplug::Config config = OstrelConfig();
  Steinberg::PFactoryInfo info{};
  Steinberg::CopyCharField(config.mfrName, info.vendor, sizeof info.vendor);
  Steinberg::CopyCharField(config.mfrUrl, info.url, sizeof info.url);
  Steinberg::CopyCharField(config.mfrEmail, info.email, sizeof info.email);
  info.flags = Steinberg::PFactoryInfo::kUnicode;
  return info;
}

}  // namespace

const Steinberg::PClassInfo2& ProcessorClassInfo() {
  // Initialising a local static is thread-safe, so two first calls at once still build a single
  // record.
  static const Steinberg::PClassInfo2 info = BuildClassInfo();
  return info;
}

const Steinberg::PFactoryInfo& ModuleFactoryInfo() {
  static const Steinberg::PFactoryInfo info = BuildFactoryInfo();
  return info;
}

}  // namespace ostrel
