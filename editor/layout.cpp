// The editor layout.
#include "editor/layout.h"

#include <memory>

#include "core/control_tags.h"
#include "core/editor_size.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/gen_button.h"
#include "editor/head_strip.h"
#include "editor/header_actions.h"
#include "editor/header_buttons.h"
#include "editor/keyboard.h"
#include "editor/kit_painters.h"
#include "editor/palette.h"
#include "editor/panel_controls.h"
#include "editor/panel_sections.h"
#include "editor/passive_controls.h"
#include "editor/popup_menu_style.h"
#include "editor/rear_panel.h"
#include "editor/settings_menu.h"
#include "editor/shortcuts.h"
#include "editor/welcome_card.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

namespace {

using iplug::igraphics::IGEditorDelegate;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

using iplug::igraphics::IControl;

const IRECT kHeadStripRect(0, 0, 1488, 60);
constexpr float kHeadStripInset = 24.f;
// The header buttons' row.
constexpr float kHeaderTop = 18.f;
// The row is 24 units high, with 18 units of the 60-unit head strip above it and 18 below.
constexpr float kHeaderBottom = 42.f;
IRECT HeaderCell(float left, float right) {
  return IRECT(left, kHeaderTop, right, kHeaderBottom);
}

// The button and its lamp share the centre line x = 1396; move them together.
const IRECT kPowerButtonRect(1387, 388, 1405, 412);
const IRECT kPowerLampRect(1393, 354, 1399, 360);
// 1348 units wide for 28 white keys, about 48.1 units each.
const IRECT kKeyboardRect(70, 468, 1418, 650);
// Ends at 452, above the keyboard's top at 468, so the keys stay uncovered while the rear panel is
// shown.
const IRECT kRearPanelRect(64, 72, 1424, 452);

// The rear panel is attached hidden, so every build of the layout starts with it closed;
// ToggleRearPanel shows it later.
void AttachKeyboardAndRearPanel(IGraphics& g) {
  g.AttachTaggedControl(std::make_unique<TzKeyboard>(kKeyboardRect), TagKeyboard);
  if (iplug::igraphics::IControl* rear =
          g.AttachTaggedControl(std::make_unique<TzRear>(kRearPanelRect), TagRearPanel))
    rear->SetHidden(true);
}

// Accepts null so that the result of an attach call can be passed straight in.
void WithTooltip(IControl* control, const char* tooltip) {
  if (control != nullptr) control->SetTooltip(tooltip);
}

void AttachHeadStrip(IGraphics& g) {
  g.AttachUntaggedControl(std::make_unique<Tz88Head>(kHeadStripRect, kHeadStripInset));
}

// Everything right of the preset field: A/B, undo and redo, GEN, lettering, rear panel, settings.
void AttachHeaderButtons(IGEditorDelegate& plugin, IGraphics& g) {
  // The indices 0 and 1 are what each button compares with the slot the plug-in answers. Both
  // start from current slot 0, so A counts as selected until an answer says otherwise.
  WithTooltip(
      g.AttachTaggedControl(std::make_unique<ZrSlotButton>(HeaderCell(792, 820), 0, "A"), TagSlotA),
      "Slot A · switch to compare (key T)");
  WithTooltip(
      g.AttachTaggedControl(std::make_unique<ZrSlotButton>(HeaderCell(822, 850), 1, "B"), TagSlotB),
      "Slot B · starts as a copy of what you hear");
  // The button actions run long after this function has returned, so they hold plain pointers; the
  // plug-in and the graphics must outlive the buttons.
  IGEditorDelegate* p = &plugin;
  // The empty label leaves the icon alone. The second function is the enabled test, which the
  // button polls, so nothing here has to tell it about history changes.
  WithTooltip(g.AttachTaggedControl(std::make_unique<ZrButton>(
                                        HeaderCell(866, 892), std::string(), [p] { SendUndo(*p); },
                                        [p] { return CanUndo(*p); }, KitIconUndo, 11.f),
                                    TagUndo),
              "Undo (64 steps)");
  WithTooltip(g.AttachTaggedControl(std::make_unique<ZrButton>(
                                        HeaderCell(894, 920), std::string(), [p] { SendRedo(*p); },
                                        [p] { return CanRedo(*p); }, KitIconRedo, 11.f),
                                    TagRedo),
              "Redo");
  g.AttachUntaggedControl(std::make_unique<TzGenButton>(HeaderCell(934, 1052)));
  // The label is chosen once, at build time. It follows a press only because ToggleLettering asks
  // for a rebuild, which runs this code again. The null enabled test means always enabled.
  WithTooltip(g.AttachUntaggedControl(std::make_unique<ZrButton>(
                  HeaderCell(1062, 1114), LatinLettering ? "ABC" : "АБВ",
                  [p] { ToggleLettering(*p); }, nullptr, KitIconNone, 10.f)),
              "Panel lettering: the original Cyrillic or Latin");
  IGraphics* gp = &g;
  WithTooltip(g.AttachUntaggedControl(std::make_unique<ZrButton>(
                  HeaderCell(1122, 1218), "REAR PANEL", [gp] { ToggleRearPanel(*gp); }, nullptr,
                  KitIconNone, 10.f)),
              "Extras the original does not have: polyphony, velocity, wheel, drift");
  g.AttachUntaggedControl(std::make_unique<ZrMenuButton>(
      HeaderCell(1226, 1254), [p, gp](int tag) { RunMenuAction(*p, *gp, tag); }));
}

// Key-ups are never shortcuts; key-downs go through HandleShortcutKey.
void InstallShortcutKeys(IGraphics& g, PresetStepper* presetBar) {
  // The handler keeps both pointers, so the preset bar must live as long as the handler is
  // installed. It is null when no preset field was supplied, and is passed on as null.
  IGraphics* gp = &g;
  g.InstallKeyHandler([gp, presetBar](const iplug::IKeyPress& key, bool isUp) {
    return !isUp && HandleShortcutKey(*gp, key, presetBar);
  });
}

void AttachWelcomeCard(IGraphics& g) {
  // The card is attached on every build, over the whole editor; the answer of NeedsWelcome goes to
  // its constructor rather than deciding whether it exists.
  g.AttachTaggedControl(std::make_unique<Qo88Welcome>(g.EditorBounds(), NeedsWelcome()),
                        TagWelcome);
}

}  // namespace

// Builds the whole editor in one pass. The order of the attach calls is also the stacking order,
// so moving a call can put a control under another. Shared text and theme state is set first, then
// the window-wide services, then the controls from the head strip up to the welcome card.
void BuildEditorLayout(IGEditorDelegate& plugin, IGraphics& g,
                       const PresetControlsAttach& presets) {
  // The text roles, text scale and palette are shared state that outlives a single editor, so each
  // build sets them again before the background colour is read and any control is made.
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
  AttachHeadStrip(g);
  // Between the strip and the slot buttons; the preset bar is what "[" and "]" step.
  PresetStepper* presetBar = presets.presetField ? presets.presetField(g) : nullptr;
  AttachHeaderButtons(plugin, g);
  AddInstrumentPanel(g);
  g.AttachUntaggedControl(std::make_unique<TzPower>(kPowerButtonRect, kPowerOff, kPowerLampRect))
      ->SetTooltip("Power: off = silent (soft bypass)");
  AttachKeyboardAndRearPanel(g);
  // Above the panel and its overlays; it becomes this editor's readout when attached.
  g.AttachUntaggedControl(std::make_unique<TzReadout>(g.EditorBounds()));
  // Installed only once the preset bar exists, because the handler captures its pointer.
  InstallShortcutKeys(g, presetBar);
  // The browser is optional like the preset field; attached here, it lies above the readout and
  // below the welcome card.
  if (presets.browser) presets.browser(g);
  AttachWelcomeCard(g);
}

}  // namespace ostrel
