// The editor layout.
#include "editor/layout.h"

#include <memory>

#include "core/editor_size.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/palette.h"
#include "editor/panel_artwork.h"
#include "editor/panel_controls.h"
#include "editor/panel_sections.h"
#include "editor/popup_menu_style.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

void BuildEditorLayout(iplug::igraphics::IGEditorDelegate&, iplug::igraphics::IGraphics& g) {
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

  AddInstrumentPanel(g);
  auto* power = g.AttachUntaggedControl(
      std::make_unique<TzPower>(iplug::igraphics::IRECT(1387, 388, 1405, 412), kPowerOff,
                                iplug::igraphics::IRECT(1393, 354, 1399, 360)));
  power->SetTooltip("Power: off = silent (soft bypass)");
  // The on-screen keyboard and the rear panel go here, between the power button and the readout.

  // Above the panel and its overlays; it becomes this editor's readout when attached.
  g.AttachUntaggedControl(std::make_unique<TzReadout>(g.EditorBounds()));
}

}  // namespace ostrel
