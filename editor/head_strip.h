// The header strip across the top of the editor: the product name, the reconstructed
// instrument's name in the current panel lettering, a rule under the strip and, on the right,
// the link to the maker's site, the strip's only part that reacts to the mouse. [ui-thread]
#pragma once

#include <string>

#include "editor/header_buttons.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/icontrol.h"

namespace ostrel {

// The maker's link as the strip shows it.
inline constexpr const char* kMakerLinkText = "quillworks.example";
// The maker's web address and support mail address, from the configuration record.
const char* MakerWebAddress();
const char* MakerMailAddress();

// The largest size from 15 down to 9 in steps of 0.5 at which `text` (in `fontId`) is at most
// `maxWidth` wide; 9 when none is. `width` receives the measured width at that size.
float FitTextSize(iplug::igraphics::ICanvas& g, const std::string& fontId, const std::string& text,
                  float maxWidth, float& width);

class Tz88Head : public ZrHoverControl {
 public:
  // Horizontal room the link zone takes at the right, and how much the text leaves inside it.
  static constexpr float kLinkZoneWidth = 190.f;
  static constexpr float kLinkTextRoom = kLinkZoneWidth - 22.f;

  Tz88Head(const iplug::igraphics::IRECT& bounds, float inset,
           std::string linkText = kMakerLinkText);

  // Posts the maker's web address for the idle tick to open (a later press replaces it).
  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  // Only the link zone, so only the zone gets hover and presses: left and top inclusive, right and
  // bottom exclusive.
  bool Hits(float x, float y) override;

  iplug::igraphics::IRECT LinkZone() const;
  bool IsLinkHovered() const { return IsHovered(); }

 private:
  float inset_;
  std::string linkText_;
};

}  // namespace ostrel
