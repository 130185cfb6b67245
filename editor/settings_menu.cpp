// The settings menu.
#include "editor/settings_menu.h"

#include <cmath>
#include <string>

#include "core/control_tags.h"
#include "core/editor_requests.h"
#include "core/editor_size.h"
#include "core/settings.h"
#include "editor/head_strip.h"
#include "editor/header_actions.h"
#include "editor/kit_painters.h"
#include "editor/welcome_card.h"
#include "platform/graphics/igraphics.h"
#include "presets/user_presets.h"

namespace ostrel {

using iplug::igraphics::IGEditorDelegate;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;
using iplug::igraphics::NewPopupMenu;

namespace {

// These values are what ThemeSetting holds, and they match the order of the Theme submenu's items.
constexpr int kThemeLight = 0;
constexpr int kThemeDark = 1;

}  // namespace

ZrMenuButton::ZrMenuButton(const IRECT& bounds, std::function<void(int)> action)
    : ZrHoverControl(bounds), action_(std::move(action)), menu_(NewPopupMenu()) {
  auto size = NewPopupMenu("Size");
  // The items follow kSizePercents one to one; RefreshTicks and MenuChosen use an item's index as
  // the index into that array.
  for (int percent : kSizePercents) size->AddMenuItem(std::to_string(percent) + " %");
  auto theme = NewPopupMenu("Theme");
  theme->AddMenuItem("Light");
  theme->AddMenuItem("Dark");
  auto quality = NewPopupMenu("Quality");
  // The position carries the meaning: index 0 is high quality and index 1 eco, both when ticking
  // and when choosing.
  quality->AddMenuItem("High - 8x oversampling (true scream at 44.1/48 kHz)");
  quality->AddMenuItem("Eco - 4x oversampling (half the CPU)");

  // The plain pointers must be taken before the moves below empty the unique_ptrs. The root menu
  // then owns the submenus, so the pointers hold as long as menu_ does.
  sizeMenu_ = size.get();
  themeMenu_ = theme.get();
  qualityMenu_ = quality.get();
  menu_->AddMenuItem("Size", std::move(size));
  menu_->AddMenuItem("Theme", std::move(theme));
  menu_->AddMenuItem("Quality", std::move(quality));
  menu_->AddMenuSeparator();
  menu_->AddMenuItem("Open preset folder", nullptr, MenuOpenPresetFolder);
  menu_->AddMenuItem("Manual", nullptr, MenuManual);
  welcomeItem_ = menu_->AddMenuItem("Welcome screen at start", nullptr, MenuWelcomeAtStart);
  menu_->AddMenuSeparator();
  menu_->AddMenuItem("Contact the developer", nullptr, MenuContactDeveloper);
  SetTooltip("Size, theme, quality, presets folder, manual");
}

void ZrMenuButton::RefreshTicks() {
  welcomeItem_->SetChecked(NeedsWelcome());
  const IGraphics* g = Graphics();
  // The size tick follows the scale really drawn, not the saved one. A scale of 1.25 gives 125 and
  // ticks that item; 1.1 gives 110 and ticks none. Rounding removes float error, and without
  // graphics 100 is assumed.
  const long percent = g != nullptr ? std::lround(g->GetDrawScale() * 100.0) : 100;
  for (int i = 0; i < sizeMenu_->ItemCount(); ++i)
    sizeMenu_->ItemAt(i)->SetChecked(kSizePercents[i] == percent);
  themeMenu_->CheckItemAlone(ThemeSetting == kThemeDark ? 1 : 0);
  qualityMenu_->CheckItemAlone(HighQualityOversampling.load() ? 0 : 1);
}

void ZrMenuButton::PressAt(float, float, const MouseMods&) {
  // The settings can change while the menu is closed, so the ticks are set anew before each
  // opening.
  RefreshTicks();
  if (IGraphics* g = Graphics()) g->ShowControlMenu(*this, *menu_, Bounds().GetPadded(4.f));
}

void ZrMenuButton::MenuChosen(IPopupMenu* menu, int index) {
  if (menu == nullptr) return;
  IGraphics* g = Graphics();
  // The menu's address tells which submenu was used, since the index alone means something
  // different in each.
  if (menu == sizeMenu_) {
    // The index goes straight into kSizePercents, so it is checked at both ends; without graphics
    // the saved scale stays unchanged too.
    if (index < 0 || index >= sizeMenu_->ItemCount() || g == nullptr) return;
    // Index 2, for example, is 125 percent and gives a scale of 1.25.
    UiScale = static_cast<float>(kSizePercents[index]) / 100.f;
    SaveUiConfigQuietly();
    g->ResizeEditorArea(kEditorBaseWidth, kEditorBaseHeight, UiScale, true);
  } else if (menu == qualityMenu_) {
    if (index < 0) return;
    HighQualityOversampling.exchange(index == 0);
    SaveUiConfigQuietly();
  } else if (menu == themeMenu_) {
    if (index < 0) return;
    const int theme = index == 1 ? kThemeDark : kThemeLight;
    // Choosing the theme already in use neither writes the settings nor asks for a rebuild.
    if (theme == ThemeSetting) return;
    ThemeSetting = theme;
    SaveUiConfigQuietly();
    // The editor is only noted for a rebuild here, because this control's own callback is still
    // running.
    if (g != nullptr) PendingRebuild = &g->GetDelegate();
  } else {
    const IPopupMenu::Item* item = menu->ItemAt(index);
    // Plain commands arrive through the root menu and are told apart by tag, so reordering them
    // does no harm. Negative tags and an empty action are ignored.
    if (item != nullptr && item->Tag() >= 0 && action_) action_(item->Tag());
  }
}

void ZrMenuButton::Paint(IGraphics& g) {
  DrawKitButton(g, Bounds(), {}, KitIconMenu, false, IsHovered(), true, 11.f);
}

void RunMenuAction(IGEditorDelegate& plugin, IGraphics& g, int tag) {
  switch (tag) {
    case MenuOpenPresetFolder: {
      // The folders are created first, so that the one posted for opening can exist on a fresh
      // installation.
      EnsurePresetFolders();
      const char* folder = GetPresetsFolder();
      // Without a usable path nothing is posted.
      if (folder != nullptr && folder[0] != '\0')
        PostDeferredOpen(plugin, DeferredOpenKind::Folder, folder);
      break;
    }
    case MenuManual:
      PostDeferredOpen(plugin, DeferredOpenKind::WebLink, MakerWebAddress());
      break;
    case MenuContactDeveloper:
      PostDeferredOpen(plugin, DeferredOpenKind::WebLink,
                       std::string(MakerMailAddress()) + kFeedbackMailQuery);
      break;
    case MenuWelcomeAtStart: {
      const bool shown = NeedsWelcome();
      SetOnboarded(!shown);
      if (shown) break;
      auto* card = dynamic_cast<Qo88Welcome*>(g.ControlByTag(TagWelcome));
      // The cast gives null both for a missing control and for one of another type; there is then
      // no card to show.
      if (card == nullptr) break;
      card->SetShowAtStart(NeedsWelcome());
      card->SetHidden(false);
      g.MarkAllControlsDirty();
      break;
    }
    default:
      break;
  }
}

}  // namespace ostrel
