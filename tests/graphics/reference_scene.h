// The reference scene: shapes, gradients, a rotated image, a cached layer and text in Latin and
// Cyrillic at every alignment, drawn onto one canvas.
#pragma once

#include "platform/graphics/canvas.h"

namespace ostrel::test {

inline constexpr float kSceneWidth = 420.f;
inline constexpr float kSceneHeight = 260.f;

// Registers the scene's fonts and draws the whole scene. False when a font failed to load.
bool DrawReferenceScene(iplug::igraphics::ICanvas& g);

}  // namespace ostrel::test
