// Offscreen layers: pixel-aligned bounds, their own transform and clip, validity, exact replay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_backend.h"
#include "tests/graphics/pixel_probe.h"

namespace {

using namespace iplug::igraphics;
using ostrel::test::CanvasPixel;
using ostrel::test::PixelAt;

// The channels go alpha, red, green, blue.
const IColor kWhite{255, 255, 255, 255};
const IColor kRed{255, 255, 0, 0};

// A canvas whose layer owners can move, as the graphics context's controls do.
class MovableOwnerCanvas : public ICanvas {
 public:
  using ICanvas::ICanvas;
  IRECT ownerBounds{0, 0, 10, 10};

 protected:
  // Answers with the test's own rectangle for every owner, null included, so a test can move the
  // owner without building a control.
  IRECT BoundsOfLayerOwner(const IControl*, const IRECT&) const override { return ownerBounds; }
};

// Overlapping shapes with curved and slanted edges and a half-transparent disc, so a replay that
// blends differently shows in the bytes.
void DrawArt(ICanvas& g) {
  g.FillRoundedBox(kRed, {3, 3, 27, 17}, 4);
  g.StrokeLine(kWhite, 5, 10, 25, 12, nullptr, 1.3f);
  g.FillDisc({180, 40, 200, 90}, 15, 10, 5);
}

// Flushes first, because cairo may hold drawing back until the pixel memory is asked for. Rows are
// compared without their stride padding, which holds no pixels. The size is taken from `a` alone,
// so `b` must be at least as large.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int h = cairo_image_surface_get_height(a);
  const int bytes = cairo_image_surface_get_width(a) * 4;
  for (int y = 0; y < h; ++y) {
    if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                    cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b),
                    size_t(bytes)) != 0) {
      return false;
    }
  }
  return true;
}

// At 0.75 the first rectangle runs from 0.825 to 7.725 device pixels and grows to 0 to 8, which is
// 0 to 10.67 in canvas units and a bitmap 8 pixels wide.
TEST(CanvasLayers, BoundsAreAlignedOutwardToDevicePixels) {
  struct Case {
    float scale;
    IRECT r;
  };
  const Case cases[] = {{0.75f, {1.1f, 1.1f, 10.3f, 10.3f}},
                        {1.f, {0.5f, 2.25f, 7.75f, 9.f}},
                        {2.f, {0.3f, 0.3f, 5.1f, 3.9f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    ICanvas g(40, 40, c.scale);
    g.BeginOffscreenLayer(nullptr, c.r, true);
    ILayerPtr layer = g.EndOffscreenLayer();
    ASSERT_TRUE(layer);
    const IRECT& b = layer->Bounds();
    for (float v : {b.L, b.T, b.R, b.B}) {
      EXPECT_NEAR(v * c.scale, std::round(v * c.scale), 1e-4);
    }
    EXPECT_LE(b.L, c.r.L);
    EXPECT_LE(b.T, c.r.T);
    EXPECT_GE(b.R, c.r.R);
    EXPECT_GE(b.B, c.r.B);
    // Growing by a whole device pixel, 1/scale units, would be more than alignment needs.
    EXPECT_GT(b.L, c.r.L - 1 / c.scale);
    EXPECT_LT(b.R, c.r.R + 1 / c.scale);
    EXPECT_EQ(layer->GetBitmap().PixelWidth(), int(std::lround(b.W() * c.scale)));
  }
}

TEST(CanvasLayers, CachedLayerReplaysTheSamePixelsAsDirectDrawing) {
  for (float scale : {0.75f, 1.f, 2.f}) {
    SCOPED_TRACE(scale);
    ICanvas direct(30, 20, scale), cached(30, 20, scale);
    DrawArt(direct);
    cached.BeginOffscreenLayer(nullptr, {0, 0, 30, 20}, true);
    DrawArt(cached);
    ILayerPtr layer = cached.EndOffscreenLayer();
    EXPECT_EQ(CanvasPixel(cached, 15, 10).A, 0) << "a layer draws nowhere until it is drawn";
    // The target is still empty here, so blending the layer onto it can leave the bytes as they
    // were drawn.
    cached.DrawCachedLayer(layer);
    EXPECT_TRUE(SamePixels(direct.TargetSurface(), cached.TargetSurface()));
  }
}

TEST(CanvasLayers, LayerDrawsWithItsOwnTransformAndClip) {
  ICanvas g(40, 40, 2);
  // The clip and the shift are set before the layer begins: if either leaked into it, the fill at
  // 10 to 30 would be cut away or moved.
  g.SetFrameClip({0, 0, 5, 5});
  g.TranslatePathMatrix(20, 20);
  g.BeginOffscreenLayer(nullptr, {10, 10, 30, 30}, false);
  EXPECT_EQ(g.PathMatrix(), IMatrix{});
  g.FillBox(kWhite, {10, 10, 30, 30});
  ILayerPtr layer = g.EndOffscreenLayer();
  EXPECT_EQ(g.PathMatrix(), IMatrix::Translation(20, 20));
  // Inside the layer neither the frame clip nor the frame transform applied.
  EXPECT_EQ(PixelAt(layer->GetBitmap().Surface(), 20, 20).A, 255);
  // The layer is 20 units wide at scale 2, so 39 is its last pixel.
  EXPECT_EQ(PixelAt(layer->GetBitmap().Surface(), 39, 39).A, 255);
  // Drawn back, the frame clip holds again.
  g.SetPathMatrix({});
  // The frame clip ends at 5 and the layer starts at 10, so nothing of it may show.
  g.DrawCachedLayer(layer);
  EXPECT_EQ(CanvasPixel(g, 20, 20).A, 0);
  g.ClearFrameClip();
  g.DrawCachedLayer(layer);
  EXPECT_EQ(CanvasPixel(g, 20, 20).A, 255);
  EXPECT_EQ(CanvasPixel(g, 9, 9).A, 0);
}

TEST(CanvasLayers, ValidityEndsWithAScaleOrOwnerBoundsChange) {
  MovableOwnerCanvas g(40, 40, 1);
  EXPECT_FALSE(g.IsCachedLayerValid(nullptr));
  g.BeginOffscreenLayer(nullptr, {0, 0, 10, 10}, true);
  ILayerPtr layer = g.EndOffscreenLayer();
  EXPECT_TRUE(g.IsCachedLayerValid(layer));
  g.ResizeTarget(40, 40, 1);
  EXPECT_TRUE(g.IsCachedLayerValid(layer)) << "same scale, same owner bounds";
  g.ResizeTarget(40, 40, 1.5f);
  EXPECT_FALSE(g.IsCachedLayerValid(layer));
  // Back to the layer's scale, so that only the owner's new bounds can make it invalid.
  g.ResizeTarget(40, 40, 1);
  g.ownerBounds = {0, 0, 12, 10};
  EXPECT_FALSE(g.IsCachedLayerValid(layer));
}

TEST(CanvasLayers, LayersNestAndUnmatchedEndsAreHarmless) {
  ICanvas g(20, 20, 1);
  // An end without a begin gives null rather than closing anything.
  EXPECT_EQ(g.EndOffscreenLayer(), nullptr);
  g.BeginOffscreenLayer(nullptr, {0, 0, 20, 20}, true);
  g.FillBox(kRed, {0, 0, 10, 20});
  g.BeginOffscreenLayer(nullptr, {10, 0, 20, 20}, true);
  // The fill is wider than the inner layer, which starts at 10. If it spilled into the outer one,
  // the pixel at (5, 5) would turn white.
  g.FillBox(kWhite, {0, 0, 20, 20});
  ILayerPtr inner = g.EndOffscreenLayer();
  // The outer layer is still open, so the inner one is drawn into it and not onto the target.
  g.DrawCachedLayer(inner);
  ILayerPtr outer = g.EndOffscreenLayer();
  g.DrawCachedLayer(outer);
  EXPECT_EQ(CanvasPixel(g, 5, 5), kRed);
  EXPECT_EQ(CanvasPixel(g, 15, 5), kWhite);
  // A layer left open at the end of a frame is closed; drawing goes to the target again.
  g.BeginOffscreenLayer(nullptr, {0, 0, 20, 20}, true);
  g.EndFrame();
  // Opaque blue. If the layer were still open the fill would land there, and the target would stay
  // red at (5, 5).
  g.FillBox({255, 0, 0, 255}, {0, 0, 20, 20});
  EXPECT_EQ(CanvasPixel(g, 5, 5), (IColor{255, 0, 0, 255}));
}

TEST(CanvasLayers, LayerBitmapTurnsAboutItsCentre) {
  ICanvas g(40, 40, 2);
  g.BeginOffscreenLayer(nullptr, {10, 10, 30, 30}, false);
  g.FillBox(kRed, {18, 10, 22, 20});  // a bar from the centre straight up
  ILayerPtr layer = g.EndOffscreenLayer();
  // The bar covers x 18 to 22 and y 10 to 20; a clockwise quarter turn about (20, 20) moves it to
  // x 20 to 30 and y 18 to 22. The two empty probes rule out no turn at all and a turn the other
  // way.
  g.DrawRotatedImage(layer->GetBitmap(), 20, 20, 90);
  EXPECT_EQ(CanvasPixel(g, 26, 20), kRed);  // now pointing right
  EXPECT_EQ(CanvasPixel(g, 20, 14).A, 0);
  EXPECT_EQ(CanvasPixel(g, 14, 20).A, 0);
}

TEST(CanvasLayers, RotatedLayerTurnsAboutTheGivenPointWhereverItsPixelsFall) {
  // At 0.75 the layer's edges move out to whole pixels, so its bounds are not centred on the
  // turning point; the drawing must turn about (20.4, 20.4) all the same.
  for (float angle : {0.f, 90.f, 180.f}) {
    SCOPED_TRACE(angle);
    ICanvas direct(40, 40, 0.75f), layered(40, 40, 0.75f);
    const auto art = [angle](ICanvas& g) {
      g.PushPathMatrix();
      g.TranslatePathMatrix(20.4f, 20.4f);
      g.RotatePathMatrix(angle);
      g.FillBox(kRed, {-2, -12, 2, 0});
      g.PopPathMatrix();
    };
    art(direct);
    // In device pixels the edges are 5.925 and 24.675, moved out to 5 and 25. Their middle is 15,
    // or 20 units, while the turning point lies at 15.3, or 20.4 units.
    layered.BeginOffscreenLayer(nullptr, {7.9f, 7.9f, 32.9f, 32.9f}, false);
    // The same bar as in `art` before its turn: (-2, -12, 2, 0) shifted by 20.4.
    layered.FillBox(kRed, {18.4f, 8.4f, 22.4f, 20.4f});
    ILayerPtr layer = layered.EndOffscreenLayer();
    layered.DrawRotatedLayer(layer, 20.4f, 20.4f, angle);
    // Resampling softens edges a little; the ink's centre of mass must not move.
    const auto centroid = [](cairo_surface_t* s) {
      double sx = 0, sy = 0, sw = 0;
      // 40 units at 0.75 make 30 pixels each way.
      for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
          const double a = PixelAt(s, x, y).A;
          sx += a * x, sy += a * y, sw += a;
        }
      }
      // If nothing was drawn this is 0/0, and EXPECT_NEAR fails on the NaN, so a blank surface
      // cannot pass.
      return std::pair{sx / sw, sy / sw};
    };
    const auto a = centroid(direct.TargetSurface()), b = centroid(layered.TargetSurface());
    EXPECT_NEAR(a.first, b.first, 0.05);
    EXPECT_NEAR(a.second, b.second, 0.05);
  }
}

TEST(CanvasLayers, NonFiniteInputDrawsNothingAndLeavesTheSurfaceWorking) {
  const float nan = std::nanf("");
  ICanvas g(20, 20, 1);
  g.FillBox(kWhite, {nan, 0, 10, 10});
  g.StrokeLine(kWhite, 0, 0, INFINITY, 5, nullptr, 1);
  g.FillDisc(kWhite, 5, 5, nan);
  g.PathAddRoundedBox({0, 0, 20, 20}, 0);
  g.PathFillInterior(MakeLinearGradient(nan, 0, 10, 0, {{kWhite, nan}, {kRed, 1}}));
  g.PushPathMatrix();
  // The angle spoils the matrix, so even the finite box below must draw nothing. The pop has to
  // bring back a usable matrix for the later drawing.
  g.RotatePathMatrix(nan);
  g.FillBox(kWhite, {0, 0, 20, 20});
  g.PopPathMatrix();
  g.SetFrameClip({nan, 0, 5, 5});
  g.BeginOffscreenLayer(nullptr, {nan, nan, INFINITY, 5}, true);
  // Whether a layer comes back is not asserted; drawing the result must be harmless either way.
  ILayerPtr layer = g.EndOffscreenLayer();
  g.DrawCachedLayer(layer);
  // Lifts the clip, so the red fill further down tests the surface and not the clip.
  g.ClearFrameClip();
  for (int x = 0; x < 20; x += 2) EXPECT_EQ(CanvasPixel(g, float(x), 15).A, 0);
  g.FillBox(kRed, {0, 0, 20, 20});
  g.EndFrame();
  EXPECT_EQ(CanvasPixel(g, 15, 15), kRed);
  // A cairo error is sticky: after one, further drawing is ignored, so a clean status shows that
  // no bad value got through to the surface.
  EXPECT_EQ(cairo_surface_status(g.TargetSurface()), CAIRO_STATUS_SUCCESS);
}

}  // namespace
