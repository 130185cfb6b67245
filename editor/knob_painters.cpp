// The knob painters: skirt, cap texture, cap shading, pointer and the layered knob.
#include "editor/knob_painters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "editor/panel_painters.h"

namespace ostrel {

using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IMatrix;
using iplug::igraphics::IRECT;
using iplug::igraphics::MakeLinearGradient;
using iplug::igraphics::MakeRadialGradient;

namespace {

constexpr float kCapRatio = 0.84f;   // cap radius over knob radius
constexpr float kSkirtDrop = 0.12f;  // skirt centre below the knob centre, in r
constexpr uint32_t kKnobSeed = 1234567u;
constexpr uint32_t kLargeSeed = 7654321u;

// The cap texture's generator: a 32-bit linear congruential step, 12 bits of it per draw.
struct CapRandom {
  uint32_t state;
  float Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 9) & 0xFFFu) / 4095.f;
  }
};

// The closed disc of radius `radius` about (cx, cy) as the current path.
void DiscPath(iplug::igraphics::ICanvas& g, float cx, float cy, float radius) {
  g.PathReset();
  g.PathBeginAt(cx, cy - radius);
  g.PathAddArc(cx, cy, radius, 0.f, 360.f);
  g.PathCloseFigure();
}

void DrawSpeckledCap(iplug::igraphics::ICanvas& g, float cx, float cy, float r) {
  const float r0 = kCapRatio * r;
  CapRandom rng{kKnobSeed};
  for (int i = 0; i < 420; ++i) {
    const float rho = std::sqrt(rng.Next()) * 0.95f * r0;
    const PanelPoint p = PointAtAngle(cx, cy, rho, rng.Next() * 360.f);
    const float radius = (0.018f + 0.02f * rng.Next()) * 0.7f * r;
    const IColor c = rng.Next() >= 0.5f ? IColor(34, 0, 0, 0) : IColor(14, 255, 255, 250);
    g.FillDisc(c, p.x, p.y, radius);
  }
  const float w = 0.13f * r0;
  const IRECT strip(cx - w / 2.f, cy - 0.99f * r0, cx + w / 2.f, cy - 0.04f * r0);
  g.FillRoundedBox(IColor(255, 6, 6, 6), strip, 0.4f * w);
  const float t = std::max(0.14f * w, 0.7f);
  g.FillBox(IColor(255, 70, 70, 66), IRECT(strip.R - t, strip.T + 1.f, strip.R, strip.B - 1.f));
}

void DrawHammeredCap(iplug::igraphics::ICanvas& g, float cx, float cy, float r) {
  const float r0 = kCapRatio * r;
  const float s = 0.125f * r0;
  const float rowStep = 0.87f * s;
  CapRandom rng{kLargeSeed};
  for (float y = -r0; y <= r0; y += rowStep) {
    const float p = std::fmod(std::fabs(y / rowStep), 2.f);
    const float o = p >= 1.f ? s / 2.f : 0.f;
    for (float x = -r0; x <= r0; x += s) {
      const float px = x + o + (rng.Next() - 0.5f) * 0.45f * s;
      const float py = y + (rng.Next() - 0.5f) * 0.45f * s;
      // Cells beyond the rim take no further draws.
      if (std::sqrt(px * px + py * py) > 0.95f * r0) continue;
      const float d = (0.4f + 0.12f * rng.Next()) * s;
      const int grey = 50 + static_cast<int>(22.f * rng.Next());
      const float u5 = rng.Next();
      const float u6 = rng.Next();
      g.FillOval(IColor(255, grey, grey, grey - 2), cx + px, cy + py, (0.9f + 0.25f * u6) * d,
                 (0.9f + 0.25f * u5) * d, 0.f);
      g.FillDisc(IColor(55, 255, 255, 250), cx + px - 0.28f * d, cy + py - 0.28f * d, 0.38f * d);
    }
  }
  const float w = 0.32f * r0;
  const IRECT strip(cx - w / 2.f, cy - 0.99f * r0, cx + w / 2.f, cy + 0.55f * r0);
  g.FillBox(IColor(255, 72, 72, 69), strip);
  g.FillBox(IColor(255, 8, 8, 8),
            IRECT(strip.L, strip.T, strip.L + std::max(0.1f * w, 1.f), strip.B));
  g.FillBox(IColor(255, 82, 82, 78),
            IRECT(strip.R - std::max(0.07f * w, 0.8f), strip.T, strip.R, strip.B));
  g.FillBox(IColor(255, 10, 10, 10),
            IRECT(strip.L, strip.B - std::max(0.08f * w, 1.f), strip.R, strip.B));
}

// Every cap of one radius and look has the same texture, so it is drawn once per size and scale
// (its 420 speckles cost far more than a bitmap copy) and copied into each knob's cap layer.
// The copy lands at the knob's sub-pixel phase by resampling; the cap is resampled again when
// it turns anyway, and its texture has no hard edge the shading does not cover.
struct CapStamp {
  bool large;
  float r;
  float scale;
  iplug::igraphics::ILayerPtr layer;
};
constexpr size_t kMaxCapStamps = 16;

const iplug::igraphics::ILayerPtr& CapStampFor(iplug::igraphics::ICanvas& g, float r, bool large,
                                               float half) {
  static std::vector<CapStamp> stamps;
  const float scale = g.GetDrawScale();
  for (const CapStamp& s : stamps)
    if (s.large == large && s.r == r && s.scale == scale) return s.layer;
  if (stamps.size() >= kMaxCapStamps) stamps.clear();
  g.BeginOffscreenLayer(nullptr, IRECT(0.f, 0.f, 2.f * half, 2.f * half), false);
  DrawKnobCapTexture(g, half, half, r, large);
  stamps.push_back({large, r, scale, g.EndOffscreenLayer()});
  return stamps.back().layer;
}

}  // namespace

void DrawKnobSkirt(iplug::igraphics::ICanvas& g, float cx, float cy, float r, bool large) {
  const float yc = cy + kSkirtDrop * r;
  DiscPath(g, cx, yc, r);
  g.PathFillInterior(MakeLinearGradient(cx - r, yc - r, cx + 0.6f * r, yc + r,
                                        {{IColor(255, 40, 40, 39), 0.f},
                                         {IColor(255, 16, 16, 16), 0.5f},
                                         {IColor(255, 6, 6, 6), 1.f}}));
  const int ridges = large ? 48 : 36;
  const float thickness = std::max(0.03f * r, 0.6f);
  constexpr float kPi = 3.14159265358979f;
  for (int i = 0; i < ridges; ++i) {
    const float a = (static_cast<float>(i) + 0.5f) * 360.f / static_cast<float>(ridges);
    // Brightest toward the lower left, where the light falls on the ribs.
    const int alpha =
        static_cast<int>(16.f + 34.f * (0.5f + 0.5f * std::cos((a - 225.f) * kPi / 180.f)));
    const PanelPoint inner = PointAtAngle(cx, yc, 0.86f * r, a);
    const PanelPoint outer = PointAtAngle(cx, yc, 0.99f * r, a);
    g.StrokeLine(IColor(alpha, 90, 90, 86), inner.x, inner.y, outer.x, outer.y, nullptr, thickness);
  }
  g.StrokeCircleOutline(IColor(255, 2, 2, 2), cx, yc, r, nullptr, 1.f);
}

void DrawKnobCapTexture(iplug::igraphics::ICanvas& g, float cx, float cy, float r, bool large) {
  g.FillDisc(IColor(255, 22, 22, 21), cx, cy, kCapRatio * r);
  if (large)
    DrawHammeredCap(g, cx, cy, r);
  else
    DrawSpeckledCap(g, cx, cy, r);
}

void DrawKnobCapShading(iplug::igraphics::ICanvas& g, float cx, float cy, float r) {
  const float r0 = kCapRatio * r;
  DiscPath(g, cx, cy, r0);
  g.PathFillInterior(MakeRadialGradient(cx - 0.45f * r0, cy - 0.55f * r0, 1.7f * r0,
                                        {{IColor(46, 255, 255, 250), 0.f},
                                         {IColor(0, 255, 255, 250), 0.45f},
                                         {IColor(90, 0, 0, 0), 1.f}}));
  const float w = std::max(0.05f * r, 1.f);
  DiscPath(g, cx, cy, r0 - w / 2.f);
  g.PathStrokeOutline(MakeLinearGradient(cx - 0.6f * r0, cy - r0, cx + 0.6f * r0, cy + r0,
                                         {{IColor(255, 168, 168, 160), 0.f},
                                          {IColor(255, 92, 92, 88), 0.5f},
                                          {IColor(255, 40, 40, 39), 1.f}}),
                      w);
  g.StrokeCircleOutline(IColor(170, 0, 0, 0), cx, cy, r0 - w - 0.5f, nullptr, 0.9f);
}

void DrawKnobPointer(iplug::igraphics::ICanvas& g, float cx, float cy, float r, float angle,
                     bool large) {
  const float r0 = kCapRatio * r;
  const float w = (large ? 0.30f : 0.24f) * r0;
  const float k = large ? 0.80f : 0.74f;
  g.PushPathMatrix();
  g.TranslatePathMatrix(cx, cy);
  g.RotatePathMatrix(angle);
  g.PathReset();
  g.PathAddRoundedBox(IRECT(-w / 2.f, -1.03f * r0, w / 2.f, -k * r0), 0.12f * w);
  g.PathFillInterior(MakeLinearGradient(0.f, -1.03f * r0, 0.f, -k * r0,
                                        {{IColor(255, 252, 250, 244), 0.f},
                                         {IColor(255, 236, 233, 222), 0.6f},
                                         {IColor(255, 190, 186, 174), 1.f}}));
  g.PopPathMatrix();
}

void DrawLayeredKnob(KnobLayers& layers, iplug::igraphics::ICanvas& g, const IControl* owner,
                     const IRECT& ownerRect, float cx, float cy, float r, float angle, bool large,
                     bool hover) {
  if (!g.IsCachedLayerValid(layers.skirt)) {
    g.BeginOffscreenLayer(owner, ownerRect, false);
    DrawKnobSkirt(g, cx, cy, r, large);
    layers.skirt = g.EndOffscreenLayer();
  }
  const float s = kCapRatio * r + 1.f;
  const IRECT capRect(cx - s, cy - s, cx + s, cy + s);
  if (!g.IsCachedLayerValid(layers.cap)) {
    const iplug::igraphics::ILayerPtr& stamp = CapStampFor(g, r, large, s);
    g.BeginOffscreenLayer(owner, capRect, false);
    g.PushPathMatrix();
    g.TranslatePathMatrix(cx - s, cy - s);
    g.DrawRotatedLayer(stamp, s, s, 0.f);
    g.PopPathMatrix();
    layers.cap = g.EndOffscreenLayer();
  }
  if (!g.IsCachedLayerValid(layers.shading)) {
    g.BeginOffscreenLayer(owner, capRect, false);
    DrawKnobCapShading(g, cx, cy, r);
    layers.shading = g.EndOffscreenLayer();
  }
  g.DrawCachedLayer(layers.skirt);
  // The layer's bounds are snapped to device pixels, so it turns about the knob centre, not
  // about its own middle.
  g.PushPathMatrix();
  g.SetPathMatrix(IMatrix());
  g.DrawRotatedLayer(layers.cap, cx, cy, angle);
  g.PopPathMatrix();
  // The sheen and rim stay still while the texture and the pointer turn.
  g.DrawCachedLayer(layers.shading);
  DrawKnobPointer(g, cx, cy, r, angle, large);
  if (hover)
    g.StrokeCircleOutline(IColor(70, 255, 255, 255), cx, cy + 0.06f * r, r + 2.f, nullptr, 1.f);
}

void ReleaseKnobLayers(KnobLayers& layers) {
  layers.skirt.reset();
  layers.cap.reset();
  layers.shading.reset();
}

}  // namespace ostrel
