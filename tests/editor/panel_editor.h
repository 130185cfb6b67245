// The real instrument's editor for panel tests: an Ostrel instance with the module's editor hooks,
// opened off-screen at a scale, theme and lettering, driven through the editor harness.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ostrel.h"
#include "editor/panel_controls.h"
#include "tests/editor/editor_harness.h"

namespace ostrel::test {

struct ReleasePlug {
  void operator()(Ostrel* plug) const { plug->release(); }
};

struct PanelLook {
  float scale = 1.f;
  bool dark = false;
  bool latin = false;
  bool welcome = false;  // the welcome card shows (no onboarding marker)
};

class PanelEditor {
 public:
  explicit PanelEditor(PanelLook look = {});
  ~PanelEditor();

  Ostrel& Plug() { return *plug_; }
  EditorHarness& H() { return *harness_; }
  iplug::igraphics::IGraphics& G() { return harness_->G(); }
  void Close() { harness_.reset(); }

  // The panel's controls in attach order, by kind.
  std::vector<TzKnob*> Knobs();
  std::vector<TzSelector*> Selectors();
  std::vector<TzSwitch*> Switches();
  TzPower* Power();
  // The first control of any kind bound to `paramIdx`, or null.
  iplug::igraphics::IControl* ControlOf(int paramIdx);

 private:
  std::unique_ptr<Ostrel, ReleasePlug> plug_;
  std::unique_ptr<EditorHarness> harness_;
};

// Renders the whole editor in `look` and writes it as PNG; true on success.
bool RenderPanelPng(const PanelLook& look, const std::string& path);
// The file name of a look's image: "panel-<light|dark>-<cyrillic|latin>-<percent>.png".
std::string PanelPngName(const PanelLook& look);

}  // namespace ostrel::test
