// The editor's popup-menu look: the framework's popup-menu control restyled in the theme colours.
#pragma once

#include "platform/graphics/popup_menu.h"

namespace ostrel {

// Draws menus with UiColors, read at every paint (the base text colour is taken at
// construction): a themed panel without a drop shadow, an accent-tinted highlight, item text in
// the font its script needs, accent check marks, chevrons for submenus, thin separators.
// [ui-thread] made by the layout, painted by the graphics context's frame loop.
class OstrelPopupMenu : public iplug::igraphics::IPopupMenuControl {
 public:
  // The base measures cells with MenuFont (as bound now; "Roboto-Regular" when empty) at
  // 17 x TextScale in UiColors text, centred.
  OstrelPopupMenu();

 protected:
  void DrawMenuPanelBackground(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& panel,
                               float opacity) override;
  void DrawMenuPanelShadow(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& panel,
                           float opacity) override;
  void DrawMenuCellBackground(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& cell,
                              const iplug::igraphics::IPopupMenu::Item& item, bool selected,
                              const iplug::igraphics::IBlend& blend) override;
  void DrawMenuCellText(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& cell,
                        const iplug::igraphics::IPopupMenu::Item& item, bool selected,
                        const iplug::igraphics::IBlend& blend) override;
  void DrawMenuCheckMark(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& mark,
                         const iplug::igraphics::IPopupMenu::Item& item, bool selected,
                         const iplug::igraphics::IBlend& blend) override;
  void DrawMenuSubmenuArrow(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& arrow,
                            const iplug::igraphics::IPopupMenu::Item& item, bool selected,
                            const iplug::igraphics::IBlend& blend) override;
  void DrawMenuSeparator(iplug::igraphics::ICanvas& g, const iplug::igraphics::IRECT& rect,
                         const iplug::igraphics::IBlend& blend) override;
};

}  // namespace ostrel
