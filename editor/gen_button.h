// The GEN button of the header: a press on its body asks the plug-in for a freshly generated
// sound of the current kind; its 24-unit arrow zone on the right opens the menu of the six
// kinds, and a choice there makes that kind current and generates at once. It shows no progress:
// the plug-in drops a request that comes while a generation runs. [ui-thread]
#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/icontrol.h"
#include "platform/graphics/popup_menu.h"

namespace ostrel {

// [ui-thread] the kind the GEN buttons of every editor in the process generate; 0 (Bass) at load,
// never saved. Written only by a GEN button's kind menu.
extern int32_t CurrentGenKind;

class TzGenButton : public iplug::igraphics::IControl {
 public:
  static constexpr float kArrowZoneWidth = 24.f;
  // The kind name's size, and the least share of it a long name is shrunk to.
  static constexpr float kKindNameSize = 11.f;
  static constexpr float kKindNameLeastShare = 0.6f;

  explicit TzGenButton(const iplug::igraphics::IRECT& bounds);

  // In the arrow zone: opens the kind menu (with a graphics); elsewhere: GenerateCurrentKind.
  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  // A kind 0..5 becomes current and generates; a dismissed menu changes nothing.
  void MenuChosen(iplug::igraphics::IPopupMenu* menu, int index) override;
  void Paint(iplug::igraphics::IGraphics& g) override;

  // Ticks the current kind in the menu and sends MsgGenerate with it.
  void GenerateCurrentKind();
  bool InArrowZone(float x, float y) const;
  // The size the upper-cased kind name is drawn at, 6.6 to 11.
  float KindNameSize(iplug::igraphics::ICanvas& g) const;
  iplug::igraphics::IPopupMenu& KindMenu() { return *kindMenu_; }
  // -1 off the button, 0 over the body, 1 over the arrow zone.
  int HoverZone() const { return hoverZone_; }

 private:
  std::unique_ptr<iplug::igraphics::IPopupMenu> kindMenu_;
  int hoverZone_ = -1;
};

}  // namespace ostrel
