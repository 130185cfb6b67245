// The panel's playing controls: knob, rotary selector, lever switch and power button, each bound
// to one parameter.
//
// A control changes its parameter only by storing the new normalised value and marking itself
// dirty with trigger; the framework frames each press in an edit gesture. Knobs, selectors and
// switches explain themselves through the editor's value readout while the pointer is over them.
// Every value is clamped (knobs to 0..1, detents to the list), never rejected. [ui-thread]
#pragma once

#include <string>
#include <vector>

#include "editor/knob_painters.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

// A continuous knob of radius r about (cx, cy): vertical drag (four heights of its drag rectangle
// for the whole range, ten times finer with Ctrl; 2000 units with Shift at any size), wheel,
// double-click back to the default.
class TzKnob : public iplug::igraphics::IKnobControlBase {
 public:
  // Bounds (cx - r - 3, cy - r - 3, cx + r + 3, cy + 1.12 r + 3).
  TzKnob(int paramIdx, float cx, float cy, float r, std::string caption);
  ~TzKnob() override;

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void ReleaseAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void DragBy(float x, float y, float dx, float dy,
              const iplug::igraphics::MouseMods& mods) override;
  void DoubleClickAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void WheelAt(float x, float y, const iplug::igraphics::MouseMods& mods, float delta) override;
  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  void ScaleChanged() override;
  void BoundsChanged() override;
  void Paint(iplug::igraphics::IGraphics& g) override;

  float CentreX() const { return cx_; }
  float CentreY() const { return cy_; }
  float Radius() const { return r_; }
  bool Hovered() const { return hover_; }
  const std::string& Caption() const { return caption_; }
  double DragValue() const { return mDragValue; }

 private:
  float cx_, cy_, r_;
  bool hover_ = false;
  std::string caption_;
  KnobLayers layers_;
};

// A rotary switch with one detent angle per value of its parameter: a press on the scale picks
// the nearest detent, a drag steps one detent per 22 units (right and up forward), the wheel one
// per turn.
class TzSelector : public iplug::igraphics::IControl {
 public:
  // Bounds (cx - r - m, cy - r - m, cx + r + m, cy + r + 0.5 m), m = 0.9 r.
  TzSelector(float cx, float cy, float r, int paramIdx, std::vector<float> detentAngles,
             std::string caption);
  ~TzSelector() override;

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void DragBy(float x, float y, float dx, float dy,
              const iplug::igraphics::MouseMods& mods) override;
  void WheelAt(float x, float y, const iplug::igraphics::MouseMods& mods, float delta) override;
  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  void ScaleChanged() override;
  void BoundsChanged() override;
  void Paint(iplug::igraphics::IGraphics& g) override;

  float CentreX() const { return cx_; }
  float CentreY() const { return cy_; }
  float Radius() const { return r_; }
  const std::vector<float>& DetentAngles() const { return angles_; }
  float DragAccumulator() const { return accumulator_; }
  bool Hovered() const { return hover_; }
  const std::string& Caption() const { return caption_; }

 private:
  float cx_, cy_, r_;
  float accumulator_ = 0.f;
  std::vector<float> angles_;
  std::string caption_;
  bool hover_ = false;
  KnobLayers layers_;
};

// A two-position lever; any press toggles. Not inverted, "on" (value above 0.5) shows the lever
// down; inverted, up.
class TzSwitch : public iplug::igraphics::IControl {
 public:
  // Centred on (cx, cy), 15 k wide and 33 k tall.
  TzSwitch(float cx, float cy, float k, int paramIdx, std::string caption, bool inverted);

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  void Paint(iplug::igraphics::IGraphics& g) override;

  bool Inverted() const { return inverted_; }
  bool Hovered() const { return hover_; }
  const std::string& Caption() const { return caption_; }
  // The lever's rectangle for the current value.
  iplug::igraphics::IRECT LeverRect() const;

 private:
  bool inverted_;
  bool hover_ = false;
  std::string caption_;
};

// The latching power button with its lamp; lit (power on) while the value is below 0.5.
class TzPower : public iplug::igraphics::IControl {
 public:
  TzPower(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IRECT& lamp);

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  // The lamp lies above the button, outside its bounds: a repaint covers it too.
  bool NeedsRedraw() override;

  bool Lit() const { return Value() < 0.5; }
  const iplug::igraphics::IRECT& Lamp() const { return lamp_; }
  // The button face: the bounds, pressed one unit down while lit.
  iplug::igraphics::IRECT Face() const;

 private:
  iplug::igraphics::IRECT lamp_;
};

// The value bubble for each kind; nothing when the control's parameter does not exist.
void ShowKnobReadout(const TzKnob& knob);
void ShowSelectorReadout(const TzSelector& selector);
void ShowSwitchReadout(const TzSwitch& sw);

// The selector's position from its parameter's real value, clamped to the detents (0 without a
// parameter).
int CurrentDetent(const TzSelector& selector);
// Moves the selector to detent `index` (clamped) and sends it to the plug-in at once; nothing
// without a parameter.
void SetDetent(TzSelector& selector, int index);

}  // namespace ostrel
