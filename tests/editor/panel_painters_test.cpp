// Panel and knob painters on the recording canvas: placement rules, lettering, counts, the cap
// texture's determinism, the pointer's direction and the knob's cached layers.
#include "editor/panel_painters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "editor/knob_painters.h"
#include "platform/graphics/recording_backend.h"

namespace ostrel {
namespace {

using iplug::igraphics::DrawRecord;
using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::ICanvas;
using iplug::igraphics::IColor;
using iplug::igraphics::RecordingBackend;
using iplug::igraphics::TextStyle;

// A canvas together with the recorder it draws into. The canvas owns the recorder and `rec` only
// refers to it, so the two travel as one value; moving the struct is fine because both live on the
// heap.
struct Recorded {
  std::unique_ptr<ICanvas> canvas;
  RecordingBackend* rec = nullptr;
  ICanvas& G() { return *canvas; }
  std::vector<DrawRecord>& Records() { return rec->records; }
  // The pointers lead into the recorder's own list. They hold only until more is drawn or the
  // records are cleared, so tests use them at once.
  std::vector<const DrawRecord*> Glyphs() const {
    std::vector<const DrawRecord*> out;
    for (const DrawRecord& r : rec->records)
      if (r.kind == DrawRecord::Kind::Glyphs) out.push_back(&r);
    return out;
  }
};

Recorded MakeRecorded(float scale = 1.f) {
  Recorded r;
  r.canvas = std::make_unique<ICanvas>(600, 400, scale);
  // A fatal assertion is not possible in a function that returns a value, so a font that fails to
  // load is reported here and the test runs on.
  EXPECT_TRUE(r.canvas->RegisterFont("OstrelPanel-Regular", "OstrelPanel-Regular.ttf"));
  EXPECT_TRUE(r.canvas->RegisterFont("OstrelPanel-SemiBold", "OstrelPanel-SemiBold.ttf"));
  auto backend = std::make_unique<RecordingBackend>();
  r.rec = backend.get();
  r.canvas->SetBackend(std::move(backend));
  return r;
}

// The glyph ids a centred panel label of `text` draws.
std::vector<unsigned long> GlyphIdsOf(const char* text) {
  // Each call draws on a fresh canvas, so the ids are those of this text alone and the caller's
  // records stay untouched.
  Recorded r = MakeRecorded();
  DrawPanelText(r.G(), text, 100, 100, 9.6f, kTextCentredOnAnchor, LetteringColor, false);
  std::vector<unsigned long> ids;
  for (const DrawRecord* g : r.Glyphs())
    for (const auto& glyph : g->glyphs) ids.push_back(glyph.index);
  return ids;
}

// One inner list per glyph record, in drawing order, so a label can be recognised as a whole.
std::vector<std::vector<unsigned long>> GlyphRuns(const Recorded& r) {
  std::vector<std::vector<unsigned long>> runs;
  for (const DrawRecord* g : r.Glyphs()) {
    runs.emplace_back();
    for (const auto& glyph : g->glyphs) runs.back().push_back(glyph.index);
  }
  return runs;
}

// The whole run must be equal. The id of "0" is not found inside a longer label that happens to
// contain a zero.
bool HasRun(const Recorded& r, const std::vector<unsigned long>& ids) {
  for (const auto& run : GlyphRuns(r))
    if (run == ids) return true;
  return false;
}

// The lettering is a global that the scale label test switches, so it goes back to Cyrillic after
// each test.
class PanelPainters : public ::testing::Test {
 protected:
  void TearDown() override { LatinLettering = false; }
};

TEST_F(PanelPainters, PanelTextPlacesItsEndByAlignment) {
  struct Case {
    const char* text;
    int alignment;
    EAlign expected;  // where the text sits against the anchor x = 300
  };
  // Alignment 0 starts the text at the anchor and 1 centres it, while the other values tried, 2, 5
  // and -1, end it there. A text 40 wide at x = 300 would start at 300, 280 or 260.
  const Case cases[] = {{"", 1, EAlign::Center},      {"ВЫХОД", 0, EAlign::Near},
                        {"ВЫХОД", 1, EAlign::Center}, {"ВЫХОД", 2, EAlign::Far},
                        {"OUTPUT", 5, EAlign::Far},   {"OUTPUT", -1, EAlign::Far}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.alignment));
    Recorded r = MakeRecorded();
    DrawPanelText(r.G(), c.text, 300, 100, 9.6f, c.alignment, LetteringColor, false);
    // Empty text must leave no record at all. The checks below read the first glyph, so this case
    // has to stop here.
    if (*c.text == '\0') {
      EXPECT_TRUE(r.Records().empty());
      continue;
    }
    ASSERT_EQ(r.Glyphs().size(), 1u);
    const TextStyle style(9.6f, LetteringColor, "OstrelPanel-Regular");
    // The width is measured on the same canvas, with the same face and size as the label. At scale
    // 1, glyph positions and measured widths share one unit.
    const float w = r.G().MeasureTextBox(style, c.text);
    const float start = static_cast<float>(r.Glyphs()[0]->glyphs.front().x);
    const float expectedStart = c.expected == EAlign::Near     ? 300.f
                                : c.expected == EAlign::Center ? 300.f - w / 2
                                                               : 300.f - w;
    EXPECT_NEAR(start, expectedStart, 0.01f);
    EXPECT_EQ(r.Glyphs()[0]->color, LetteringColor);
  }
}

TEST_F(PanelPainters, KnobScaleLabelsFollowTypeAndLettering) {
  // The expected ids are collected first, each on its own canvas. They do not depend on the
  // lettering, since the text is given literally.
  const auto min = GlyphIdsOf("MIN"), max = GlyphIdsOf("MAX");
  const auto minRu = GlyphIdsOf("МИН."), maxRu = GlyphIdsOf("МАКС.");
  const auto zero = GlyphIdsOf("0"), six = GlyphIdsOf("6"), plus = GlyphIdsOf("+");
  // The minus end of the bipolar scale is an en dash and not a hyphen, which would have a
  // different glyph id.
  const auto dash = GlyphIdsOf("\u2013");
  struct Case {
    int type;
    bool latin;
    bool minMaxLatin, minMaxCyrillic, ends06, bipolar;
  };
  // Type 0 ends in 0 and 6, type 1 in words, type 2 in a dash and a plus. Lettering changes type 1
  // alone, and each type draws seven texts.
  const Case cases[] = {{0, false, false, false, true, false},
                        {1, false, false, true, false, false},
                        {1, true, true, false, false, false},
                        {2, false, false, false, false, true},
                        {2, true, false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.latin ? " latin" : " cyrillic"));
    LatinLettering = c.latin;
    Recorded r = MakeRecorded();
    DrawKnobScale(r.G(), 200, 200, 15.5f, c.type, 1.35f);
    EXPECT_EQ(r.Glyphs().size(), 7u);
    EXPECT_EQ(HasRun(r, min) && HasRun(r, max), c.minMaxLatin);
    EXPECT_EQ(HasRun(r, minRu) && HasRun(r, maxRu), c.minMaxCyrillic);
    EXPECT_EQ(HasRun(r, zero) && HasRun(r, six), c.ends06);
    EXPECT_EQ(HasRun(r, dash) && HasRun(r, plus), c.bipolar);
    // Ticks: one up, two horizontal leaders, two lines each for the four diagonals.
    EXPECT_EQ(r.rec->ByCall("StrokeLine").size(), 11u);
  }
}

TEST_F(PanelPainters, SmallKnobKeepsTheMinimumLabelSize) {
  // r = 10 would give 5.6; the label size stays at 7.
  Recorded scale = MakeRecorded();
  DrawKnobScale(scale.G(), 200, 200, 10, kScalePlain, 1);
  Recorded ref = MakeRecorded();
  // A single label drawn at size 7 serves as the measure. The recorded matrix carries the size but
  // neither the position nor the text, so all seven scale labels can be compared with this "3".
  DrawPanelText(ref.G(), "3", 200, 100, 7, kTextCentredOnAnchor, LetteringColor, false);
  ASSERT_EQ(ref.Glyphs().size(), 1u);
  ASSERT_EQ(scale.Glyphs().size(), 7u);
  for (const DrawRecord* g : scale.Glyphs()) EXPECT_EQ(g->matrix, ref.Glyphs()[0]->matrix);
}

TEST_F(PanelPainters, WithoutThePanelFaceTheTextsGoAndTheLinesStay) {
  // No font is registered on this canvas, unlike those from the helper. Texts must then be dropped
  // quietly while the 11 tick lines are still drawn.
  ICanvas g(600, 400, 1);
  auto backend = std::make_unique<RecordingBackend>();
  RecordingBackend* rec = backend.get();
  g.SetBackend(std::move(backend));
  DrawKnobScale(g, 200, 200, 15.5f, kScaleMinMax, 1.35f);
  DrawPanelText(g, "ВЫХОД", 100, 100, 9.6f, kTextCentredOnAnchor, LetteringColor, false);
  EXPECT_EQ(rec->ByCall("StrokeLine").size(), 11u);
  for (const DrawRecord& r : rec->records) EXPECT_NE(r.kind, DrawRecord::Kind::Glyphs);
}

TEST_F(PanelPainters, AngleScaleTicksTurnHorizontalAtTwelveDegrees) {
  struct Case {
    float angle;
    bool vertical;
  };
  // The limit itself counts as horizontal: 11.9 gives a vertical tick and 12 does not, the same on
  // both sides of the top.
  const Case cases[] = {{0.f, true},   {11.9f, true},  {-11.9f, true},
                        {12.f, false}, {-12.f, false}, {92.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Recorded r = MakeRecorded();
    DrawAngleScale(r.G(), 200, 200, 23, {c.angle}, {"8'"}, 1.35f, nullptr);
    const auto lines = r.rec->ByCall("StrokeLine");
    ASSERT_EQ(lines.size(), 1u);
    // A straight tick has a box with no extent in one direction. With r = 23 the vertical tick is
    // 0.18 * 23 = 4.14 long and the horizontal one 0.62 * 23 = 14.26.
    const IRECT b = lines[0]->deviceBounds;
    if (c.vertical) {
      EXPECT_NEAR(b.W(), 0.f, 1e-3);
      EXPECT_NEAR(b.H(), 0.18f * 23, 1e-3);
    } else {
      EXPECT_NEAR(b.H(), 0.f, 1e-3);
      EXPECT_NEAR(b.W(), 0.62f * 23, 1e-3);
    }
    EXPECT_EQ(r.Glyphs().size(), 1u);
  }
}

TEST_F(PanelPainters, AngleScaleWithALabelPainterDrawsNoTexts) {
  Recorded r = MakeRecorded();
  std::vector<int> indices;
  std::vector<float> sizes;
  // The label texts are still passed, but a label painter replaces them. It is called once per
  // angle in the given order, with the index and the label size to use.
  DrawAngleScale(r.G(), 200, 200, 10, {-92, -50, 0, 50, 92}, {"32'", "16'", "8'", "4'", "2'"},
                 1.35f, [&](ICanvas&, int k, float, float, float d) {
                   indices.push_back(k);
                   sizes.push_back(d);
                 });
  EXPECT_TRUE(r.Glyphs().empty());
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4}));
  for (float d : sizes) EXPECT_FLOAT_EQ(d, 7.f);  // 0.42 r = 4.2 is below the minimum
}

TEST_F(PanelPainters, GrilleSlatsFollowTheStripHeight) {
  struct Case {
    float height;
    size_t slats;
  };
  // The cases fit a first slat at height 36 and one more for each further 24. A strip of 584 gives
  // 1 + 548 / 24, rounded down, which is 23; at 35 there is none.
  const Case cases[] = {{584, 23}, {35, 0}, {36, 1}, {60, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    Recorded r = MakeRecorded();
    DrawGrille(r.G(), IRECT(24, 10, 64, 10 + c.height));
    // The strip itself is a rounded box as well, so the count is one above the slats: 24 for the
    // tall strip, with 2 * 23 + 1 = 47 plain boxes. The face-coloured record comes first, since
    // anything drawn before it would be covered.
    EXPECT_EQ(r.rec->ByCall("FillRoundedBox").size(), 1 + c.slats);
    // Highlight and shadow per slat, and the edge line.
    EXPECT_EQ(r.rec->ByCall("FillBox").size(), 2 * c.slats + 1);
    EXPECT_EQ(r.Records()[0].color, PanelFaceColor);
  }
}

TEST_F(PanelPainters, WaveGlyphSegments) {
  struct Case {
    int glyph;
    size_t segments;
  };
  // Glyphs 0 to 6 exist. The neighbours on both sides, -1 and 7, must draw nothing.
  const Case cases[] = {{-1, 0}, {0, 2}, {1, 2}, {2, 5}, {3, 5}, {4, 5}, {5, 8}, {6, 8}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glyph);
    Recorded r = MakeRecorded();
    DrawWaveGlyph(r.G(), c.glyph, 100, 100, 10);
    EXPECT_EQ(r.Records().size(), c.segments);
    for (const DrawRecord& rec : r.Records()) EXPECT_FLOAT_EQ(rec.thicknessPx, 1.1f);
  }
  // The stepped glyph: four horizontal steps, ending with a vertical edge at its right end.
  Recorded r = MakeRecorded();
  DrawWaveGlyph(r.G(), 5, 100, 100, 10);
  int horizontal = 0;
  // A segment counts as horizontal when its box has no height. Four of the eight segments do, and
  // the last one is vertical at 100 + 0.62 * 10 = 106.2.
  for (const DrawRecord& rec : r.Records()) horizontal += rec.deviceBounds.H() < 1e-4f ? 1 : 0;
  EXPECT_EQ(horizontal, 4);
  const IRECT last = r.Records().back().deviceBounds;
  EXPECT_NEAR(last.W(), 0.f, 1e-4);
  EXPECT_NEAR(last.L, 100 + 6.2f, 1e-4);
}

TEST_F(PanelPainters, KnobShadowIsFiveSoftOvalsLargestFirst) {
  Recorded r = MakeRecorded();
  DrawKnobShadow(r.G(), 100, 100, 20);
  ASSERT_EQ(r.Records().size(), 5u);
  // Each oval must be strictly wider than the next. Adding 1 to the index, not subtracting 1 from
  // the unsigned size, keeps the loop right for an empty list too.
  for (size_t i = 0; i + 1 < r.Records().size(); ++i)
    EXPECT_GT(r.Records()[i].deviceBounds.W(), r.Records()[i + 1].deviceBounds.W());
  // The first value of the colour is alpha: each layer is a faint black, 20 of 255, and the
  // darkness builds up where the ovals overlap.
  EXPECT_EQ(r.Records()[0].color, IColor(20, 0, 0, 0));
}

// The records of one cap texture, relative to its centre.
std::vector<IRECT> CapShapes(float cx, float cy, float r, bool large) {
  Recorded rec = MakeRecorded();
  DrawKnobCapTexture(rec.G(), cx, cy, r, large);
  std::vector<IRECT> out;
  // Moving each box back by the centre makes textures drawn at different places comparable.
  for (const DrawRecord& d : rec.Records()) out.push_back(d.deviceBounds.GetTranslated(-cx, -cy));
  return out;
}

TEST(KnobRendering, CapTexturesRepeatPerLookAndDifferBetweenLooks) {
  Recorded r = MakeRecorded();
  DrawKnobCapTexture(r.G(), 100, 100, 15.5f, false);
  // Base, 420 speckles, then the strip.
  EXPECT_EQ(r.rec->ByCall("FillDisc").size(), 421u);
  EXPECT_EQ(r.rec->ByCall("FillRoundedBox").size(), 1u);

  // Same radius and look, different centres. The shapes agree only if the generator starts from
  // the same state for each texture and its numbers do not depend on the position.
  const auto a = CapShapes(100, 100, 15.5f, false), b = CapShapes(300, 250, 15.5f, false);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // The tolerance absorbs float rounding, which differs between the two centres.
    EXPECT_NEAR(a[i].L, b[i].L, 1e-3) << i;
    EXPECT_NEAR(a[i].T, b[i].T, 1e-3) << i;
  }
  const auto large = CapShapes(100, 100, 15.5f, true);
  EXPECT_NE(large.size(), a.size());
}

TEST(KnobRendering, HammeredCapTakesTwoDrawsForASkippedCell) {
  // Replays the generator: the dimples drawn must be the cells the generator keeps, with a
  // skipped cell taking two draws and a drawn one six.
  const float r = 23.f, r0 = 0.84f * r, s = 0.125f * r0;
  // Start value, multiplier and shift must equal those of the painter, or the cells diverge from
  // the first draw on. The unsigned product wraps at 32 bits by definition, which the sequence
  // relies on.
  uint32_t state = 7654321u;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    // Twelve bits of the state give 0 to 4095, so the result covers 0 to 1 with both ends
    // included.
    return static_cast<float>((state >> 9) & 0xFFFu) / 4095.f;
  };
  std::vector<std::pair<float, float>> centres;
  // The steps are added up in float exactly as written. Computing the rows from an integer index
  // would round differently and could gain or lose a row or a cell at the rim.
  for (float y = -r0; y <= r0; y += 0.87f * s) {
    // Rows are shifted by half a cell according to their distance from the centre. The first row
    // is 9.195 steps away, the remainder 1.195 is at least 1, and it shifts. Around the middle,
    // the rows at -0.195 and 0.805 steps both stay unshifted.
    const float o = std::fmod(std::fabs(y / (0.87f * s)), 2.f) >= 1.f ? s / 2.f : 0.f;
    for (float x = -r0; x <= r0; x += s) {
      // The x draw comes before the y draw, in separate statements so that their order is fixed.
      // Each moves the dimple by at most 0.225 s, about 0.54.
      const float px = x + o + (next() - 0.5f) * 0.45f * s;
      const float py = y + (next() - 0.5f) * 0.45f * s;
      // The test uses the shifted position, so both draws are already spent when a cell is
      // skipped. Checking the raw cell first would put all later cells out of step.
      if (std::sqrt(px * px + py * py) > 0.95f * r0) continue;
      centres.emplace_back(px, py);
      // Uses up the four further draws of a kept cell so that the next cell starts at the right
      // place in the sequence.
      for (int i = 0; i < 4; ++i) next();
    }
  }
  Recorded rec = MakeRecorded();
  DrawKnobCapTexture(rec.G(), 200, 200, r, true);
  const auto ovals = rec.rec->ByCall("FillOval");
  ASSERT_EQ(ovals.size(), centres.size());
  // A lower bound on the count, so the comparison cannot pass with two lists that are empty or
  // nearly so.
  EXPECT_GT(centres.size(), 150u);
  for (size_t i = 0; i < centres.size(); ++i) {
    EXPECT_NEAR(ovals[i]->deviceBounds.MW(), 200 + centres[i].first, 1e-3) << i;
    EXPECT_NEAR(ovals[i]->deviceBounds.MH(), 200 + centres[i].second, 1e-3) << i;
  }
}

TEST(KnobRendering, PointerPointsAlongTheAngle) {
  struct Case {
    float angle;
    int sx, sy;  // sign of the pointer's offset from the centre
  };
  // Angles run clockwise from the top and y grows downward, so -135 is the lower left, with
  // negative x and positive y.
  const Case cases[] = {{-135, -1, 1}, {0, 0, -1}, {135, 1, 1}, {90, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Recorded r = MakeRecorded();
    DrawKnobPointer(r.G(), 100, 100, 20, c.angle, false);
    ASSERT_EQ(r.Records().size(), 1u);
    const IRECT b = r.Records()[0].deviceBounds;
    const float dx = b.MW() - 100, dy = b.MH() - 100;
    // The pointer runs from 0.74 to 1.03 of the cap's radius, and its box is centred midway. For r
    // = 20 that is 16.8 * 0.885 = 14.87 from the knob's centre.
    const float reach = 0.84f * 20 * (1.03f + 0.74f) / 2;
    EXPECT_NEAR(std::hypot(dx, dy), reach, 0.6f);
    // Offsets below half a unit count as zero, so rounding does not give the pointer a sideways
    // sign at 0 or 90 degrees.
    auto sign = [](float v) { return std::fabs(v) < 0.5f ? 0 : (v > 0 ? 1 : -1); };
    EXPECT_EQ(sign(dx), c.sx);
    EXPECT_EQ(sign(dy), c.sy);
  }
}

TEST(KnobRendering, LayeredKnobCachesItsLayersAndRingsTheHover) {
  Recorded r = MakeRecorded(2.f);
  KnobLayers layers;
  const IRECT owner(80, 80, 120, 125);
  // The first draw fills all three layers. Its records are cleared afterwards, so the counts below
  // belong to the second draw alone, in which only the angle differs.
  DrawLayeredKnob(layers, r.G(), nullptr, owner, 100, 100, 15.5f, 0, false, true);
  ASSERT_TRUE(layers.skirt && layers.cap && layers.shading);
  r.Records().clear();
  DrawLayeredKnob(layers, r.G(), nullptr, owner, 100, 100, 15.5f, 45, false, true);
  // Three bitmap draws and the pointer; no texture or gradient drawn again.
  EXPECT_EQ(r.rec->ByCall("DrawCachedLayer").size(), 2u);
  EXPECT_EQ(r.rec->ByCall("DrawRotatedLayer").size(), 1u);
  EXPECT_TRUE(r.rec->ByCall("FillDisc").empty());
  EXPECT_EQ(r.rec->ByCall("PathFillInterior").size(), 1u);
  EXPECT_TRUE(r.rec->ByCall("PathStrokeOutline").empty());
  // The hover ring is last, 0.06 r below the centre, radius r + 2.
  const DrawRecord& ring = r.Records().back();
  EXPECT_EQ(ring.call, "StrokeCircleOutline");
  // The canvas has scale 2 and the recorded boxes are in device pixels, hence the halving. The
  // ring is centred at 100.93 and is 2 * 17.5 = 35 across.
  EXPECT_NEAR(ring.deviceBounds.MH() / 2, 100 + 0.06f * 15.5f, 1e-3);
  EXPECT_NEAR(ring.deviceBounds.W() / 2, 2 * (15.5f + 2), 1e-2);
  // The cap turns about the knob centre: its transform keeps (cx, cy) in place.
  const DrawRecord& cap = *r.rec->ByCall("DrawRotatedLayer")[0];
  // The knob's centre in the cap bitmap's own pixels: its distance from the layer's corner, times
  // the scale. The transform has to carry this point to (200, 200), the centre on the device.
  const double px = (100 - layers.cap->Bounds().L) * 2, py = (100 - layers.cap->Bounds().T) * 2;
  double x = px, y = py;
  cap.matrix.Apply(x, y);
  EXPECT_NEAR(x, 200, 1e-6);
  EXPECT_NEAR(y, 200, 1e-6);
  // Releasing empties all three pointers, so a later draw finds no layers and builds them again.
  ReleaseKnobLayers(layers);
  EXPECT_FALSE(layers.skirt || layers.cap || layers.shading);
}

// The cap texture is drawn once per size and copied into each knob: the copy must land on the
// knob's own centre at any sub-pixel phase, for the small look and the large.
TEST(KnobRendering, SharedCapTextureLandsOnEachKnobsCentre) {
  struct Case {
    float cx, cy;
    bool large;
  } cases[] = {{100, 100, false}, {100.37f, 100.81f, false}, {201.6f, 150.2f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cx);
    Recorded r = MakeRecorded(2.f);
    const float radius = 15.5f;
    KnobLayers layers;
    DrawLayeredKnob(layers, r.G(), nullptr, IRECT(c.cx - 20, c.cy - 20, c.cx + 20, c.cy + 25), c.cx,
                    c.cy, radius, 0, c.large, false);
    // The reference is drawn straight into a layer with the cap layer's own bounds. Both bitmaps
    // then cover the same pixels, and any difference comes from copying the shared texture.
    r.G().BeginOffscreenLayer(nullptr, layers.cap->Bounds(), false);
    DrawKnobCapTexture(r.G(), c.cx, c.cy, radius, c.large);
    const iplug::igraphics::ILayerPtr direct = r.G().EndOffscreenLayer();
    cairo_surface_t* a = layers.cap->GetBitmap().Surface();
    cairo_surface_t* b = direct->GetBitmap().Surface();
    // The loop uses one stride and one size for both bitmaps, so they must match before the raw
    // bytes are read.
    ASSERT_EQ(cairo_image_surface_get_width(a), cairo_image_surface_get_width(b));
    ASSERT_EQ(cairo_image_surface_get_height(a), cairo_image_surface_get_height(b));
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    double sum = 0;
    int worst = 0;
    const int h = cairo_image_surface_get_height(a), w = cairo_image_surface_get_width(a);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 4 * w; ++x) {
        // Compares single bytes, four to a pixel, so each colour channel and alpha counts on its
        // own.
        const int d = std::abs(pa[y * stride + x] - pb[y * stride + x]);
        sum += d;
        worst = std::max(worst, d);
      }
    // Resampling softens the speckles and dimples a little (worst about 60); a copy off by one
    // device pixel moves the strip and the rim (worst about 200).
    EXPECT_LT(sum / (4.0 * w * h), 3.2);
    EXPECT_LT(worst, 100);
    ReleaseKnobLayers(layers);
  }
}

}  // namespace
}  // namespace ostrel
