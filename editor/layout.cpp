// The editor layout.
#include "editor/layout.h"

#include <memory>

#include "core/editor_size.h"
#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/palette.h"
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
}

}  // namespace ostrel
