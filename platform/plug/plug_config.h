// The configuration record a plug-in hands to the framework at construction.
#pragma once

#include <cstdint>

namespace iplug {

enum class EPlugType { Effect, Instrument, MidiEffect };

struct Config {
  int nParams = 0;
  int nPresets = 1;
  const char* channelIOStr = "0-2";  // inputs-outputs
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  const char* mfrUrl = "";
  const char* mfrEmail = "";     // "mailto:..."
  int32_t vendorVersion = 0;     // 0xMMMMmmbb
  const char* versionText = "";  // "major.minor.patch"
  int32_t uniqueID = 0;
  int32_t mfrID = 0;
  int latency = 0;
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = true;
  EPlugType plugType = EPlugType::Effect;
  bool plugHasUI = false;
  int plugWidth = 0;  // the editor's base size
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  bool plugHostResize = false;
  const char* bundleID = "";
  const char* appGroupID = "";
};

// Four ASCII characters as the big-endian 32-bit code: "Ostl" -> 0x4F73746C.
constexpr int32_t FourCharCode(const char (&c)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(c[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(c[3])));
}

}  // namespace iplug
