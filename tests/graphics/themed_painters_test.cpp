// The themed painters (panel, button frame, letter-spaced text), checked on the recorded calls.
#include "editor/themed_painters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/palette.h"
#include "platform/graphics/recording_backend.h"

namespace {

using namespace iplug::igraphics;

// The canvas takes ownership of the backend, so rec is a borrowed pointer that is good only while
// this canvas keeps that backend.
struct Recorded {
  std::unique_ptr<ICanvas> canvas;
  RecordingBackend* rec = nullptr;
};

Recorded MakeRecorded() {
  Recorded r;
  // At scale 1 editor coordinates equal device pixels, so the bounds expected below can be
  // compared directly with the input boxes.
  r.canvas = std::make_unique<ICanvas>(300, 100, 1);
  EXPECT_TRUE(r.canvas->RegisterFont("Text", "OstrelText-Regular.ttf"));
  auto backend = std::make_unique<RecordingBackend>();
  // The raw pointer has to be taken before the move below, which leaves backend empty.
  r.rec = backend.get();
  r.canvas->SetBackend(std::move(backend));
  return r;
}

TEST(ThemedDrawing, PanelIsSnappedAndItsOpacityClamped) {
  ostrel::SelectThemePalette(0);
  struct Case {
    float opacity;
    int panelAlpha, lineAlpha;
  };
  // An alpha is the opacity clamped to 0..1, times 255, rounded: 0.5 gives 127.5 and so 128, while
  // 2 and -1 end at 255 and 0.
  const Case cases[] = {
      {0.f, 0, 0}, {1.f, 255, 255}, {2.f, 255, 255}, {-1.f, 0, 0}, {0.5f, 128, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    Recorded r = MakeRecorded();
    ostrel::DrawThemedPanel(*r.canvas, {10.3f, 20.7f, 50.2f, 60.9f}, 6, c.opacity);
    ASSERT_EQ(r.rec->records.size(), 2u);
    const DrawRecord& fill = r.rec->records[0];
    const DrawRecord& outline = r.rec->records[1];
    EXPECT_EQ(fill.color, ostrel::UiColors.panel.WithAlpha(c.panelAlpha));
    EXPECT_EQ(outline.color, ostrel::UiColors.line.WithAlpha(c.lineAlpha));
    // Edges drop to the whole pixel and move half a pixel inwards: 10.3 becomes 10 + 0.5, 20.7
    // becomes 20 + 0.5, 50.2 becomes 50 - 0.5 and 60.9 becomes 60 - 0.5. A one-pixel line centred
    // there covers one pixel row or column.
    EXPECT_EQ(fill.deviceBounds, (IRECT{10.5f, 20.5f, 49.5f, 59.5f}));
    EXPECT_EQ(outline.deviceBounds, fill.deviceBounds);
    EXPECT_FLOAT_EQ(outline.thicknessPx, 1.f);
  }
}

TEST(ThemedDrawing, ButtonFrameFillsUnsnappedAndOutlinesByHighlight) {
  ostrel::SelectThemePalette(1);
  for (bool highlighted : {false, true}) {
    Recorded r = MakeRecorded();
    ostrel::DrawThemedButtonFrame(*r.canvas, {10.3f, 20.7f, 50.2f, 60.9f}, 4, highlighted);
    ASSERT_EQ(r.rec->records.size(), 2u);
    EXPECT_EQ(r.rec->records[0].color, ostrel::UiColors.raised);
    // The fill keeps the fractional box as given; the outline below is snapped like the panel's.
    EXPECT_EQ(r.rec->records[0].deviceBounds, (IRECT{10.3f, 20.7f, 50.2f, 60.9f}));
    EXPECT_EQ(r.rec->records[1].color,
              highlighted ? ostrel::UiColors.line : ostrel::UiColors.field);
    EXPECT_EQ(r.rec->records[1].deviceBounds, (IRECT{10.5f, 20.5f, 49.5f, 59.5f}));
  }
  // The palette is global state, so the first one is put back for the tests that follow.
  ostrel::SelectThemePalette(0);
}

// Joins the glyphs of the records in drawing order, so text drawn in one call can be compared with
// text drawn in several.
std::vector<cairo_glyph_t> Glyphs(const RecordingBackend& rec) {
  std::vector<cairo_glyph_t> out;
  for (const DrawRecord& r : rec.records) out.insert(out.end(), r.glyphs.begin(), r.glyphs.end());
  return out;
}

TEST(ThemedDrawing, SpacedTextWithoutSpacingIsTheWholeTextCentred) {
  // The style asks for Far alignment, so a centred result shows that the last argument of
  // DrawSpacedText overrides it.
  const TextStyle style(12, {255, 0, 0, 0}, "Text", EAlign::Far, EVAlign::Middle);
  const IRECT box{20, 10, 280, 40};
  Recorded spaced = MakeRecorded();
  ostrel::DrawSpacedText(*spaced.canvas, style, "GEN · ВЫХОД", box, 0, true);
  Recorded whole = MakeRecorded();
  TextStyle centred = style;
  centred.align = EAlign::Center;
  whole.canvas->DrawTextInBox(centred, "GEN · ВЫХОД", box);
  const auto a = Glyphs(*spaced.rec), b = Glyphs(*whole.rec);
  // Three Latin letters, two spaces, the dot and five Cyrillic letters make 11 glyphs; spaces
  // count too.
  ASSERT_EQ(a.size(), 11u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].index, b[i].index);
    EXPECT_NEAR(a[i].x, b[i].x, 1e-3);
    EXPECT_NEAR(a[i].y, b[i].y, 1e-3);
  }
}

TEST(ThemedDrawing, SpacedTextAdvancesByGlyphWidthPlusSpacing) {
  const TextStyle style(12, {255, 0, 0, 0}, "Text");
  Recorded r = MakeRecorded();
  ostrel::DrawSpacedText(*r.canvas, style, "AБC", {20, 10, 280, 40}, 5, false);
  const auto g = Glyphs(*r.rec);
  // Four bytes give three glyphs, because the Cyrillic letter takes two bytes in UTF-8.
  ASSERT_EQ(g.size(), 3u);
  TextStyle left = style;
  left.align = EAlign::Near;
  EXPECT_NEAR(g[0].x, 20, 1e-4);
  // Differences between neighbouring glyphs are compared, so an error in one advance does not
  // carry over into the next check.
  EXPECT_NEAR(g[1].x - g[0].x, r.canvas->MeasureTextBox(left, "A") + 5, 1e-4);
  EXPECT_NEAR(g[2].x - g[1].x, r.canvas->MeasureTextBox(left, "Б") + 5, 1e-4);
}

TEST(ThemedDrawing, SpacedTextNeverReadsPastACutLastSequence) {
  // Exactly sized buffers, so that reading one byte too far is caught by the sanitizer.
  struct Case {
    const char* bytes;
    size_t glyphs;
  };
  // A cut sequence counts as one glyph: A, B and a lone lead byte make 3, and the letter followed
  // by two bytes of a three-byte sequence makes 2. Stray continuation bytes count one each.
  const Case cases[] = {{"AB\xd0", 3}, {"\xf0", 1}, {"Б\xe2\x86", 2}, {"\x80\x80", 2}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const size_t n = std::strlen(c.bytes);
    // No terminating zero is copied, so the view's end is the buffer's end. The empty case still
    // allocates one byte, which its zero-length view does not cover.
    std::unique_ptr<char[]> exact(new char[n == 0 ? 1 : n]);
    std::memcpy(exact.get(), c.bytes, n);
    Recorded r = MakeRecorded();
    ostrel::DrawSpacedText(*r.canvas, TextStyle(12, {255, 0, 0, 0}, "Text"),
                           std::string_view(exact.get(), n), {0, 0, 300, 40}, 2, true);
    // With non-zero spacing each character is drawn by its own call, so the record count is the
    // glyph count.
    EXPECT_EQ(r.rec->records.size(), c.glyphs);
  }
}

}  // namespace
