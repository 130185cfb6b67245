// The whole panel as the layout builds it: the controls in table order, the artwork's painter
// runs, the readout bubble's placement and repaints, and the rendered editor against the
// committed references, with pixel probes.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/control_tags.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/palette.h"
#include "editor/panel_sections.h"
#include "editor/passive_controls.h"
#include "platform/graphics/recording_backend.h"
#include "tests/editor/panel_editor.h"
#include "tests/graphics/pixel_probe.h"

namespace ostrel::test {
namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using P = PanelUnits;

// Puts the lettering, theme and scale globals back after each test. The tests open editors in
// several looks, and a leftover value would change what the next test draws.
class PanelLayout : public ::testing::Test {
 protected:
  void TearDown() override {
    LatinLettering = false;
    ThemeSetting = 0;
    UiScale = 1.f;
  }
};

// Gives the first panel in attach order, or null when there is none, so callers check the result
// before use.
TzPanel* PanelOf(IGraphics& g) {
  for (int i = 0; i < g.ControlCount(); ++i)
    if (auto* p = dynamic_cast<TzPanel*>(g.ControlAt(i))) return p;
  return nullptr;
}

TEST_F(PanelLayout, ControlsFollowTheTableOneForEachOfTheFirst37Parameters) {
  PanelEditor e;
  IGraphics& g = e.G();
  // Holds the panel's place in attach order. The indices below are counted from it, so controls
  // attached before the panel do not shift them.
  int panelAt = -1;
  for (int i = 0; i < g.ControlCount(); ++i)
    if (dynamic_cast<TzPanel*>(g.ControlAt(i)) != nullptr) panelAt = i;
  ASSERT_GE(panelAt, 0);
  // The table's order of parameters.
  const std::vector<int> order = {1,  2,  3,  4,  5,  6,  0,  7,  8,  9,  10, 11, 12,
                                  13, 14, 15, 16, 17, 18, 19, 20, 24, 21, 22, 23, 25,
                                  26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
  std::vector<int> params;
  // The 37 parameter controls must follow the panel without a gap, at panelAt + 1 to panelAt + 37.
  // An extra control in between would push the last one out of this window and change the list.
  for (int i = panelAt + 1; i < panelAt + 1 + 37; ++i) {
    IControl* c = g.ControlAt(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Tag(), iplug::igraphics::kNoTag);
    params.push_back(c->ParamIdx());
  }
  // Comparing the whole list checks the order and also that 0 to 36 each occur once. Parameter 0
  // stands seventh and 24 comes before 21, so sorting by index would fail here. The three counts
  // below add up to the same 37.
  EXPECT_EQ(params, order);
  EXPECT_EQ(e.Knobs().size(), 26u);
  EXPECT_EQ(e.Selectors().size(), 5u);
  EXPECT_EQ(e.Switches().size(), 6u);
  // Then the power button and the readout, with only the browser and the welcome card above it.
  EXPECT_EQ(g.ControlAt(panelAt + 38), e.Power());
  // The readout is found by identity, not by a fixed index. If no control matches, the index stays
  // -1 and the assertion after the loop fails.
  int readoutAt = -1;
  for (int i = 0; i < g.ControlCount(); ++i)
    if (g.ControlAt(i) == ActiveReadout(&g)) readoutAt = i;
  ASSERT_GT(readoutAt, panelAt + 38);
  for (int i = readoutAt + 1; i < g.ControlCount(); ++i)
    EXPECT_TRUE(g.ControlAt(i)->Tag() == TagBrowser || g.ControlAt(i)->Tag() == TagWelcome) << i;

  for (TzSwitch* s : e.Switches()) {
    const int p = s->ParamIdx();
    // Just the output, filter mode and gate hold switches are inverted. Adding another inverted
    // switch to the panel means extending this condition.
    EXPECT_EQ(s->Inverted(), p == kOutput || p == kFilterMode || p == kGateHold) << p;
    EXPECT_EQ(s->Caption(), GetParamInfo(p).name);
  }
  struct Placed {
    int param;
    float x, y;
  };
  // Positions are in the table's own units and are scaled differently in x and y. The LFO rate
  // knob at (54, 50) lands at 72 + 54 * 1292 / 1296 = 125.83 and 80 + 50 * 366 / 376 = 128.67.
  const Placed placed[] = {{kLfoRate, 54, 50},      {kVolume, 54, 316},   {kVco1Fm, 410, 214},
                           {kVco2Detune, 682, 214}, {kMixVco2, 413, 320}, {kVcaMod, 1152, 320}};
  for (const Placed& p : placed) {
    // The cast gives null both for an unbound parameter and for a control that is no knob, so one
    // assertion covers both.
    auto* k = dynamic_cast<TzKnob*>(e.ControlOf(p.param));
    ASSERT_NE(k, nullptr) << p.param;
    EXPECT_FLOAT_EQ(k->CentreX(), 72 + p.x * 1292.f / 1296.f) << p.param;
    EXPECT_FLOAT_EQ(k->CentreY(), 80 + p.y * 366.f / 376.f) << p.param;
    // The radius takes the vertical factor, so 15.5 becomes about 15.09. The bounds add 3 on each
    // side, and the bottom reaches 1.12 r before that margin, which makes the box taller below the
    // centre than above it.
    const float r = 15.5f * 366.f / 376.f;
    EXPECT_EQ(k->Bounds(), IRECT(k->CentreX() - r - 3, k->CentreY() - r - 3, k->CentreX() + r + 3,
                                 k->CentreY() + 1.12f * r + 3));
  }
  // The knob captioned after its source, VCO II, is the first oscillator's FM.
  EXPECT_EQ(dynamic_cast<TzKnob*>(e.ControlOf(kVco1Fm))->Caption(), "VCO I FM");
  auto* lfo = dynamic_cast<TzSelector*>(e.ControlOf(kLfoShape));
  // Detents are listed in degrees and need not be evenly spaced: here the gaps are 60, 64 and 60.
  // The number of angles is also the number of positions.
  EXPECT_EQ(lfo->DetentAngles(), (std::vector<float>{-92, -32, 32, 92}));
  // The selector is smaller than its scale: 0.78 of 23, times the vertical factor, is about 17.46.
  EXPECT_FLOAT_EQ(lfo->Radius(), 0.78f * 23.f * 366.f / 376.f);
  auto* wave = dynamic_cast<TzSelector*>(e.ControlOf(kVco2Wave));
  EXPECT_EQ(wave->DetentAngles(), (std::vector<float>{-92, -50, 0, 50, 92}));
  EXPECT_FLOAT_EQ(wave->CentreX(), P::X(682));
}

TEST_F(PanelLayout, ArtworkPaintersRunOncePerResizeAndNeverOnHoverDragOrHostChange) {
  PanelEditor e;
  // The panel's layer has to exist before the counter is added. Without this frame the first frame
  // after the hover would build it and count a run.
  e.H().Frames(1);
  TzPanel* panel = PanelOf(e.G());
  ASSERT_NE(panel, nullptr);
  int runs = 0;
  // The counter joins the panel's own painters, so it goes up exactly when the artwork is painted
  // again and not when the finished layer is merely copied.
  AddDrawFunc(*panel, [&runs](iplug::igraphics::ICanvas&) { ++runs; });
  TzKnob* knob = dynamic_cast<TzKnob*>(e.ControlOf(kVcfEnv));
  e.H().Move(knob->CentreX(), knob->CentreY());
  e.H().Frames(2);
  e.H().Drag(knob->CentreX(), knob->CentreY(), knob->CentreX(), knob->CentreY() - 30);
  e.H().Frames(2);
  SetParamAndNotify(e.Plug(), kCutoff, 0.2);
  e.H().Frames(2);
  EXPECT_EQ(runs, 0);
  // A new size and scale make the old layer useless. Three frames follow but one run is expected,
  // so the layer must be kept again after the first of them.
  e.G().ResizeEditorArea(1488, 680, 1.5f, false);
  e.H().Frames(3);
  EXPECT_EQ(runs, 1);
  e.H().Move(20, 20);
  e.H().Frames(2);
  EXPECT_EQ(runs, 1);
}

// The glyph ids of `text` in the panel face.
std::vector<unsigned long> PanelGlyphs(const char* text) {
  // Glyph ids depend on the font and the text, not on size or position. Text drawn here on a
  // separate canvas can therefore be compared with labels anywhere on the panel.
  iplug::igraphics::ICanvas c(400, 100, 1);
  EXPECT_TRUE(c.RegisterFont("OstrelPanel-Regular", "OstrelPanel-Regular.ttf"));
  auto backend = std::make_unique<iplug::igraphics::RecordingBackend>();
  // The raw pointer is taken before the move, because the canvas owns the recorder afterwards. It
  // stays usable as long as the canvas keeps that backend.
  auto* rec = backend.get();
  c.SetBackend(std::move(backend));
  DrawPanelText(c, text, 200, 50, 9.6f, kTextCentredOnAnchor, LetteringColor, false);
  std::vector<unsigned long> ids;
  for (const auto& r : rec->records)
    for (const auto& glyph : r.glyphs) ids.push_back(glyph.index);
  return ids;
}

TEST_F(PanelLayout, EveryPanelTextFollowsTheLettering) {
  // The pairs are not all translations: "РЕЖИМ" stands beside "SHAPE", and "ОГИБАЮЩЕЙ" beside
  // "MODE". A word only has to be drawn as a run of its own in one lettering and be absent in the
  // other.
  const struct {
    const char* cyrillic;
    const char* latin;
  } words[] = {{"ФИЛЬТР", "FILTER"},
               {"ГРОМКОСТЬ", "VOLUME"},
               {"МИН.", "MIN"},
               {"СЕТЬ", "POWER"},
               {"ПФ", "BP"},
               {"1-ГОЛ.", "1-VOICE"},
               {"ОГИБАЮЩЕЙ", "MODE"},
               {"РЕЖИМ", "SHAPE"},
               {"ГЕНЕРАТОР II", "VCO II FM"}};
  for (bool latin : {false, true}) {
    SCOPED_TRACE(latin ? "latin" : "cyrillic");
    PanelEditor e({1.f, false, latin});
    auto backend = std::make_unique<iplug::igraphics::RecordingBackend>();
    auto* rec = backend.get();
    // The recorder goes in before the first frame. Later frames reuse the panel's layer and would
    // record none of its texts.
    e.G().SetBackend(std::move(backend));
    e.H().Frames(1);  // the panel's layer is drawn with the first frame
    std::vector<std::vector<unsigned long>> runs;
    for (const auto& r : rec->records) {
      if (r.kind != iplug::igraphics::DrawRecord::Kind::Glyphs) continue;
      // Each record keeps its own list. Joined into one, neighbouring labels could form a word
      // that no single label shows.
      runs.emplace_back();
      for (const auto& glyph : r.glyphs) runs.back().push_back(glyph.index);
    }
    e.G().SetBackend(nullptr);
    // Matches a complete run only, so a word inside a longer label does not count as drawn. It
    // reads the copied ids and needs no recorder any more.
    auto drawn = [&](const char* text) {
      return std::find(runs.begin(), runs.end(), PanelGlyphs(text)) != runs.end();
    };
    for (const auto& w : words) {
      EXPECT_EQ(drawn(w.cyrillic), !latin) << w.cyrillic;
      EXPECT_EQ(drawn(w.latin), latin) << w.latin;
    }
  }
}

TEST(ReadoutBubble, PlacementKeepsInsideTheEditor) {
  const IRECT editor(0, 0, 1488, 680);
  struct Case {
    IRECT anchor;
    float captionW, valueW;
    IRECT expected;
  };
  const Case cases[] = {
      // Centred under the anchor, 4 below, 32 tall, 8 wider than the longer text on each side.
      {{100, 100, 140, 146}, 40, 60, {82, 150, 158, 182}},
      // Bottom: anchor 46 tall, 10 above the editor bottom: the bubble ends 56 above it.
      {{600, 624, 640, 670}, 40, 30, {592, 592, 648, 624}},
      // Left and right edges.
      {{0, 100, 10, 120}, 40, 60, {2, 124, 78, 156}},
      {{1480, 100, 1488, 120}, 40, 60, {1410, 124, 1486, 156}},
      // Wider than the editor: flush with the right margin.
      {{700, 100, 740, 120}, 2000, 10, {1486 - 2016, 124, 1486, 156}},
  };
  // In the first case the longer text is 60, so the width is 60 + 2 * 8 = 76, centred on 120: 82
  // to 158. In the second, a bubble below would reach 670 + 4 + 32 = 706, past 680, so it goes
  // above. At the sides it stops 2 from the edge; when it is too wide for both margins, the right
  // one wins and the left side runs out to -530.
  for (const Case& c : cases) {
    const IRECT b = ReadoutBubbleRect(c.anchor, c.captionW, c.valueW, editor);
    EXPECT_NEAR(b.H(), 32.f, 1e-4);
    EXPECT_NEAR(b.L, c.expected.L, 1e-3);
    EXPECT_NEAR(b.R, c.expected.R, 1e-3);
    EXPECT_NEAR(b.T, c.expected.T, 1e-3);
  }
}

TEST_F(PanelLayout, ReadoutRepaintsOnlyItsBubblesAndDrawsNoEmptyCaption) {
  PanelEditor e;
  e.H().Frames(1);
  TzReadout* readout = ActiveReadout(&e.G());
  ASSERT_NE(readout, nullptr);
  readout->Show(IRECT(300, 300, 340, 346), "", "4.5");
  // The frame call gives 1 when something was marked for painting and 0 when nothing was, which is
  // how the steps below tell a repaint from an idle frame.
  EXPECT_EQ(e.H().Frames(1), 1);
  const IRECT first = readout->Bubble();
  EXPECT_NEAR(first.H(), 32.f, 1e-4);
  // A bubble for "4.5" is far narrower than 120, so this bound fails if showing it repaints the
  // whole editor.
  EXPECT_LT(e.G().LastPaintedArea().W(), 120.f);
  // The same again marks nothing.
  readout->Show(IRECT(300, 300, 340, 346), "", "4.5");
  EXPECT_EQ(e.H().Frames(1), 0);
  // Moving it repaints the old and the new bubble only.
  readout->Show(IRECT(600, 300, 640, 346), "Cutoff", "1.20 kHz");
  EXPECT_EQ(e.H().Frames(1), 1);
  // The bound is two and not an exact count, since old and new areas may be presented as one
  // rectangle.
  EXPECT_LE(e.G().LastPresentedRects().size(), 2u);
  readout->Hide();
  // Hiding also costs one frame, because the area the bubble covered has to be painted over.
  EXPECT_EQ(e.H().Frames(1), 1);
  EXPECT_FALSE(readout->Visible());

  // An empty caption draws only the value.
  auto backend = std::make_unique<iplug::igraphics::RecordingBackend>();
  auto* rec = backend.get();
  e.G().SetBackend(std::move(backend));
  // The readout was hidden above, so the same anchor and texts as in the first call mark it for
  // painting again.
  readout->Show(IRECT(300, 300, 340, 346), "", "4.5");
  e.H().Frames(1);
  size_t glyphRuns = 0;
  // Only glyph runs at target depth 1 are counted; text recorded at any other depth is left out of
  // the total.
  for (const auto& r : rec->records)
    glyphRuns += r.kind == iplug::igraphics::DrawRecord::Kind::Glyphs && r.targetDepth == 1;
  EXPECT_EQ(glyphRuns, 1u);
  e.G().SetBackend(nullptr);
}

TEST_F(PanelLayout, MissingParameterShowsNoBubbleAndSetDetentDoesNothing) {
  EditorHarness h([](IGraphics& g) {
    // The controls are attached without an instrument, and neither 99 nor -1 leads to a parameter.
    // Attach order matters: the selector is fetched below as control 1.
    g.AttachUntaggedControl(std::make_unique<TzKnob>(99, 300, 300, 15, "None"));
    g.AttachUntaggedControl(
        std::make_unique<TzSelector>(600, 300, 22, -1, std::vector<float>{-50, 50}, "None"));
    g.AttachUntaggedControl(std::make_unique<TzReadout>(g.EditorBounds()));
  });
  TzReadout* readout = ActiveReadout(&h.G());
  ASSERT_NE(readout, nullptr);
  h.Move(300, 300);
  EXPECT_FALSE(readout->Visible());
  h.Drag(300, 300, 300, 200);
  h.Move(600, 300);
  EXPECT_FALSE(readout->Visible());
  auto* sel = dynamic_cast<TzSelector*>(h.G().ControlAt(1));
  // Without a parameter there is nowhere to store the detent, so the call is ignored and the
  // selector stays at its first position with value 0.
  SetDetent(*sel, 1);
  EXPECT_EQ(CurrentDetent(*sel), 0);
  EXPECT_EQ(sel->Value(), 0.0);
  // The click lies 40 right and 30 up, about 53 degrees clockwise from the top, which is nearest
  // to the second detent at 50. The value must still stay 0.
  h.Click(600 + 40, 300 - 30);
  EXPECT_EQ(sel->Value(), 0.0);
}

// ---- Rendered editor ----

std::string SourceDir() {
  // The environment variable wins over the path built into the test, so the references can be read
  // from another source tree without rebuilding.
  const char* source = std::getenv("OSTREL_SOURCE_DIR");
  return source != nullptr ? source : OSTREL_TEST_SOURCE_DIR;
}

TEST_F(PanelLayout, RenderedEditorMatchesTheReferences) {
  // Theme and lettering change together, light with Cyrillic and dark with Latin, each at 100 and
  // 200 percent. The four names must match the committed files, for example
  // "panel-light-cyrillic-100.png".
  const PanelLook looks[] = {
      {1.f, false, false}, {2.f, false, false}, {1.f, true, true}, {2.f, true, true}};
  for (const PanelLook& look : looks) {
    const std::string name = PanelPngName(look);
    SCOPED_TRACE(name);
    const std::string out = TestOutputFolder() + "/" + name;
    ASSERT_TRUE(RenderPanelPng(look, out));
    cairo_surface_t* got = cairo_image_surface_create_from_png(out.c_str());
    cairo_surface_t* ref = cairo_image_surface_create_from_png(
        (SourceDir() + "/tests/editor/reference/" + name).c_str());
    // Cairo reports a missing or unreadable file through the surface's status and not by returning
    // null, so the status is what has to be checked.
    ASSERT_EQ(cairo_surface_status(ref), CAIRO_STATUS_SUCCESS) << "no reference " << name;
    const int w = cairo_image_surface_get_width(got), h = cairo_image_surface_get_height(got);
    // Both images are read with the same x and y below, so their sizes must agree before the loop
    // starts.
    ASSERT_EQ(cairo_image_surface_get_width(ref), w);
    ASSERT_EQ(cairo_image_surface_get_height(ref), h);
    int off = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) off += !Near(PixelAt(ref, x, y), PixelAt(got, x, y), 24);
    cairo_surface_destroy(ref);
    cairo_surface_destroy(got);
    // Antialiasing may move by a step between library versions; shapes and text may not.
    EXPECT_LE(off, w * h / 1000) << off << " pixels differ; the rendering is " << out;
  }
}

TEST_F(PanelLayout, ProbesFaceLampHoverRingAndPointer) {
  for (float scale : {0.75f, 1.f, 2.f}) {
    for (bool dark : {false, true}) {
      SCOPED_TRACE(std::to_string(scale) + (dark ? " dark" : " light"));
      PanelEditor e({scale, dark, dark});
      // The parameter means "off", so 0 lights the lamp and 1, set at the end of the loop, darkens
      // it.
      SetParamAndNotify(e.Plug(), kPowerOff, 0);
      TzKnob* knob = dynamic_cast<TzKnob*>(e.ControlOf(kVcfSustain));
      SetParamAndNotify(e.Plug(), kVcfSustain, 0.0);  // pointing to the lower left
      e.H().Move(knob->CentreX(), knob->CentreY());
      e.H().Frames(2);
      IGraphics& g = e.G();
      // For people to look at: the hover ring and the bubble.
      const std::string name = "panel-hover-" + std::to_string(static_cast<int>(scale * 100)) +
                               (dark ? "-dark" : "-light") + ".png";
      cairo_surface_write_to_png(g.TargetSurface(), (TestOutputFolder() + "/" + name).c_str());
      // Panel face between the keyboard and the case bottom, the same in both themes.
      EXPECT_TRUE(Near(CanvasPixel(g, 700, 653), PanelFaceColor, 2));
      // The lit lamp's core.
      const IRECT lamp = e.Power()->Lamp();
      EXPECT_TRUE(
          Near(CanvasPixel(g, lamp.MW() + 0.8f, lamp.MH() + 0.8f), IColor(255, 255, 92, 52), 40));
      // The hover ring: lighter than the dark panel just outside the skirt, below the centre.
      const float r = knob->Radius();
      // The ring is a circle of radius r + 2 centred 0.06 r below the knob. Its lowest point for r
      // = 15.09 is about 18 below the knob's centre, and that is the pixel read.
      const IColor ring = CanvasPixel(g, knob->CentreX(), knob->CentreY() + 0.06f * r + r + 2.f);
      EXPECT_GT(ring.R, 45);
      // The pointer: cream toward the lower left, dark cap toward the lower right.
      const PanelPoint tip = PointAtAngle(knob->CentreX(), knob->CentreY(), 0.9f * 0.84f * r, -135);
      const PanelPoint other =
          PointAtAngle(knob->CentreX(), knob->CentreY(), 0.9f * 0.84f * r, 135);
      EXPECT_GT(CanvasPixel(g, tip.x, tip.y).R, 150);
      EXPECT_LT(CanvasPixel(g, other.x, other.y).R, 90);
      // Power off: the lamp goes dark.
      SetParamAndNotify(e.Plug(), kPowerOff, 1);
      e.H().Frames(1);
      EXPECT_LT(CanvasPixel(g, lamp.MW() + 0.8f, lamp.MH() + 0.8f).R, 40);
    }
  }
}

}  // namespace
}  // namespace ostrel::test
