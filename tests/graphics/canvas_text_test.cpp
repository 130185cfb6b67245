// Text: size rule, alignment, scale-independent measures, UTF-8 handling, fallback and fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/canvas_backend.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/glyph_run_cache.h"
#include "platform/graphics/recording_backend.h"
#include "platform/text/utf8.h"
#include "tests/graphics/pixel_probe.h"

namespace {

using namespace iplug::igraphics;
using ostrel::test::CanvasPixel;

// Checks how text is measured, placed, decoded, shortened and painted. CanvasWithFonts registers
// three faces under the names the styles use, and Record swaps in a recording back end when a test
// needs glyph positions instead of pixels. Measuring and drawing are compared with each other,
// across scales, and between cached glyph masks and direct fills, where pixels must match exactly.
// UTF-8 decoding and the glyph run cache also have tests of their own that need no canvas. Fonts
// have to be registered before a style naming them is measured or drawn.
const IColor kWhite{255, 255, 255, 255};

// Uses EXPECT, so a face that fails to load is reported and the test still runs on; later failures
// may then only be the result of that one.
std::unique_ptr<ICanvas> CanvasWithFonts(float w, float h, float scale) {
  auto g = std::make_unique<ICanvas>(w, h, scale);
  EXPECT_TRUE(g->RegisterFont("Text", "OstrelText-Regular.ttf"));
  EXPECT_TRUE(g->RegisterFont("Mono", "ZrMono-Regular.ttf"));
  EXPECT_TRUE(g->RegisterFont("Panel", "OstrelPanel-Regular.ttf"));
  return g;
}

// Call it before the drawing that is to be inspected: records start with the new back end. The
// canvas owns it, and the pointer returned lasts as long as the canvas keeps that back end.
RecordingBackend* Record(ICanvas& g) {
  auto backend = std::make_unique<RecordingBackend>();
  RecordingBackend* rec = backend.get();
  g.SetBackend(std::move(backend));
  return rec;
}

TEST(CanvasText, BoxHeightIsTheSizeAndAlignmentPlacesIt) {
  auto g = CanvasWithFonts(200, 100, 1);
  const IRECT box{20, 10, 180, 90};
  struct Case {
    EAlign align;
    EVAlign valign;
  };
  const Case cases[] = {{EAlign::Near, EVAlign::Top},   {EAlign::Center, EVAlign::Middle},
                        {EAlign::Far, EVAlign::Bottom}, {EAlign::Near, EVAlign::Bottom},
                        {EAlign::Far, EVAlign::Top},    {EAlign::Center, EVAlign::Bottom}};
  for (const char* font : {"Text", "Mono", "Panel"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(font) + " " + std::to_string(int(c.align)) + "/" +
                   std::to_string(int(c.valign)));
      const TextStyle style(17, kWhite, font, c.align, c.valign);
      // Goes in as the box to align within and comes back as the band the text occupies, so it
      // needs a fresh copy for each measure.
      IRECT bounds = box;
      const float w = g->MeasureTextBox(style, "Hello ВЫХОД", bounds);
      EXPECT_GT(w, 40.f);
      EXPECT_FLOAT_EQ(bounds.W(), w);
      // The band's height is the type size itself, whatever the face. With size 17 in a box from
      // 10 to 90, Top gives 10 to 27 and Middle 41.5 to 58.5.
      EXPECT_NEAR(bounds.H(), 17.f, 1e-4);
      switch (c.align) {
        case EAlign::Near:
          EXPECT_FLOAT_EQ(bounds.L, box.L);
          break;
        case EAlign::Center:
          EXPECT_NEAR(bounds.MW(), box.MW(), 1e-4);
          break;
        case EAlign::Far:
          EXPECT_NEAR(bounds.R, box.R, 1e-4);
          break;
      }
      switch (c.valign) {
        case EVAlign::Top:
          EXPECT_NEAR(bounds.T, box.T, 1e-4);
          break;
        case EVAlign::Middle:
          EXPECT_NEAR(bounds.MH(), box.MH(), 1e-4);
          break;
        case EVAlign::Bottom:
          EXPECT_NEAR(bounds.B, box.B, 1e-4);
          break;
      }
    }
  }
}

TEST(CanvasText, GlyphsSitOnTheMeasuredBaselineAndAdvanceByTheMeasure) {
  auto g = CanvasWithFonts(200, 100, 1);
  RecordingBackend* rec = Record(*g);
  const TextStyle style(20, kWhite, "Text", EAlign::Near, EVAlign::Top);
  const IRECT box{10, 10, 190, 90};
  g->DrawTextInBox(style, "AB", box);
  IRECT bounds = box;
  g->MeasureTextBox(style, "AB", bounds);
  // Measured alone, A must be as wide as the step from A to B in the drawn pair, so measuring and
  // drawing share one set of advances.
  const float wA = g->MeasureTextBox(style, "A");
  ASSERT_EQ(rec->records.size(), 1u);
  const auto& glyphs = rec->records[0].glyphs;
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(float(glyphs[0].x), 10.f);
  EXPECT_NEAR(glyphs[1].x - glyphs[0].x, wA, 1e-4);
  // The baseline lies inside the band, the ascent above it.
  EXPECT_GT(glyphs[0].y, bounds.T + 0.6 * 20);
  EXPECT_LT(glyphs[0].y, bounds.B);
}

TEST(CanvasText, MeasuresAndLayoutAreTheSameAtEveryScale) {
  const char* texts[] = {"ГЕНЕРАТОР", "VCO I Range", "0.5 ms", "→ ВЫХОД", "Wg"};
  for (const char* font : {"Text", "Mono", "Panel"}) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(font) + " " + text);
      const TextStyle style(11.5f, kWhite, font, EAlign::Center, EVAlign::Middle);
      float widths[3];
      std::vector<std::pair<double, double>> positions[3];
      const float scales[3] = {0.75f, 1.f, 2.f};
      for (int i = 0; i < 3; ++i) {
        auto g = CanvasWithFonts(200, 50, scales[i]);
        RecordingBackend* rec = Record(*g);
        widths[i] = g->MeasureTextBox(style, text);
        g->DrawTextInBox(style, text, {0, 0, 200, 50});
        // Walks all the records, since a text that needs the fallback face, such as one with an
        // arrow, is split into several.
        for (const DrawRecord& r : rec->records) {
          for (const cairo_glyph_t& gl : r.glyphs) {
            // Dividing by the scale brings device positions back to editor units, where the
            // layouts can be compared.
            positions[i].emplace_back(gl.x / scales[i], gl.y / scales[i]);
          }
        }
      }
      // Widths must be equal to the last bit; positions get a small tolerance because they were
      // scaled and divided back.
      EXPECT_EQ(widths[0], widths[1]);
      EXPECT_EQ(widths[1], widths[2]);
      // Fatal, because the loop below indexes the lists with the size of the first.
      ASSERT_EQ(positions[0].size(), positions[1].size());
      ASSERT_EQ(positions[1].size(), positions[2].size());
      for (size_t k = 0; k < positions[0].size(); ++k) {
        EXPECT_NEAR(positions[0][k].first, positions[2][k].first, 1e-4);
        EXPECT_NEAR(positions[0][k].second, positions[2][k].second, 1e-4);
      }
    }
  }
}

TEST(Utf8, DecodesStrictlyWithOneReplacementPerBadByte) {
  constexpr char32_t R = iplug::kReplacementChar;
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // Literals such as \x80 followed by A are split in two because a hex escape would otherwise take
  // the A as another digit.
  const Case cases[] = {
      {"A", U"A"},
      {"\xd0\x91", U"\u0411"},
      {"\xe2\x86\x92", U"\u2192"},
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
      {"\xc0\xaf", {R, R}},                // overlong
      {"\xe0\x80\xaf", {R, R, R}},         // overlong
      {"\xed\xa0\x80", {R, R, R}},         // surrogate
      {"\xf4\x90\x80\x80", {R, R, R, R}},  // above U+10FFFF
      {"\x80"
       "A",
       {R, U'A'}},           // stray continuation
      {"\xe2\x86", {R, R}},  // cut short by the end
      {"\xe2\x86"
       "A",
       {R, R, U'A'}},  // cut short by a new character
      {"\xff\xfe", {R, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    std::u32string decoded;
    // The decoder moves pos itself, so the loop ends only because each call consumes at least one
    // byte. After \xe2\x86 the A must not be swallowed: two replacements, then the letter.
    for (size_t pos = 0; pos < c.bytes.size();)
      decoded.push_back(iplug::DecodeUtf8(c.bytes, pos, iplug::Utf8Errors::Replace));
    EXPECT_EQ(decoded, c.expected);
  }
}

TEST(CanvasText, InvalidUtf8DrawsReplacementsAndTheFrameGoesOn) {
  // The last text contains a zero byte, so it is built with an explicit length; a plain literal
  // would end at the a.
  const std::string texts[] = {"\xff\xfe",
                               "ab\xc3",
                               "\xe2\x82",
                               "\xed\xa0\x80 surrogate",
                               "\xc0\xaf overlong",
                               "\xf4\x90\x80\x80 big",
                               std::string("a\0b", 3)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    auto g = CanvasWithFonts(60, 40, 1);
    g->DrawTextInBox(TextStyle(12, kWhite, "Text"), text, {0, 0, 60, 20});
    // Drawn after the bad text on purpose. A cairo context that has met an error ignores later
    // drawing, so a missing red fill would show that the text had broken the frame.
    g->FillBox({255, 0, 0, 255}, {0, 20, 60, 40});
    g->DrawTextInBox(TextStyle(12, kWhite, "Text"), "OK", {0, 20, 60, 40});
    g->EndFrame();
    EXPECT_EQ(CanvasPixel(*g, 2, 38), (iplug::igraphics::IColor{255, 0, 0, 255}));
    EXPECT_EQ(cairo_surface_status(g->TargetSurface()), CAIRO_STATUS_SUCCESS);
  }
  // Each bad byte is one replacement glyph, then decoding goes on.
  auto g = CanvasWithFonts(60, 40, 1);
  RecordingBackend* rec = Record(*g);
  g->DrawTextInBox(TextStyle(12, kWhite, "Text"),
                   "\xff"
                   "A\xe2\x82",
                   {0, 0, 60, 20});
  // Four in all: one for \xff, one for the A and two for the unfinished pair at the end.
  size_t glyphs = 0;
  for (const DrawRecord& r : rec->records) glyphs += r.glyphs.size();
  EXPECT_EQ(glyphs, 4u);
}

TEST(CanvasText, MissingGlyphsComeFromTheFallbackFaceBeforeTheMissingBox) {
  auto g = CanvasWithFonts(100, 40, 1);
  RecordingBackend* rec = Record(*g);
  g->DrawTextInBox(TextStyle(12, kWhite, "Text"), "A→B", {0, 0, 100, 40});
  // A record holds glyphs of one face only, so the arrow in the middle splits the text in three.
  ASSERT_EQ(rec->records.size(), 3u) << "three runs: text face, fallback face, text face";
  EXPECT_EQ(rec->records[0].glyphs.size(), 1u);
  EXPECT_NE(rec->records[1].glyphs.at(0).index, 0u);
  // A CJK ideograph is in neither face: the text face's missing-glyph box.
  rec->records.clear();
  g->DrawTextInBox(TextStyle(12, kWhite, "Text"), "A中", {0, 0, 100, 40});
  // With no face to switch to, the ideograph stays in the run of the A, as glyph 0, which fonts
  // reserve for a missing character. It still takes up width, as the last check shows.
  ASSERT_EQ(rec->records.size(), 1u);
  EXPECT_EQ(rec->records[0].glyphs.at(1).index, 0u);
  EXPECT_GT(g->MeasureTextBox(TextStyle(12, kWhite, "Text"), "中"), 0.f);
}

// Text too wide for its box is cut at the box's left and right edges (whole pixels the box
// touches), at every scale, opaque or not, from the mask cache or filled directly; a box lower
// than the text keeps the text's own band.
TEST(CanvasText, TextStaysInsideItsBoxAcross) {
  for (float scale : {0.75f, 1.f, 2.f}) {
    for (int alpha : {255, 120}) {
      for (bool cached : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << scale << " alpha " << alpha << (cached ? " cached" : ""));
        auto g = CanvasWithFonts(100, 60, scale);
        // The second variant fills glyphs directly, so both ways of painting have to obey the same
        // cut.
        if (!cached) {
          auto plain = std::make_unique<CairoBackend>();
          plain->SetGlyphRunCaching(false);
          g->SetBackend(std::move(plain));
        }
        // Far too small for three letters at size 40, both across and down, and with fractional
        // sides so that the rounding of the cut matters.
        const IRECT box{45.3f, 25, 55.6f, 35};
        // Drawn twice so that, with caching on, the second pass can use a mask that already
        // exists.
        for (int pass = 0; pass < 2; ++pass)
          g->DrawTextInBox(TextStyle(40, {alpha, 255, 255, 255}, "Text"), "WWW", box);
        // Pixels that the box only touches count as inside: at scale 1 the columns are 45 to 55,
        // at 0.75 they are 33 to 41.
        const int left = int(std::floor(box.L * scale)), right = int(std::ceil(box.R * scale));
        int inside = 0, outside = 0, above = 0;
        for (int y = 0; y < g->TargetPixelHeight(); ++y) {
          for (int x = 0; x < g->TargetPixelWidth(); ++x) {
            if (ostrel::test::PixelAt(g->TargetSurface(), x, y).A == 0) continue;
            ++(x < left || x >= right ? outside : inside);
            // Ink well above the box shows that the cut works across only. Without this and the
            // inside count, a canvas left blank would pass.
            if (y < int(box.T * scale) - 2) ++above;
          }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, int(40 * scale));
        EXPECT_GT(above, 0);
      }
    }
  }
}

// A text too wide for a width is cut at a character and ended (or begun) with an ellipsis, and
// then fits; a text that fits comes back as it is.
TEST(CanvasText, ElidedTextFitsAndEndsWithAnEllipsis) {
  auto g = CanvasWithFonts(200, 50, 1);
  const std::string ellipsis = "\xE2\x80\xA6";
  struct Case {
    const char* font;
    std::string text;
    float width;
    bool keepEnd;
  };
  const std::string cyrillic =
      "\xD0\x91\xD0\xB0\xD1\x81 \xD0\xA1\xD0\xB8\xD0\xBD\xD1\x82"
      "\xD0\xB5\xD0\xB7 \xD0\x91\xD0\xB0\xD1\x81";
  // The Cyrillic text has two bytes per letter, so a cut made by bytes would show. Width 1 is too
  // small even for the ellipsis.
  const Case cases[] = {
      {"Mono", "Short", 100, false},
      {"Mono", std::string(64, 'W'), 80, false},
      {"Text", "A factory description that runs on well past the box", 120, false},
      {"Text", cyrillic, 40, false},
      {"Text", cyrillic, 40, true},
      {"Mono", "typing past the end of a field", 60, true},
      {"Text", "Wide", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + (c.keepEnd ? " keeping the end" : ""));
    const TextStyle style(10, kWhite, c.font);
    const std::string shown = g->ElideText(style, c.text, c.width, c.keepEnd);
    if (g->MeasureTextBox(style, c.text) <= c.width) {
      EXPECT_EQ(shown, c.text);
      continue;
    }
    // A cut in the middle of a character would leave a broken sequence, which decodes to the
    // replacement character.
    for (size_t pos = 0; pos < shown.size();)
      ASSERT_NE(iplug::DecodeUtf8(shown, pos, iplug::Utf8Errors::Replace), iplug::kReplacementChar)
          << "cut inside a character: " << shown;
    // When not even the ellipsis fits, it is still shown, so the bound is the larger of the two
    // widths.
    EXPECT_LE(g->MeasureTextBox(style, shown),
              std::max(c.width, g->MeasureTextBox(style, ellipsis)));
    if (c.keepEnd) {
      // Searching backwards from position 0 tests for a prefix. What follows the ellipsis must be
      // an unbroken tail of the text; in the other branch, what precedes it must be an unbroken
      // start.
      ASSERT_EQ(shown.rfind(ellipsis, 0), 0u) << shown;
      const std::string rest = shown.substr(ellipsis.size());
      EXPECT_EQ(c.text.substr(c.text.size() - rest.size()), rest);
    } else {
      ASSERT_GE(shown.size(), ellipsis.size());
      EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << shown;
      const std::string rest = shown.substr(0, shown.size() - ellipsis.size());
      EXPECT_EQ(c.text.substr(0, rest.size()), rest);
    }
    // As much of the text as fits: within two wide letters of the width.
    if (c.width > 10) {
      EXPECT_GT(g->MeasureTextBox(style, shown), c.width - g->MeasureTextBox(style, "WW"));
    }
  }
}

// Small upright text sits on whole pixel rows whatever the fraction its box lands on: the
// baseline row and the cap-height row of an H are solid, not smeared over two rows.
TEST(CanvasText, SmallTextLandsOnWholePixelRows) {
  for (float scale : {0.75f, 1.f}) {
    for (float size : {6.4f, 8.4f, 9.5f}) {
      for (float phase : {0.f, 0.2f, 0.45f, 0.7f}) {
        SCOPED_TRACE(testing::Message() << scale << " size " << size << " phase " << phase);
        auto g = CanvasWithFonts(60, 30, scale);
        // On opaque black the red channel of white text measures ink directly, so the rows below
        // can be judged by R alone.
        g->FillBox({255, 0, 0, 0}, {0, 0, 60, 30});
        // The phase is meant in device pixels, so it is divided by the scale first: 0.45 at scale
        // 0.75 moves the box 0.6 units, which is 0.45 pixels again.
        g->DrawTextInBox(TextStyle(size, kWhite, "Text", EAlign::Near, EVAlign::Middle), "HHH",
                         {4, 5 + phase / scale, 56, 25 + phase / scale});
        int first = -1, last = -1;
        for (int y = 0; y < g->TargetPixelHeight(); ++y) {
          for (int x = 0; x < g->TargetPixelWidth(); ++x) {
            // The threshold passes over faint traces, so first and last mark the rows that carry
            // visible ink.
            if (ostrel::test::PixelAt(g->TargetSurface(), x, y).R > 16) {
              if (first < 0) first = y;
              last = y;
            }
          }
        }
        ASSERT_GE(first, 0);
        const auto brightest = [&](int y) {
          int most = 0;
          for (int x = 0; x < g->TargetPixelWidth(); ++x)
            most = std::max(most, ostrel::test::PixelAt(g->TargetSurface(), x, y).R);
          return most;
        };
        // The stems' rows, crossbar aside, are the ink's full strength across.
        std::vector<int> rows;
        for (int y = first; y <= last; ++y) rows.push_back(brightest(y));
        std::sort(rows.begin(), rows.end());
        // The median row stands for a plain row of stems: the brighter crossbar is too few rows to
        // shift it. At a median of 200, the top and bottom rows must reach 180.
        const int full = rows[rows.size() / 2];
        EXPECT_GE(last - first + 1, 3);
        EXPECT_GE(brightest(first), full * 9 / 10);
        EXPECT_GE(brightest(last), full * 9 / 10);
      }
    }
  }
}

TEST(CanvasText, FontsRegisterFromTheFontFolderOnly) {
  ICanvas g(50, 50, 1);
  EXPECT_TRUE(g.RegisterFont("Text", "OstrelText-Regular.ttf"));
  EXPECT_FALSE(g.RegisterFont("Missing", "NoSuchFont.ttf"));
  EXPECT_FALSE(g.RegisterFont("Empty", ""));
  EXPECT_FALSE(g.HasFont("Missing"));
  EXPECT_FALSE(g.RegisterFont("NotAFont", "LICENSE-DejaVu.txt"));
  const TextStyle unknown(12, kWhite, "Missing");
  // An unregistered name is not an error: it measures as zero and draws nothing, like the empty
  // string below.
  EXPECT_EQ(g.MeasureTextBox(unknown, "abc"), 0.f);
  g.DrawTextInBox(unknown, "abc", {0, 0, 50, 50});
  g.DrawTextInBox(TextStyle(12, kWhite, "Text"), "", {0, 0, 50, 50});
  // Probes a grid of every third position, enough to meet stray letters without reading the whole
  // canvas.
  for (int x = 0; x < 50; x += 3) {
    for (int y = 0; y < 50; y += 3) EXPECT_EQ(CanvasPixel(g, float(x), float(y)).A, 0);
  }
}

// Text drawn again comes from a cached coverage mask: the pixels must be those of the direct
// fill, for opaque and translucent colours, at any sub-pixel phase and scale, clipped (by the
// frame and by its box), inside a layer, over opaque and translucent ground, the first time and
// every time after.
TEST(CanvasText, CachedRunsGiveTheDirectFillsPixels) {
  struct Case {
    float scale;
    bool clip, layer;
  };
  const Case cases[] = {{1.f, false, false}, {1.f, true, false},   {0.75f, false, true},
                        {2.f, true, false},  {1.5f, false, false}, {1.f, true, true}};
  const char* texts[] = {"Preset 0001", "A description of about sixty bytes long.",
                         "MINE",        "\xD0\x91\xD0\xB0\xD1\x81",
                         "W",           "i.,;"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.scale << (c.clip ? " clipped" : "") << (c.layer ? " layer" : ""));
    auto cached = CanvasWithFonts(240, 200, c.scale);
    auto direct = CanvasWithFonts(240, 200, c.scale);
    auto plain = std::make_unique<CairoBackend>();
    plain->SetGlyphRunCaching(false);
    // The two canvases get identical calls and differ only in caching, so any differing pixel
    // comes from the masks.
    direct->SetBackend(std::move(plain));
    for (ICanvas* g : {cached.get(), direct.get()}) {
      // The upper half gets an opaque ground and the lower a translucent one, since blending
      // differs between them.
      g->FillBox({255, 40, 44, 52}, {0, 0, 240, 100});
      g->FillBox({120, 200, 30, 30}, {0, 100, 240, 200});
      if (c.clip) g->SetFrameClip({13.3f, 7.7f, 201.2f, 171.f});
      if (c.layer) g->BeginOffscreenLayer(nullptr, {3.3f, 2.6f, 236.f, 197.f}, true);
      // Twice over: the first pass makes the masks, the second draws from them.
      for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 24; ++i) {
          // The odd steps give the runs many different sub-pixel phases, and they reach over the
          // clip's edges and both grounds.
          const float x = 4.f + 9.37f * static_cast<float>(i % 5) + 0.13f * static_cast<float>(i);
          const float y = 4.f + 7.91f * static_cast<float>(i) + 0.5f * static_cast<float>(pass);
          // Every third run is opaque; the others go from alpha 49 to 247 as i grows.
          const int alpha = i % 3 == 0 ? 255 : 40 + 9 * i;
          const IColor color{alpha, 250 - 9 * i, 30 + 5 * i, 128 + 3 * i};
          TextStyle style(7.f + 0.6f * static_cast<float>(i % 7), color, i % 2 ? "Text" : "Mono");
          // Runs 5 and 16 are turned, which brings in text that is not upright.
          if (i % 11 == 5) style.angle = 30.f;
          // Every fourth run is cut by a box narrower than its text.
          g->DrawTextInBox(style, texts[i % 6], {x, y, x + (i % 4 == 1 ? 23.7f : 200.f), y + 12.f});
        }
      }
      if (c.layer) {
        // The layer must be closed and drawn back before the surfaces are compared, as its text is
        // not in the frame until then.
        ILayerPtr layer = g->EndOffscreenLayer();
        g->DrawCachedLayer(layer);
      }
      g->ClearFrameClip();
      g->EndFrame();
    }
    cairo_surface_t* a = cached->TargetSurface();
    cairo_surface_t* b = direct->TargetSurface();
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        differing += !(ostrel::test::PixelAt(a, x, y) == ostrel::test::PixelAt(b, x, y));
    // Mismatches are counted and checked once, so a broken mask gives one failure and not
    // thousands.
    EXPECT_EQ(differing, 0);
  }
}

// The cache finds a run again at another whole-pixel place, makes a new mask for another phase
// or other font options, and keeps within its limits, the newest mask always kept.
TEST(GlyphRunCache, FindsRunsAgainAndKeepsWithinItsLimits) {
  const auto face = FontFace::Load(FontFolder() + "/OstrelText-Regular.ttf");
  ASSERT_TRUE(face);
  cairo_matrix_t font;
  cairo_matrix_init_scale(&font, 14, 14);
  GlyphRunCache cache;
  const std::vector<cairo_glyph_t> run = {{40, 0.25, 3.5}, {41, 7.75, 3.5}};
  // Find returns a reference to the stored mask, so an equal address on the next call proves a hit
  // and not merely an equal copy.
  const GlyphMask* first = &cache.Find(face->CairoFace(), font, run);
  ASSERT_NE(first->surface, nullptr);
  EXPECT_EQ(&cache.Find(face->CairoFace(), font, run), first);
  EXPECT_EQ(cache.Size(), 1u);
  std::vector<cairo_glyph_t> shifted = run;
  for (cairo_glyph_t& g : shifted) g.x += 0.125;
  // An eighth of a pixel is a new phase. Reading first after other masks were added relies on the
  // cache leaving its entries in place as it grows.
  EXPECT_NE(cache.Find(face->CairoFace(), font, shifted).surface, first->surface);
  EXPECT_EQ(cache.Size(), 2u);
  // Hinted and unhinted fills of one run are two masks.
  const GlyphMask* hinted = &cache.Find(face->CairoFace(), font, run, true);
  EXPECT_NE(hinted->surface, first->surface);
  EXPECT_EQ(&cache.Find(face->CairoFace(), font, run, true), hinted);
  EXPECT_EQ(cache.Size(), 3u);
  // Makes ten masks more than the limit on top of the three already there, so at least 13 must go.
  // Older masks drop out on the way, so first and hinted must not be used after this loop.
  for (size_t i = 0; i < GlyphRunCache::kMaxMasks + 10; ++i) {
    std::vector<cairo_glyph_t> other = run;
    // Steps of 1/8192 are exact in binary, so no two runs share a position and each needs its own
    // mask.
    other[0].x += static_cast<double>(i + 1) / 8192.0;
    const GlyphMask& made = cache.Find(face->CairoFace(), font, other);
    // Checked inside the loop, while the mask is the newest: making room must not remove the one
    // just returned.
    EXPECT_NE(made.surface, nullptr);
  }
  EXPECT_EQ(cache.Size(), GlyphRunCache::kMaxMasks);
  EXPECT_LE(cache.Bytes(), GlyphRunCache::kMaxBytes);
  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
  // The byte count has to return to zero along with the masks, or later runs would be held to too
  // small a limit.
  EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
