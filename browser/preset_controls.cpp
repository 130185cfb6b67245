// The preset field and the browser, attached and linked.
#include "browser/preset_controls.h"

#include <memory>

#include "browser/preset_bar.h"
#include "browser/preset_browser.h"
#include "core/control_tags.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

// Left, top, right, bottom: 776 - 436 = 340 wide and 42 - 18 = 24 high.
const IRECT kPresetFieldRect(436, 18, 776, 42);

PresetStepper* AttachPresetField(IGraphics& g) {
  auto* field = static_cast<ZrPresetField*>(
      g.AttachTaggedControl(std::make_unique<ZrPresetField>(kPresetFieldRect), TagPresetField));
  if (field == nullptr) return nullptr;
  field->SetTooltip("Click = browse and save presets \xC2\xB7 INIT = blank slate");
  return field;
}

// Needs the preset field attached first, since the bar is looked up by its tag. Without it the
// function returns early and an attached browser stays without callbacks.
void AttachBrowser(IGraphics& g) {
  auto* browser = static_cast<OstrelBrowser*>(
      g.AttachTaggedControl(std::make_unique<OstrelBrowser>(g.EditorBounds()), TagBrowser));
  auto* bar = dynamic_cast<OstrelPresetBar*>(g.ControlByTag(TagPresetField));
  if (browser == nullptr || bar == nullptr) return;
  bar->SetBrowser(browser);
  // The lambdas hold the bar as a raw pointer, so it must outlive every callback. Both pick
  // functions share one type, as do the last two callbacks, so swapped arguments would still
  // compile.
  browser->SetCallbacks(
      [bar](int32_t index) { return bar->SelectFactoryPreset(index); },
      [bar](int32_t index) { return bar->SelectUserPreset(index); },
      [bar](const std::string& path, const std::string& name, const std::string& description,
            const std::string& category) { bar->RequestSave(path, name, description, category); },
      [bar] { bar->MarkDirty(false); }, [bar] { bar->StoreRescanned(); });
}

}  // namespace

// Attaches nothing itself: it hands out two function pointers, and the field's step has to run
// before the browser's.
PresetControlsAttach PresetControlSteps() {
  return PresetControlsAttach{&AttachPresetField, &AttachBrowser};
}

}  // namespace ostrel
