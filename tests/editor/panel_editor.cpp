// The real instrument's editor for panel tests.
#include "tests/editor/panel_editor.h"

#include <cmath>

#include "core/settings.h"
#include "editor/welcome_card.h"
#include "module/plugin_entry.h"

namespace ostrel::test {

using iplug::igraphics::IControl;

// Opens an Ostrel instance in an off-screen editor: the constructor installs the hooks, writes the
// look into global settings and builds the harness last, so that the controls are created with
// those settings. The control queries scan the graphics object in index order and filter by
// dynamic type, so they need a live harness and must not follow Close(). The globals outlive the
// object; RenderPanelPng puts scale, theme and lettering back itself.
PanelEditor::PanelEditor(PanelLook look) : plug_(new Ostrel()) {
  InstallEditorHooks(*plug_);
  // The saved settings are read first, so the look asked for is what the editor is built with.
  LoadUiConfigOnce();
  UiScale = look.scale;
  ThemeSetting = look.dark ? 1 : 0;
  LatinLettering = look.latin;
  SetOnboarded(look.welcome);
  harness_ = std::make_unique<EditorHarness>(*plug_);
}

PanelEditor::~PanelEditor() {
  // The harness was built on a reference to the plug, so it goes first.
  harness_.reset();
  plug_.reset();
}

namespace {
template <class T>
std::vector<T*> ControlsOfKind(iplug::igraphics::IGraphics& g) {
  std::vector<T*> out;
  for (int i = 0; i < g.ControlCount(); ++i)
    if (auto* c = dynamic_cast<T*>(g.ControlAt(i))) out.push_back(c);
  return out;
}
}  // namespace

std::vector<TzKnob*> PanelEditor::Knobs() {
  return ControlsOfKind<TzKnob>(G());
}
std::vector<TzSelector*> PanelEditor::Selectors() {
  return ControlsOfKind<TzSelector>(G());
}
std::vector<TzSwitch*> PanelEditor::Switches() {
  return ControlsOfKind<TzSwitch>(G());
}
TzPower* PanelEditor::Power() {
  const auto all = ControlsOfKind<TzPower>(G());
  return all.empty() ? nullptr : all.front();
}

IControl* PanelEditor::ControlOf(int paramIdx) {
  for (int i = 0; i < G().ControlCount(); ++i)
    if (G().ControlAt(i)->ParamIdx() == paramIdx) return G().ControlAt(i);
  return nullptr;
}

std::string PanelPngName(const PanelLook& look) {
  // The percent is rounded, not cut: 0.75 gives 75, and scale 2 with dark and latin gives
  // "panel-dark-latin-200.png".
  return std::string("panel-") + (look.dark ? "dark" : "light") + "-" +
         (look.latin ? "latin" : "cyrillic") + "-" +
         std::to_string(static_cast<int>(std::lround(look.scale * 100))) + ".png";
}

bool RenderPanelPng(const PanelLook& look, const std::string& path) {
  PanelEditor e(look);
  const bool ok = e.H().WritePng(path);
  LatinLettering = false;
  ThemeSetting = 0;
  UiScale = 1.f;
  return ok;
}

}  // namespace ostrel::test
