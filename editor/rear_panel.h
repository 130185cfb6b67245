// The rear panel: an overlay over the instrument panel with the extras the 1982 instrument did
// not have (polyphony, velocity, wheel, drift, instability) as small knobs and lever switches.
#pragma once

#include <array>

#include "platform/graphics/icontrol.h"

namespace ostrel {

// One cell of the rear panel.
struct RearEntry {
  int parameter = 0;
  const char* cyrillic = "";
  const char* latin = "";
  bool isSwitch = false;         // two-position lever, else a knob
  iplug::igraphics::IRECT cell;  // from LayoutRearPanel
  int group = 0;                 // 0 extras (upper row), 1 instability (lower row)
};

inline constexpr int kRearEntryCount = 17;

// [ui-thread] Created hidden; shown and hidden by the REAR PANEL button, hidden again by its close
// mark or a press on the scrim around its box. Edits go through the plug-in's editor operations,
// each press framed in its own edit gesture.
class TzRear final : public iplug::igraphics::IControl {
 public:
  explicit TzRear(const iplug::igraphics::IRECT& bounds);

  // Places the panel box, the close box and every cell from the control's bounds.
  void LayoutRearPanel();
  // The entry whose upper 64 units hold the point, in table order; -1 when none.
  int RearEntryAt(float x, float y) const;
  // A parameter change from the rear panel (normalised value).
  void SetRearParam(int parameter, double normalised);

  const std::array<RearEntry, kRearEntryCount>& Entries() const { return entries_; }
  const iplug::igraphics::IRECT& PanelRect() const { return panel_; }
  const iplug::igraphics::IRECT& CloseBox() const { return close_; }
  int DragEntry() const { return dragEntry_; }

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void ReleaseAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void DragBy(float x, float y, float dx, float dy,
              const iplug::igraphics::MouseMods& mods) override;
  void DoubleClickAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  void BoundsChanged() override { LayoutRearPanel(); }
  void Initialise() override { LayoutRearPanel(); }
  void Paint(iplug::igraphics::IGraphics& g) override;
  // False while hidden; true when any of the 17 values differs from what is on screen.
  bool NeedsRedraw() override;

 private:
  // The parameter's current value as 0..1; 0 for a parameter the plug-in does not have.
  double NormalisedOf(int parameter) const;
  double DefaultOf(int parameter) const;
  void PaintEntry(iplug::igraphics::IGraphics& g, int index);
  void HideOverlay();
  // Repaints one entry's cell (none for -1), or one area, of the overlay.
  void RedrawEntry(int index);
  void RedrawArea(const iplug::igraphics::IRECT& r);

  std::array<RearEntry, kRearEntryCount> entries_;
  iplug::igraphics::IRECT panel_, close_;
  float groupLeft_ = 0.f, groupTop_ = 0.f;
  int dragEntry_ = -1;
  int hoverEntry_ = -1;
  double dragValue_ = 0.0;
  bool closeHovered_ = false;
  // The values on screen, as taken for the last repaint; NaN before the first.
  std::array<double, kRearEntryCount> shown_;
};

}  // namespace ostrel
