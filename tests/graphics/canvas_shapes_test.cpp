// Shapes, paths, transforms, blends and gradients of the canvas, checked on the recorded
// device-space geometry and by pixel probes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_backend.h"
#include "tests/graphics/pixel_probe.h"

namespace {

using namespace iplug::igraphics;
using ostrel::test::CanvasPixel;
using ostrel::test::Near;

// Draws shapes, paths, gradients and strokes on a canvas and checks them in two ways. Geometry
// tests go through MakeRecorded, which puts a recording back end behind the canvas, and compare
// the stored device-space bounds, paths, patterns and colours with editor coordinates multiplied
// by the scale. Pixel tests read the target surface instead, through CanvasPixel at editor
// positions or Profile at device positions. The recording back end paints as well, so one canvas
// can serve both. The raw back-end pointer is valid only while the canvas beside it lives.
struct Recorded {
  std::unique_ptr<ICanvas> canvas;
  RecordingBackend* rec = nullptr;
};

// The raw pointer is taken before the move, since the canvas owns the back end afterwards.
// Returning the pair by value is fine: both objects are on the heap and keep their addresses.
Recorded MakeRecorded(float w, float h, float scale) {
  Recorded r;
  r.canvas = std::make_unique<ICanvas>(w, h, scale);
  auto backend = std::make_unique<RecordingBackend>();
  r.rec = backend.get();
  r.canvas->SetBackend(std::move(backend));
  return r;
}

// Compares edge by edge, so a failure names the edge. The tolerance is in the units of the
// rectangles passed in, which here are device pixels.
void ExpectRectNear(const IRECT& actual, const IRECT& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.L, expected.L, tol);
  EXPECT_NEAR(actual.T, expected.T, tol);
  EXPECT_NEAR(actual.R, expected.R, tol);
  EXPECT_NEAR(actual.B, expected.B, tol);
}

const IColor kWhite{255, 255, 255, 255};

// The bounds are those of the bare geometry, without the stroke's width: the line from (5, 6) to
// (50, 7) is 3 thick yet expects exactly {5, 6, 50, 7}.
struct ShapeCase {
  const char* call;
  std::function<void(ICanvas&)> draw;
  DrawRecord::Kind kind;
  IRECT editorBounds;
  float thickness;  // strokes only
};

TEST(CanvasShapes, EveryShapeReachesTheBackEndScaledToDevicePixels) {
  const ShapeCase cases[] = {
      {"FillBox",
       [](ICanvas& g) {
         g.FillBox(kWhite, {10, 20, 30, 40});
       },
       DrawRecord::Kind::Fill,
       {10, 20, 30, 40},
       0},
      {"StrokeBox",
       [](ICanvas& g) {
         g.StrokeBox(kWhite, {10, 20, 30, 40}, nullptr, 2);
       },
       DrawRecord::Kind::Stroke,
       {10, 20, 30, 40},
       2},
      {"FillRoundedBox",
       [](ICanvas& g) {
         g.FillRoundedBox(kWhite, {10, 20, 30, 40}, 4);
       },
       DrawRecord::Kind::Fill,
       {10, 20, 30, 40},
       0},
      {"FillRoundedBoxCorners",
       [](ICanvas& g) {
         // The four radii run clockwise from the top left: top left, top right, bottom right,
         // bottom left.
         g.FillRoundedBoxCorners(kWhite, {10, 20, 30, 40}, 0, 2, 4, 6);
       },
       DrawRecord::Kind::Fill,
       {10, 20, 30, 40},
       0},
      {"StrokeRoundedBox",
       [](ICanvas& g) {
         g.StrokeRoundedBox(kWhite, {10, 20, 30, 40}, 4, nullptr, 1.5f);
       },
       DrawRecord::Kind::Stroke,
       {10, 20, 30, 40},
       1.5f},
      {"StrokeLine",
       [](ICanvas& g) { g.StrokeLine(kWhite, 5, 6, 50, 7, nullptr, 3); },
       DrawRecord::Kind::Stroke,
       {5, 6, 50, 7},
       3},
      {"StrokeCircleOutline",
       [](ICanvas& g) { g.StrokeCircleOutline(kWhite, 40, 30, 10); },
       DrawRecord::Kind::Stroke,
       {30, 20, 50, 40},
       1},
      {"FillDisc",
       [](ICanvas& g) { g.FillDisc(kWhite, 40, 30, 10); },
       DrawRecord::Kind::Fill,
       {30, 20, 50, 40},
       0},
      {"FillOval",
       [](ICanvas& g) { g.FillOval(kWhite, 40, 30, 20, 10); },
       DrawRecord::Kind::Fill,
       {20, 20, 60, 40},
       0},
      {"FillTriangleShape",
       [](ICanvas& g) { g.FillTriangleShape(kWhite, 0, 0, 10, 0, 5, 8); },
       DrawRecord::Kind::Fill,
       {0, 0, 10, 8},
       0},
  };
  // At 0.75 the edge at 10 must be recorded as 7.5, so the record holds the scaled geometry before
  // any fitting to whole pixels.
  for (float scale : {0.75f, 1.f, 2.f}) {
    for (const ShapeCase& c : cases) {
      SCOPED_TRACE(std::string(c.call) + " at scale " + std::to_string(scale));
      Recorded r = MakeRecorded(100, 100, scale);
      c.draw(*r.canvas);
      // One call must give exactly one record; the lines below read record 0 on that ground.
      ASSERT_EQ(r.rec->records.size(), 1u);
      const DrawRecord& d = r.rec->records[0];
      EXPECT_EQ(d.call, c.call);
      EXPECT_EQ(d.kind, c.kind);
      const IRECT& e = c.editorBounds;
      ExpectRectNear(d.deviceBounds, {e.L * scale, e.T * scale, e.R * scale, e.B * scale});
      EXPECT_EQ(d.color, kWhite);
      // Thickness scales like the geometry: 1.5 at scale 2 is 3 device pixels. The cases pass no
      // stroke options, so cap and join show the defaults.
      if (c.kind == DrawRecord::Kind::Stroke) {
        EXPECT_FLOAT_EQ(d.thicknessPx, c.thickness * scale);
        EXPECT_EQ(d.stroke.cap, ELineCap::Butt);
        EXPECT_EQ(d.stroke.join, ELineJoin::Miter);
      }
    }
  }
}

TEST(CanvasShapes, RoundedBoxRadiiAreClampedToHalfTheShorterSide) {
  // Returns the commands by value, because the canvas and its records are destroyed when the
  // lambda ends.
  const auto pathOf = [](float radius) {
    Recorded r = MakeRecorded(50, 50, 1);
    r.canvas->FillRoundedBox(kWhite, {0, 0, 20, 10}, radius);
    return r.rec->records.at(0).path.commands;
  };
  const auto same = [](const auto& a, const auto& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      // Compares all three coordinate slots whatever the operation, so slots that a command does
      // not use have to agree too.
      for (int k = 0; k < 3; ++k) {
        if (a[i].op != b[i].op || std::fabs(a[i].x[k] - b[i].x[k]) > 1e-9 ||
            std::fabs(a[i].y[k] - b[i].y[k]) > 1e-9) {
          return false;
        }
      }
    }
    return true;
  };
  // The box is 20 by 10, so the limit is 5 and a radius of 100 must give the same path as 5. The
  // pair 4 and 5 must differ, which shows that the comparison can tell radii apart. A negative
  // radius counts as 0.
  EXPECT_TRUE(same(pathOf(100), pathOf(5)));
  EXPECT_FALSE(same(pathOf(4), pathOf(5)));
  EXPECT_TRUE(same(pathOf(-3), pathOf(0)));
}

TEST(CanvasShapes, RoundedCornersAreNamedByPosition) {
  // Only the named corner is cut away; probes sit just inside each corner.
  struct Case {
    float tl, tr, br, bl;
    int rounded;  // index into the probes
  };
  // With a radius of 12 the corner circle is centred at (12, 12). The probed pixel spans 1 to 2
  // each way, and even its nearest point (2, 2) is 14.1 away, so it is wholly outside the curve. A
  // square corner covers it fully, hence exactly 0 or 255.
  const float probes[4][2] = {{1.5f, 1.5f}, {38.5f, 1.5f}, {38.5f, 38.5f}, {1.5f, 38.5f}};
  const Case cases[] = {{12, 0, 0, 0, 0}, {0, 12, 0, 0, 1}, {0, 0, 12, 0, 2}, {0, 0, 0, 12, 3}};
  for (const Case& c : cases) {
    ICanvas g(40, 40, 1);
    g.FillRoundedBoxCorners(kWhite, {0, 0, 40, 40}, c.tl, c.tr, c.br, c.bl);
    for (int p = 0; p < 4; ++p) {
      SCOPED_TRACE("corner " + std::to_string(c.rounded) + " probe " + std::to_string(p));
      EXPECT_EQ(CanvasPixel(g, probes[p][0], probes[p][1]).A, p == c.rounded ? 0 : 255);
    }
  }
}

// An angle a lies at (50 + 10 sin a, 50 - 10 cos a), y growing downwards: 0 is the top (50, 40)
// and 90 the right (60, 50). An end below the start runs anticlockwise, and a full turn ends where
// it began.
TEST(CanvasShapes, ArcAnglesAreDegreesClockwiseFromUp) {
  struct Case {
    float a1, a2;
    double startX, startY, endX, endY;
  };
  // Centre (50, 50), radius 10.
  const Case cases[] = {
      {0, 90, 50, 40, 60, 50},
      {90, 180, 60, 50, 50, 60},
      {180, 270, 50, 60, 40, 50},
      {0, -90, 50, 40, 40, 50},
      {-45, 45, 50 - 7.0710678, 50 - 7.0710678, 50 + 7.0710678, 50 - 7.0710678},
      {0, 360, 50, 40, 50, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a1) + " to " + std::to_string(c.a2));
    Recorded r = MakeRecorded(100, 100, 2);
    // No start point is set first: the arc itself must open the path with a move.
    r.canvas->PathAddArc(50, 50, 10, c.a1, c.a2);
    r.canvas->PathStrokeOutline(kWhite, 1);
    const auto& cmds = r.rec->records.at(0).path.commands;
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds.front().op, DevicePath::Op::Move);
    EXPECT_NEAR(cmds.front().x[0], 2 * c.startX, 1e-6);
    EXPECT_NEAR(cmds.front().y[0], 2 * c.startY, 1e-6);
    // Slot 2 holds the end point of a curve command, so this also expects the path to finish on a
    // curve, not on a line or a close. The factor 2 is the canvas scale.
    EXPECT_NEAR(cmds.back().x[2], 2 * c.endX, 1e-6);
    EXPECT_NEAR(cmds.back().y[2], 2 * c.endY, 1e-6);
  }
}

TEST(CanvasShapes, OneTransformAppliesToShapesPathsTextAndImages) {
  Recorded r = MakeRecorded(300, 300, 2);
  ICanvas& g = *r.canvas;
  ASSERT_TRUE(g.RegisterFont("Text", "OstrelText-Regular.ttf"));
  const TextStyle style(12, kWhite, "Text");
  ICanvas imageSource(4, 4, 2);
  // The source is 4 by 4 units at scale 2, so the bitmap is 8 pixels wide and still 4 units wide
  // when drawn.
  const IBitmap image(imageSource.TargetSurface(), 2);

  // Leaves four records in a fixed order: box, path, text, image. The second round therefore has
  // records 4 to 7, and record n + 4 is the transformed twin of record n.
  const auto drawAll = [&] {
    g.FillBox(kWhite, {0, 0, 10, 2});
    g.PathReset();
    g.PathBeginAt(0, 0);
    g.PathSegmentTo(10, 0);
    g.PathStrokeOutline(kWhite, 1);
    g.DrawTextInBox(style, "A", {0, 0, 20, 20});
    g.DrawRotatedImage(image, 0, 0, 0);
  };
  drawAll();
  // The order matters: the turn is applied inside the shifted system, so it pivots on (100, 50)
  // and not on the canvas origin.
  g.TranslatePathMatrix(100, 50);
  g.RotatePathMatrix(90);
  drawAll();
  ASSERT_EQ(r.rec->records.size(), 8u);
  // Turned a quarter clockwise about (100, 50) then scaled by 2: (x, y) -> (2 (100 - y), 2 (50 +
  // x)).
  const auto mapped = [](double x, double y) { return std::pair{2 * (100 - y), 2 * (50 + x)}; };
  // The box 10 wide and 2 high comes out 2 wide and 10 high: x runs over 2 (100 - 2) to 200 and y
  // over 100 to 2 (50 + 10).
  ExpectRectNear(r.rec->records[4].deviceBounds, {196, 100, 200, 120});
  const auto& seg = r.rec->records[5].path.commands;
  EXPECT_NEAR(seg[1].x[0], mapped(10, 0).first, 1e-6);
  EXPECT_NEAR(seg[1].y[0], mapped(10, 0).second, 1e-6);
  const cairo_glyph_t plain = r.rec->records[2].glyphs.at(0);
  const cairo_glyph_t turned = r.rec->records[6].glyphs.at(0);
  // Recorded glyph positions are in device pixels, so halving takes them back to editor units
  // before mapping.
  const auto expect = mapped(plain.x / 2, plain.y / 2);
  EXPECT_NEAR(turned.x, expect.first, 1e-4);
  EXPECT_NEAR(turned.y, expect.second, 1e-4);
  // The font matrix turns with the text.
  EXPECT_NEAR(r.rec->records[6].matrix.xy, -r.rec->records[2].matrix.yy, 1e-9);
  // The image is placed by its centre: 2 units either side of (100, 50), times 2, gives 196 to 204
  // and 96 to 104.
  ExpectRectNear(r.rec->records[7].deviceBounds, {196, 96, 204, 104});
}

TEST(CanvasShapes, PathMatrixStackRestoresAndIgnoresAnUnmatchedPop) {
  ICanvas g(10, 10, 1);
  g.TranslatePathMatrix(3, 4);
  g.PushPathMatrix();
  g.RotatePathMatrix(30);
  g.ApplyPathMatrix(IMatrix::Scaling(2, 2));
  g.PopPathMatrix();
  EXPECT_EQ(g.PathMatrix(), IMatrix::Translation(3, 4));
  // The stack is empty by now; this pop must leave the current matrix alone, not reset it to
  // identity.
  g.PopPathMatrix();
  EXPECT_EQ(g.PathMatrix(), IMatrix::Translation(3, 4));
  // A new frame drops whatever matrix the last one left behind.
  g.BeginFrame();
  EXPECT_EQ(g.PathMatrix(), IMatrix{});
}

TEST(CanvasShapes, BlendWeighsAlphaOfStraightColours) {
  Recorded r = MakeRecorded(20, 20, 1);
  const IBlend half{0.5f};
  r.canvas->FillBox({200, 255, 128, 0}, {0, 0, 20, 20}, &half);
  // Only alpha is weighed, 200 * 0.5 = 100, while the colour channels stay as given. The pixel
  // check allows 2 levels for rounding in the surface.
  EXPECT_EQ(r.rec->records.at(0).color, (IColor{100, 255, 128, 0}));
  EXPECT_TRUE(Near(CanvasPixel(*r.canvas, 10, 10), {100, 255, 128, 0}, 2));
  const IBlend none{0.f};
  // At weight 0 the opaque blue must leave the earlier pixels untouched.
  r.canvas->FillBox({255, 0, 0, 255}, {0, 0, 20, 20}, &none);
  EXPECT_TRUE(Near(CanvasPixel(*r.canvas, 10, 10), {100, 255, 128, 0}, 2));
}

TEST(CanvasShapes, StrokesAreCentredOnTheirGeometry) {
  ICanvas g(20, 20, 2);
  g.StrokeLine(kWhite, 0, 10, 20, 10, nullptr, 2);  // covers y 9..11, device rows 18..21
  // The probes fall in device rows 17, 18, 21 and 22, so they hit the rows just outside and just
  // inside both edges.
  EXPECT_EQ(CanvasPixel(g, 10, 8.75f).A, 0);
  EXPECT_EQ(CanvasPixel(g, 10, 9.25f).A, 255);
  EXPECT_EQ(CanvasPixel(g, 10, 10.75f).A, 255);
  EXPECT_EQ(CanvasPixel(g, 10, 11.25f).A, 0);
  // Butt caps: nothing past the ends.
  g.StrokeLine(kWhite, 5, 2, 15, 2, nullptr, 2);
  EXPECT_EQ(CanvasPixel(g, 4.75f, 2).A, 0);
  EXPECT_EQ(CanvasPixel(g, 5.25f, 2).A, 255);
}

TEST(CanvasShapes, GradientsExtendTheirEndColours) {
  const IColor red{255, 255, 0, 0}, blue{255, 0, 0, 255};
  ICanvas g(60, 60, 1);
  g.PathAddRoundedBox({0, 0, 60, 30}, 0);
  // The ramp covers x 20 to 40 of a box 60 wide, which leaves flat ground at both ends for the
  // probes at 5 and 55.
  g.PathFillInterior(MakeLinearGradient(20, 0, 40, 0, {{red, 0}, {blue, 1}}));
  EXPECT_TRUE(Near(CanvasPixel(g, 5, 10), red, 1));
  EXPECT_TRUE(Near(CanvasPixel(g, 55, 10), blue, 1));
  // The pixel centre x = 30.5 lies 0.525 of the way along.
  EXPECT_TRUE(Near(CanvasPixel(g, 30, 10), {255, 121, 0, 134}, 2));

  // The first fill cleared the path, so this gradient paints only the lower box and leaves the
  // probes above valid.
  g.PathAddRoundedBox({0, 30, 60, 60}, 0);
  g.PathFillInterior(MakeRadialGradient(30, 45, 5, {{red, 0}, {blue, 1}}));
  // The pixel centre (30.5, 45.5) lies 0.141 of the radius out.
  EXPECT_TRUE(Near(CanvasPixel(g, 30, 45), {255, 219, 0, 36}, 2));
  // About 30 units from the centre against a radius of 5, so far past the last stop.
  EXPECT_TRUE(Near(CanvasPixel(g, 2, 32), blue, 1));
}

TEST(CanvasShapes, GradientsKeepAtMostSixteenStopsAndFollowTheTransform) {
  const IPattern p = MakeLinearGradient(0, 0, 1, 0,
                                        {{{}, 0},
                                         {{}, .1f},
                                         {{}, .2f},
                                         {{}, .3f},
                                         {{}, .4f},
                                         {{}, .5f},
                                         {{}, .6f},
                                         {{}, .7f},
                                         {{}, .8f},
                                         {{}, .85f},
                                         {{}, .9f},
                                         {{}, .91f},
                                         {{}, .92f},
                                         {{}, .93f},
                                         {{}, .94f},
                                         {{}, .95f},
                                         {{}, 1.f}});
  // Seventeen stops went in; the one over the limit is dropped without failing the call.
  EXPECT_EQ(p.stopCount, 16);
  Recorded r = MakeRecorded(100, 100, 2);
  r.canvas->TranslatePathMatrix(10, 0);
  r.canvas->PathAddRoundedBox({0, 0, 10, 10}, 0);
  r.canvas->PathFillInterior(MakeRadialGradient(5, 5, 3, {{kWhite, 0}}));
  const IPattern& d = r.rec->records.at(0).pattern;
  // The pattern moves with the path: (5 + 10) * 2 = 30 across, 5 * 2 = 10 down, and the radius 3 *
  // 2 = 6.
  EXPECT_FLOAT_EQ(d.cx, 30);
  EXPECT_FLOAT_EQ(d.cy, 10);
  EXPECT_FLOAT_EQ(d.radius, 6);
}

TEST(CanvasShapes, PathIsClearedAfterUseUnlessPreserved) {
  Recorded r = MakeRecorded(20, 20, 1);
  ICanvas& g = *r.canvas;
  g.PathAddRoundedBox({0, 0, 5, 5}, 0);
  IFillOptions keep;
  // Holds for this one fill. The first stroke still finds the path and then clears it, so the
  // second records a call with an empty path.
  keep.preserve = true;
  g.PathFillInterior(kWhite, keep);
  g.PathStrokeOutline(kWhite, 1);
  g.PathStrokeOutline(kWhite, 1);
  ASSERT_EQ(r.rec->records.size(), 3u);
  EXPECT_FALSE(r.rec->records[1].path.Empty());
  EXPECT_TRUE(r.rec->records[2].path.Empty());
}

}  // namespace

namespace {

// Alpha of the device pixels across a stroke: down the column `x` or along the row `y`.
std::vector<int> Profile(ICanvas& g, int at, bool column) {
  std::vector<int> alphas;
  // Works in device pixels, so the caller scales its editor position before passing it in.
  const int n = column ? g.TargetPixelHeight() : g.TargetPixelWidth();
  for (int i = 0; i < n; ++i)
    alphas.push_back(column ? ostrel::test::PixelAt(g.TargetSurface(), at, i).A
                            : ostrel::test::PixelAt(g.TargetSurface(), i, at).A);
  return alphas;
}

}  // namespace

// Thin strokes along the pixel axes land on the pixel grid at every scale: a width near whole
// pixels covers that many solid pixels and nothing else, instead of two half-tone rows; other
// widths keep their weight with one solid core.
TEST(CanvasShapes, ThinAxisStrokesCoverWholePixels) {
  struct Case {
    const char* what;
    float scale, thickness;
    std::function<void(ICanvas&, float)> draw;
    bool column;  // the profile runs down a column (a horizontal run) or along a row
    float at;     // where the profile is taken, editor units
    int solid;    // pixels of full ink expected (0: only check weight and a solid core)
  };
  const auto hline = [](float y) {
    return [y](ICanvas& g, float t) { g.StrokeLine(kWhite, 2, y, 38, y, nullptr, t); };
  };
  const auto box = [](ICanvas& g, float t) {
    g.StrokeBox(kWhite, {10.5f, 10.5f, 30.5f, 30.5f}, nullptr, t);
  };
  const auto rounded = [](ICanvas& g, float t) {
    g.StrokeRoundedBox(kWhite, {10.5f, 10.5f, 30.5f, 30.5f}, 4, nullptr, t);
  };
  // The products decide: 1 * 0.75 is widened to one solid pixel and 1.35 * 1.5 = 2.025 becomes
  // two, while 1.25 and 1.35 are too far from a whole number and keep their weight. The rule at y
  // 10 would cover 9.5 to 10.5, two half-tone rows, if it were not moved.
  const Case cases[] = {
      {"rule at 75 %", 0.75f, 1, hline(10.5f), true, 20, 1},
      {"rule at 100 %", 1, 1, hline(10.5f), true, 20, 1},
      {"rule between pixels at 100 %", 1, 1, hline(10), true, 20, 1},
      {"rule at 125 % keeps its weight", 1.25f, 1, hline(10.5f), true, 20, 0},
      {"rule at 200 %", 2, 1, hline(10.5f), true, 20, 2},
      {"rule at 150 %", 1.5f, 1.35f, hline(10.3f), true, 20, 2},
      {"box edge at 75 %", 0.75f, 1, box, false, 20, 1},
      {"box top at 75 %", 0.75f, 1, box, true, 20, 1},
      {"rounded box edge at 75 %", 0.75f, 1, rounded, false, 20, 1},
      {"rounded box edge at 200 %", 2, 1, rounded, false, 20, 2},
      {"tick of 1.35 at 100 %", 1, 1.35f, hline(10.2f), true, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ICanvas g(40, 40, c.scale);
    c.draw(g, c.thickness);
    const std::vector<int> p = Profile(g, int(c.at * c.scale), c.column);
    int inked = 0, full = 0, sum = 0;
    // Half the profile plus two pixels takes in the box's near edge at 10.5 and stops short of the
    // far one at 30.5, which would double the counts.
    for (size_t i = 0; i < p.size() / 2 + 2; ++i) {  // the first run only (top or left edge)
      inked += p[i] > 0, full += p[i] == 255, sum += p[i];
    }
    // Equal counts of inked and full pixels mean that no partly covered pixel lies beside the
    // solid ones.
    if (c.solid > 0) {
      EXPECT_EQ(full, c.solid);
      EXPECT_EQ(inked, c.solid);
    } else {
      EXPECT_GE(full, 1);
      // The alphas add up to the stroke's width in pixels: 1 at 125 % must total about 1.25,
      // however it is spread.
      EXPECT_NEAR(sum / 255.0, c.thickness * c.scale, 0.1);
    }
  }
}
