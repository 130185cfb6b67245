// The product's configuration record; the version comes from the build (the project's VERSION).
#include "core/plugin_config.h"

#include "core/editor_size.h"
#include "core/params.h"

// Fills a plug-in configuration record from constants, the build's version macros and the editor
// size limits. The two text macros work as a pair: the outer one lets its argument expand before
// the inner one turns it into a string, so a version macro yields its number and not its own name.
#define OSTREL_TEXT_OF(x) #x
#define OSTREL_TEXT(x) OSTREL_TEXT_OF(x)

namespace ostrel {

iplug::Config OstrelConfig() {
  iplug::Config c;
  c.nParams = ParamCount;
  c.nPresets = 1;
  c.channelIOStr = "0-2";
  c.pluginName = "Ostrel";
  c.productName = "Ostrel";
  c.mfrName = "Quillworks";
  c.mfrUrl = "https://quillworks.example";
  c.mfrEmail = "mailto:support@quillworks.example";
  // Minor and patch get one byte each: 1.2.3 packs to 0x010203, and a value above 255 would spill
  // into the field above it.
  c.vendorVersion =
      (OSTREL_VERSION_MAJOR << 16) | (OSTREL_VERSION_MINOR << 8) | OSTREL_VERSION_PATCH;
  c.versionText = OSTREL_TEXT(OSTREL_VERSION_MAJOR) "." OSTREL_TEXT(
      OSTREL_VERSION_MINOR) "." OSTREL_TEXT(OSTREL_VERSION_PATCH);
  c.uniqueID = iplug::FourCharCode("Ostl");
  c.mfrID = iplug::FourCharCode("Qlwk");
  c.latency = 0;
  c.plugDoesMidiIn = true;
  c.plugDoesMidiOut = false;
  c.plugDoesMPE = false;
  c.plugDoesChunks = true;
  c.plugType = iplug::EPlugType::Instrument;
  c.plugHasUI = true;
  c.plugWidth = kEditorBaseWidth;
  c.plugHeight = kEditorBaseHeight;
  c.plugMinWidth = static_cast<int>(kEditorBaseWidth * kEditorMinScale);
  c.plugMaxWidth = static_cast<int>(kEditorBaseWidth * kEditorMaxScale);
  c.plugMinHeight = static_cast<int>(kEditorBaseHeight * kEditorMinScale);
  c.plugMaxHeight = static_cast<int>(kEditorBaseHeight * kEditorMaxScale);
  c.plugHostResize = true;
  c.bundleID = "";
  c.appGroupID = "";
  return c;
}

}  // namespace ostrel
