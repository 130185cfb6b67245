// The frame loop: polling, dirty regions, painting order, presenting and frame-counted requests.
#include <gtest/gtest.h>

#include <memory>

#include "tests/editor/editor_harness.h"
#include "tests/editor/test_controls.h"

namespace ostrel::test {
namespace {

struct Row {
  std::vector<std::string> events;
  std::vector<LoggingControl*> controls;
  std::unique_ptr<EditorHarness> h;

  // Three controls in a row at (100 + 200 i, 100)-(150 + 200 i, 150), plus a whole-editor panel
  // attached first.
  explicit Row(float scale = 1.f) {
    h = std::make_unique<EditorHarness>(
        [this](IGraphics& g) {
          g.InstallBackgroundPanel(iplug::igraphics::IColor(255, 30, 30, 30));
          auto* panel = static_cast<LoggingControl*>(g.AttachUntaggedControl(
              std::make_unique<LoggingControl>("panel", g.EditorBounds(), events)));
          panel->color = iplug::igraphics::IColor(0, 0, 0, 0);
          controls.push_back(panel);
          for (int i = 0; i < 3; ++i) {
            const float l = 100.f + 200.f * static_cast<float>(i);
            std::string name = "c";  // appended: GCC 12 at -O3 misreads "c" + string
            name += std::to_string(i);
            controls.push_back(static_cast<LoggingControl*>(g.AttachUntaggedControl(
                std::make_unique<LoggingControl>(name, IRECT(l, 100, l + 50, 150), events))));
          }
          for (LoggingControl* c : controls) c->logPaint = true;
        },
        scale);
    h->Frames(1);  // the first full frame
    events.clear();
  }
};

TEST(Frames, EveryControlIsPolledExactlyOncePerFrame) {
  Row r;
  for (LoggingControl* c : r.controls) c->polls = 0;
  r.h->Frames(5);
  for (LoggingControl* c : r.controls) EXPECT_EQ(c->polls, 5);
}

TEST(Frames, NothingDirtyPaintsNothing) {
  Row r;
  EXPECT_EQ(r.h->Frames(3), 0);
  EXPECT_TRUE(r.events.empty());
}

TEST(Frames, OnlyTheDirtyRegionIsPaintedOnceInAttachOrderAndPresented) {
  struct Case {
    float scale;
  };
  for (const Case c : {Case{1.f}, Case{2.f}, Case{0.75f}}) {
    Row r(c.scale);
    r.controls[3]->MarkDirty(false);
    r.controls[1]->MarkDirty(false);
    ASSERT_EQ(r.h->Frames(1), 1);
    // The whole-editor panel lies under both dirty areas and paints first; c1, which lies
    // between them, is inside their union and paints too; each control paints once.
    const std::vector<std::string> expected = {"panel paint", "c0 paint", "c1 paint", "c2 paint"};
    EXPECT_EQ(r.events, expected) << c.scale;
    // Two separate rectangles are presented, each the control's pixels with a small margin,
    // never the whole editor.
    const auto& rects = r.h->G().LastPresentedRects();
    ASSERT_EQ(rects.size(), 2u) << c.scale;
    for (const IRECT& px : rects) {
      EXPECT_LE(px.W(), (50.f + 2 * 3.f) * c.scale + 2.f);
      EXPECT_LE(px.H(), (50.f + 2 * 3.f) * c.scale + 2.f);
    }
    const IRECT first = rects[0].Union(rects[1]);
    EXPECT_LE(first.L, 100.f * c.scale);
    EXPECT_GE(first.R, 550.f * c.scale);
  }
}

TEST(Frames, HiddenControlsAreNotPaintedButTheirAreaIs) {
  Row r;
  r.controls[2]->SetHidden(true);
  ASSERT_EQ(r.h->Frames(1), 1);
  const std::vector<std::string> expected = {"panel paint"};
  EXPECT_EQ(r.events, expected);
  // The pixels show what lies beneath: the background, not the control's colour.
  cairo_surface_t* s = r.h->G().TargetSurface();
  cairo_surface_flush(s);
  const auto* px =
      cairo_image_surface_get_data(s) + 125 * cairo_image_surface_get_stride(s) + 325 * 4;
  const uint32_t argb = *reinterpret_cast<const uint32_t*>(px);
  EXPECT_EQ(argb, 0xFF1E1E1Eu);
}

// A control that paints a rectangle opaquely hides what lies below it: a frame wholly inside
// that rectangle (in device pixels) starts with it; any pixel outside, or the control hidden,
// brings back the whole order.
TEST(Frames, AFrameInsideAnOpaqueControlStartsWithIt) {
  struct Case {
    IRECT dirty;
    bool hidden;
    std::vector<std::string> painted;
  };
  const std::vector<std::string> all = {"panel paint", "c1 paint", "c2 paint", "cover paint"};
  const Case cases[] = {{IRECT(220, 100, 560, 150), false, {"cover paint"}},
                        {IRECT(205, 100, 560, 150), false, all},
                        {IRECT(220, 100, 560, 195.5f), false, all},
                        {IRECT(220, 100, 560, 150), true, {"panel paint", "c1 paint", "c2 paint"}}};
  for (float scale : {1.f, 2.f, 0.75f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << scale << " " << c.dirty.L << " " << c.dirty.B);
      Row r(scale);
      IGraphics& g = r.h->G();
      auto* cover = static_cast<LoggingControl*>(g.AttachUntaggedControl(
          std::make_unique<LoggingControl>("cover", IRECT(200, 50, 600, 200), r.events)));
      cover->logPaint = true;
      cover->opaque = IRECT(210, 60, 590, 190);
      cover->SetHidden(c.hidden);
      r.h->Frames(1);
      r.events.clear();
      g.MarkAreaDirty(c.dirty);
      ASSERT_EQ(r.h->Frames(1), 1);
      EXPECT_EQ(r.events, c.painted);
    }
  }
}

TEST(Frames, APaintMayAskForTheNextFrameForAsManyFramesAsItCounts) {
  Row r;
  r.controls[1]->animateFrames = 4;
  r.controls[1]->MarkDirty(false);
  // One frame for the request and one per counted frame; then the loop goes quiet.
  EXPECT_EQ(r.h->Frames(10), 5);
  EXPECT_EQ(r.controls[1]->paints, 1 + 5);
}

TEST(Frames, MarkAllControlsDirtyRepaintsTheWholeEditor) {
  Row r;
  r.h->G().MarkAllControlsDirty();
  ASSERT_EQ(r.h->Frames(1), 1);
  EXPECT_EQ(r.h->G().LastPaintedArea(), r.h->G().EditorBounds());
}

TEST(Frames, ResizingTheEditorRescalesTheTargetAndTellsEveryControl) {
  struct Counting : IControl {
    Counting() : IControl(IRECT(0, 0, 10, 10)) {}
    void ScaleChanged() override { ++scaleChanges; }
    void BoundsChanged() override { ++boundsChanges; }
    int scaleChanges = 0;
    int boundsChanges = 0;
  };
  Counting* c = nullptr;
  EditorHarness h([&](IGraphics& g) {
    g.SetEditorScaleLimits(0.75f, 2.f);
    c = static_cast<Counting*>(g.AttachUntaggedControl(std::make_unique<Counting>()));
  });
  // Both arrive at attach.
  EXPECT_EQ(c->scaleChanges, 1);
  EXPECT_EQ(c->boundsChanges, 1);
  h.G().ResizeEditorArea(1488, 680, 1.5f, false);
  EXPECT_EQ(c->scaleChanges, 2);
  EXPECT_EQ(c->boundsChanges, 2);
  EXPECT_EQ(h.G().TargetPixelWidth(), 2232);
  EXPECT_EQ(h.G().TargetPixelHeight(), 1020);
  // Scales outside the limits are clamped.
  h.G().ResizeEditorArea(1488, 680, 5.f, false);
  EXPECT_FLOAT_EQ(h.G().GetDrawScale(), 2.f);
  // The same size again changes nothing.
  h.G().ResizeEditorArea(1488, 680, 2.f, false);
  EXPECT_EQ(c->scaleChanges, 3);
}

TEST(Frames, HoverRepaintsOnlyWhenTheHoverStateChanges) {
  // A control with the framework's own hover bookkeeping.
  IControl* c = nullptr;
  EditorHarness h([&](IGraphics& g) {
    g.EnableHoverTracking();
    c = g.AttachUntaggedControl(std::make_unique<IControl>(IRECT(10, 10, 60, 60)));
  });
  h.Frames(1);
  h.Move(20, 20);
  EXPECT_TRUE(c->IsMouseOver());
  EXPECT_EQ(h.Frames(1), 1);
  for (int i = 0; i < 5; ++i) h.Move(21.f + static_cast<float>(i), 30);
  EXPECT_EQ(h.Frames(1), 0);
  h.Move(300, 300);
  EXPECT_FALSE(c->IsMouseOver());
  EXPECT_EQ(h.Frames(1), 1);
}

TEST(Frames, TooltipShowsAfterThePointerRestsAndHidesOnMotion) {
  std::vector<std::string> events;
  LoggingControl* c = nullptr;
  EditorHarness h([&](IGraphics& g) {
    g.EnableHoverTracking();
    c = static_cast<LoggingControl*>(g.AttachUntaggedControl(
        std::make_unique<LoggingControl>("c", IRECT(10, 10, 60, 60), events)));
    c->SetTooltip("Slot A");
  });
  h.Move(20, 20);
  h.Frames(IGraphics::kTooltipDelayFrames - 2);
  EXPECT_EQ(h.G().TooltipControl(), nullptr);
  h.Frames(2);
  EXPECT_EQ(h.G().TooltipControl(), c);
  h.Press(20, 20);
  EXPECT_EQ(h.G().TooltipControl(), nullptr);
}

}  // namespace
}  // namespace ostrel::test
