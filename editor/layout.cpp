// The editor layout.
#include "editor/layout.h"

#include <memory>

#include "core/editor_size.h"
#include "core/control_tags.h"
#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/keyboard.h"
#include "editor/palette.h"
#include "editor/popup_menu_style.h"
#include "editor/rear_panel.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

namespace {

using iplug::igraphics::IGEditorDelegate;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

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
  // The instrument panel and its power button attach here.
  AttachKeyboardAndRearPanel(g);
  // Then, in this order: the value readout, the key handler, the preset browser and the
  // welcome card.
}

}  // namespace ostrel
