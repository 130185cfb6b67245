// Pixel probes on a canvas target: colours read back un-premultiplied.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/graphics/canvas.h"

namespace ostrel::test {

// The device pixel (x, y) of an ARGB32 image surface as A, R, G, B (not premultiplied).
inline iplug::igraphics::IColor PixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  uint32_t v = 0;
  __builtin_memcpy(&v, data + y * stride + x * 4, 4);
  const int a = int(v >> 24);
  const auto un = [a](uint32_t c) { return a == 0 ? 0 : int((c * 255 + a / 2) / uint32_t(a)); };
  return {a, un((v >> 16) & 255), un((v >> 8) & 255), un(v & 255)};
}

// The pixel at editor position (x, y) of the canvas target.
inline iplug::igraphics::IColor CanvasPixel(iplug::igraphics::ICanvas& c, float x, float y) {
  return PixelAt(c.TargetSurface(), int(x * c.GetDrawScale()), int(y * c.GetDrawScale()));
}

// True when every channel of a and b is within `tolerance`.
inline bool Near(const iplug::igraphics::IColor& a, const iplug::igraphics::IColor& b,
                 int tolerance) {
  const auto d = [](int p, int q) { return p > q ? p - q : q - p; };
  return d(a.A, b.A) <= tolerance && d(a.R, b.R) <= tolerance && d(a.G, b.G) <= tolerance &&
         d(a.B, b.B) <= tolerance;
}

}  // namespace ostrel::test
