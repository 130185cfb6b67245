// The instrument panel as the layout places it: the artwork control with its painter list, and
// the knobs, rotary selectors and lever switches on it, section by section.
//
// Placements are given in panel units, a 1296 x 376 space mapped onto the control area
// (72, 80)-(1364, 446) of the editor. Each placement appends its painters to the panel at once
// and a creator for its control to a pending list, run in order after the last placement. UI
// thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/panel_painters.h"
#include "editor/passive_controls.h"

namespace ostrel {

// The panel-unit space and its mapping to editor units.
struct PanelUnits {
  static constexpr float kWidth = 1296.f;
  static constexpr float kHeight = 376.f;
  static constexpr float kLeft = 72.f;  // the control area's top-left corner in the editor
  static constexpr float kTop = 80.f;
  static constexpr float sx = 1292.f / 1296.f;
  static constexpr float sy = 366.f / 376.f;
  // Sizes derive from the vertical factor.
  static constexpr float kKnobRadius = 15.5f * sy;
  static constexpr float kSelectorRadius = 23.f * sy;
  static constexpr float kCaptionSize = 9.6f;  // captions and panel labels, editor units
  static constexpr float kTitleSize = 10.4f;   // section titles

  static float X(float x) { return kLeft + x * sx; }
  static float Y(float y) { return kTop + y * sy; }
  static IRECT Rect(float x0, float y0, float x1, float y1) { return {X(x0), Y(y0), X(x1), Y(y1)}; }
};

// The panel being built: its artwork control and the controls still to be made.
struct PanelSections {
  TzPanel* panel = nullptr;
  std::vector<std::function<void(iplug::igraphics::IGraphics&)>> creators;
};

// A section box with corner radius 7 and, when given, its title centred on `titleX` (panel units;
// negative: the box centre) 11 panel units below the box top.
void AddPanelSection(PanelSections& s, float x0, float y0, float x1, float y1,
                     const char* cyrillicTitle, const char* latinTitle, float titleX);
// A knob's scale, shadow and caption (2.35 R below the centre), and its TzKnob.
void AddPanelKnob(PanelSections& s, float x, float y, int paramIdx, int scaleType,
                  const char* cyrillicCaption, const char* latinCaption, const char* paramName);
// A lever switch 15 x 33 panel units (vertical factor), centred on the point.
void AddPanelSwitch(PanelSections& s, float x, float y, int paramIdx, const char* paramName,
                    bool inverted);
// A five-position selector's scale, shadow and caption (2.05 S below), and its TzSelector.
void AddVcoSelector(PanelSections& s, float x, float y, int paramIdx, std::vector<float> angles,
                    std::vector<std::string> labels, AngleLabelPainter labelPainter,
                    const char* cyrillicCaption, const char* latinCaption, const char* paramName);
// The LFO-shape selector: as a VCO selector on "LFO Shape", radius 0.78 S, caption 1.75 S below.
void AddLfoShapeSelector(PanelSections& s, float x, float y, std::vector<float> angles,
                         std::vector<std::string> labels, AngleLabelPainter labelPainter);
// A panel label anchored at (x, y) with a panel-text alignment.
void AddPanelLabel(PanelSections& s, float x, float y, const char* cyrillic, const char* latin,
                   int alignment);

// The case, face, control-area frame, keyboard well, power box with its title and the grilles.
void DrawPanelChassis(ICanvas& g);
// The product name and its emblem in a box over `r` (editor units).
void DrawLogo(ICanvas& g, const IRECT& r);
// Axes, low-pass and band-pass curves and their names over `r` (editor units).
void DrawFilterModeDiagram(ICanvas& g, const IRECT& r);
// One peak at y1 and two at y2, at x (editor units): the envelope modes of a switch.
void DrawEnvelopeModeGlyph(ICanvas& g, float x, float y1, float y2);

// Attaches the panel artwork over the whole editor with every painter, then the panel's 37
// controls (26 knobs, 5 selectors, 6 switches, parameters 0 to 36), untagged, in table order.
TzPanel* AddInstrumentPanel(iplug::igraphics::IGraphics& g);

}  // namespace ostrel
