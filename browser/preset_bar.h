// The preset bar: the current-preset state in the header, the operations on it (stepping,
// choosing a factory preset, a user preset or INIT, asking the plug-in to save, opening the
// browser) and the plug-in's answers; `ZrPresetField` is the control that draws it.
// [ui-thread] throughout: pointer events, paint, the browser's callbacks, the shortcuts and the
// plug-in's answers (which arrive inside SendEditorMessage). No lock.
#pragma once

#include <cstdint>
#include <string>

#include "editor/shortcuts.h"
#include "platform/graphics/icontrol.h"

namespace ostrel {

class OstrelBrowser;

// The current sound. A user preset is known by its name and folder; its index into the
// browser's store is looked up again after every rescan, since a rescan renumbers the store.
struct PresetBarState {
  bool user = false;
  bool init = false;
  int32_t userIndex = -1;     // into the browser's store; -1 when the preset is not stored
  int32_t factoryIndex = -1;  // into the factory bank; -1 when none
  std::string name;           // the user preset's name; empty for factory and init
  std::string folder;         // the user preset's folder; empty at the top of "User"
};

class OstrelPresetBar : public iplug::igraphics::IControl, public PresetStepper {
 public:
  explicit OstrelPresetBar(const iplug::igraphics::IRECT& bounds);

  // The browser whose store the bar steps through (not owned); null when there is none.
  void SetBrowser(OstrelBrowser* browser) { browser_ = browser; }
  OstrelBrowser* Browser() const { return browser_; }
  const PresetBarState& Current() const { return current_; }

  // "<category> / <name>" of a bank record; empty halves for an index outside the bank.
  static std::string FactoryPresetTitle(int index);
  // What the field shows: "Init", a user preset's name (an em dash when empty) or the factory
  // title of the clamped index.
  std::string CurrentPresetLabel() const;
  // Tells the plug-in the current name: empty for INIT, "<folder>/<name>" or "<name>" for a
  // user preset, the factory title otherwise.
  void SendPresetName();

  // -1 or +1 through the factory bank and then the user presets, wrapping. A preset that does
  // not load is passed over in the same direction, once round at most.
  void StepPreset(int delta) override;
  // Both answer false when nothing was chosen or the plug-in could not load the preset.
  bool SelectFactoryPreset(int index);
  void SelectInitPreset();
  bool SelectUserPreset(int index);
  // The browser's save callback; the plug-in answers inside the send.
  void RequestSave(const std::string& path, const std::string& name, const std::string& description,
                   const std::string& category);
  void OpenBrowser();
  void OpenBrowserToSave();
  // The browser rescanned its store: both states find their user preset again by name and
  // folder (-1 when it is gone).
  void StoreRescanned();

  void ReceiveMessage(int msgTag, int dataSize, const void* data) override {
    HandlePluginMessage(msgTag, dataSize, data);
  }
  // MsgPresetResult (exactly 4 bytes) and MsgPresetName (a NUL within the data); anything else
  // is ignored.
  void HandlePluginMessage(int msgTag, int dataSize, const void* data);

 private:
  void RememberBarState() { remembered_ = current_; }
  // The browser's current-preset marks from a state.
  void SetBrowserMarks(const PresetBarState& state);
  void SendToPlugin(int msgTag, int dataSize, const void* data);
  void OpenWith(bool save);
  // Sends a load; false when the plug-in answered that it failed.
  bool SendLoad(const std::string& what);

  PresetBarState current_;
  PresetBarState remembered_;
  OstrelBrowser* browser_ = nullptr;
  bool loadFailed_ = false;  // the answer to the load being sent
};

class ZrPresetField : public OstrelPresetBar {
 public:
  enum Zone : int { ZoneNone = -1, ZonePrevious, ZoneNext, ZoneName, ZoneSave, ZoneInit };

  explicit ZrPresetField(const iplug::igraphics::IRECT& bounds);

  // The zone under a point, tested previous, next, INIT, save, name; ZoneNone in the gaps.
  int ZoneAt(float x, float y) const;
  int HoverZone() const { return hoverZone_; }

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  void Paint(iplug::igraphics::IGraphics& g) override;

 private:
  int hoverZone_ = ZoneNone;
};

}  // namespace ostrel
