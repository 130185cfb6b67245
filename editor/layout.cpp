// The editor layout.
#include "editor/layout.h"

#include <memory>

#include "core/control_tags.h"
#include "core/editor_size.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/keyboard.h"
#include "editor/palette.h"
#include "editor/panel_artwork.h"
#include "editor/panel_controls.h"
#include "editor/panel_sections.h"
#include "editor/popup_menu_style.h"
#include "editor/rear_panel.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

namespace {

using iplug::igraphics::IGEditorDelegate;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

const IRECT kPowerButtonRect(1387, 388, 1405, 412);
const IRECT kPowerLampRect(1393, 354, 1399, 360);
const IRECT kKeyboardRect(70, 468, 1418, 650);
const IRECT kRearPanelRect(64, 72, 1424, 452);

void AttachKeyboardAndRearPanel(IGraphics& g) {
  g.AttachTaggedControl(std::make_unique<TzKeyboard>(kKeyboardRect), TagKeyboard);
  if (iplug::igraphics::IControl* rear =
          g.AttachTaggedControl(std::make_unique<TzRear>(kRearPanelRect), TagRearPanel))
    rear->SetHidden(true);
}

}  // namespace

void BuildEditorLayout(IGEditorDelegate&, IGraphics& g) {
  ResetTextRolesToLastFaces();
  TextScale = 1.f;
  SelectThemePalette(ThemeSetting);
  g.InstallResizeHandle(20.f);
  g.SetEditorScaleLimits(static_cast<float>(kEditorMinScale), static_cast<float>(kEditorMaxScale));
  g.InstallBackgroundPanel(UiColors.background);
  g.EnableHoverTracking();
  // Made before the fonts are bound, so its cells are measured with the label face.
  g.InstallPopupMenuStyle(std::make_unique<OstrelPopupMenu>());
  RegisterEditorFonts(g);
  // The header row attaches here.
  AddInstrumentPanel(g);
  g.AttachUntaggedControl(std::make_unique<TzPower>(kPowerButtonRect, kPowerOff, kPowerLampRect))
      ->SetTooltip("Power: off = silent (soft bypass)");
  AttachKeyboardAndRearPanel(g);
  // Above the panel and its overlays; it becomes this editor's readout when attached.
  g.AttachUntaggedControl(std::make_unique<TzReadout>(g.EditorBounds()));
  // Then, in this order: the key handler, the preset browser and the welcome card.
}

}  // namespace ostrel
