// The knob painters: the panel's dark knob (ribbed skirt, textured cap that turns with the
// value, sheen and rim, cream pointer) and the cached layers that keep a knob's frame to two
// bitmap draws.
//
// A knob of radius r centred at (cx, cy): the skirt is a disc of radius r centred 0.12 r lower,
// the cap a disc of radius 0.84 r about (cx, cy). Angles in degrees, 0 up, clockwise positive
// (-135 lower left, +135 lower right). "Large" is the rotary selectors' look: 48 ridges, a
// hammered cap and a broader pointer. [ui-thread]
#pragma once

#include "platform/graphics/canvas.h"

namespace iplug::igraphics {
class IControl;
}

namespace ostrel {

// The cached layers of one knob, none until the first paint: the skirt, the cap texture (drawn
// turned) and the still sheen and rim over it. Caching the shading as well keeps a whole panel of
// knobs within a frame's budget at 200 %: its gradients cost more than the three bitmap draws.
struct KnobLayers {
  iplug::igraphics::ILayerPtr skirt;
  iplug::igraphics::ILayerPtr cap;
  iplug::igraphics::ILayerPtr shading;
};

void DrawKnobSkirt(iplug::igraphics::ICanvas& g, float cx, float cy, float r, bool large);
// The cap unrotated, its pointer strip straight up. The speckles or dimples come from a fixed
// generator that starts afresh at every call, so every cap of one look is the same.
void DrawKnobCapTexture(iplug::igraphics::ICanvas& g, float cx, float cy, float r, bool large);
// The still sheen, rim and inner ring over the cap.
void DrawKnobCapShading(iplug::igraphics::ICanvas& g, float cx, float cy, float r);
void DrawKnobPointer(iplug::igraphics::ICanvas& g, float cx, float cy, float r, float angle,
                     bool large);
// The whole knob at `angle`: the skirt, cap and shading layers (made or remade when missing or
// stale), the cap turned about (cx, cy), then the pointer and, with `hover`, the hover ring.
void DrawLayeredKnob(KnobLayers& layers, iplug::igraphics::ICanvas& g,
                     const iplug::igraphics::IControl* owner,
                     const iplug::igraphics::IRECT& ownerRect, float cx, float cy, float r,
                     float angle, bool large, bool hover);
// Frees the layers (the skirt first); the next DrawLayeredKnob makes them again.
void ReleaseKnobLayers(KnobLayers& layers);

}  // namespace ostrel
