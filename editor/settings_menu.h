// The settings menu: the header's last button, drawn with the kit menu icon. Size, theme and
// quality are handled by the button and written to the process-wide settings; the four plain
// commands go by item tag to the action the layout hands it (RunMenuAction). [ui-thread]
#pragma once

#include <functional>
#include <memory>

#include "editor/header_buttons.h"
#include "platform/graphics/popup_menu.h"

namespace iplug::igraphics {
class IGEditorDelegate;
class IGraphics;
}  // namespace iplug::igraphics

namespace ostrel {

// The commands' item tags; not in menu order.
enum MenuActionTag : int {
  MenuOpenPresetFolder = 0,
  MenuManual = 1,
  MenuContactDeveloper = 2,
  MenuWelcomeAtStart = 3,
};

// The query of the feedback mail link.
inline constexpr const char* kFeedbackMailQuery = "?subject=Ostrel%201.1.1%20-%20feedback";

class ZrMenuButton : public ZrHoverControl {
 public:
  // The size items' percentages, in menu order.
  static constexpr int kSizePercents[6] = {75, 100, 125, 150, 175, 200};

  // `action` takes the chosen command's tag; may be empty.
  ZrMenuButton(const iplug::igraphics::IRECT& bounds, std::function<void(int tag)> action);

  // Refreshes every tick from the settings and the marker, then opens the menu (with a graphics).
  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  // Dispatched by the submenu the item sits in.
  void MenuChosen(iplug::igraphics::IPopupMenu* menu, int index) override;
  void Paint(iplug::igraphics::IGraphics& g) override;

  // Sets every tick as a press would, without opening the menu.
  void RefreshTicks();
  iplug::igraphics::IPopupMenu& RootMenu() { return *menu_; }
  iplug::igraphics::IPopupMenu& SizeMenu() { return *sizeMenu_; }
  iplug::igraphics::IPopupMenu& ThemeMenu() { return *themeMenu_; }
  iplug::igraphics::IPopupMenu& QualityMenu() { return *qualityMenu_; }
  iplug::igraphics::IPopupMenu::Item& WelcomeItem() { return *welcomeItem_; }

 private:
  std::function<void(int)> action_;
  std::unique_ptr<iplug::igraphics::IPopupMenu> menu_;
  iplug::igraphics::IPopupMenu* sizeMenu_ = nullptr;
  iplug::igraphics::IPopupMenu::Item* welcomeItem_ = nullptr;
  iplug::igraphics::IPopupMenu* themeMenu_ = nullptr;
  iplug::igraphics::IPopupMenu* qualityMenu_ = nullptr;
};

// The settings menu's commands for `plugin`'s editor `g`: 0 creates the preset folders and posts
// the "Presets" folder, 1 posts the maker's web address, 2 the feedback mail link, 3 toggles the
// welcome screen at start (switching it on shows the card at once). Any other tag: nothing.
void RunMenuAction(iplug::igraphics::IGEditorDelegate& plugin, iplug::igraphics::IGraphics& g,
                   int tag);

}  // namespace ostrel
