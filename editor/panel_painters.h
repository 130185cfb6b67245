// Stateless painters of the instrument panel: lettering, section boxes, knob and selector scales,
// wave glyphs, side grilles and knob shadows.
//
// Editor units, x right, y down; angles in degrees, 0 straight up, positive clockwise. Every
// painter draws through the canvas only, in the panel's fixed colours (never the theme), and
// keeps nothing between calls. [ui-thread]
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/palette.h"
#include "platform/graphics/canvas.h"

namespace ostrel {

using iplug::igraphics::ICanvas;
using iplug::igraphics::IRECT;

// Draws the label of selector position `index` at (x, y) with label size `size`.
using AngleLabelPainter = std::function<void(ICanvas& g, int index, float x, float y, float size)>;

// Horizontal placement of a panel text against its anchor.
enum PanelTextAlign : int {
  kTextStartsAtAnchor = 0,
  kTextCentredOnAnchor = 1,
  kTextEndsAtAnchor = 2
};

// Knob scale kinds: numbers 0..6, the same with MIN/MAX ends, bipolar.
enum KnobScaleType : int { kScalePlain = 0, kScaleMinMax = 1, kScaleBipolar = 2 };

// One line of lettering anchored at (x, y), vertically centred; `alignment` 0 starts the text at
// x, 1 centres it, any other value ends it at x. An empty or null text draws nothing.
void DrawPanelText(ICanvas& g, const char* text, float x, float y, float size, int alignment,
                   const Color& colour, bool semibold);
// A section box with its drop shadow and bevel.
void DrawPanelBox(ICanvas& g, const IRECT& r, float radius);
// The seven-position scale around a knob of radius r: leaders and labels by `scaleType`.
void DrawKnobScale(ICanvas& g, float cx, float cy, float r, int scaleType, float thickness);
// The scale of a rotary selector: one leader per angle, labelled by `labelPainter` when given,
// else by `labels` (one per angle). The painter is released before this returns.
void DrawAngleScale(ICanvas& g, float cx, float cy, float r, const std::vector<float>& angles,
                    const std::vector<std::string>& labels, float thickness,
                    AngleLabelPainter labelPainter);
// Waveform glyph 0..6 (triangle, saw, square, pulse, narrow pulse, stepped random, noise) of
// size `size` centred on (cx, cy); other indices draw nothing.
void DrawWaveGlyph(ICanvas& g, int glyph, float cx, float cy, float size);
// A vertical strip of horizontal slats.
void DrawGrille(ICanvas& g, const IRECT& r);
// The soft shadow under a knob of radius r, offset down and to the right.
void DrawKnobShadow(ICanvas& g, float cx, float cy, float r);

// The point at `angleDegrees` and distance `rho` from (cx, cy).
struct PanelPoint {
  float x, y;
};
PanelPoint PointAtAngle(float cx, float cy, float rho, float angleDegrees);

}  // namespace ostrel
