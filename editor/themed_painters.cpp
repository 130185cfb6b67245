// The themed painters: panel, button frame and letter-spaced text in the UiColors of the current
// palette.
#include "editor/themed_painters.h"

#include <algorithm>
#include <cmath>

#include "editor/palette.h"
#include "platform/text/utf8.h"

namespace ostrel {
namespace {

using iplug::igraphics::IRECT;

// Half-pixel edges so that a 1-unit outline lands on whole pixels at 100 %.
IRECT SnapToGrid(const IRECT& r) {
  return {std::floor(r.L) + 0.5f, std::floor(r.T) + 0.5f, std::floor(r.R) - 0.5f,
          std::floor(r.B) - 0.5f};
}

Color ScaleAlpha(Color c, float opacity) {
  c.A = static_cast<int>(std::lround(static_cast<float>(c.A) * opacity));
  return c;
}

// Bytes of the glyph at `pos`: the sequence its lead announces, never past the end, so a cut
// last sequence is one glyph.
size_t GlyphBytes(std::string_view text, size_t pos) {
  return std::min(iplug::Utf8SequenceLength(static_cast<unsigned char>(text[pos])),
                  text.size() - pos);
}

}  // namespace

void DrawThemedPanel(iplug::igraphics::ICanvas& g, const IRECT& r, float radius, float opacity) {
  opacity = std::isnan(opacity) ? 0.f : std::clamp(opacity, 0.f, 1.f);
  const IRECT s = SnapToGrid(r);
  g.FillRoundedBox(ScaleAlpha(UiColors.panel, opacity), s, radius);
  g.StrokeRoundedBox(ScaleAlpha(UiColors.line, opacity), s, radius, nullptr, 1.f);
}

void DrawThemedButtonFrame(iplug::igraphics::ICanvas& g, const IRECT& r, float radius,
                           bool highlighted) {
  g.FillRoundedBox(UiColors.raised, r, radius);
  g.StrokeRoundedBox(highlighted ? UiColors.line : UiColors.field, SnapToGrid(r), radius, nullptr,
                     1.f);
}

void DrawSpacedText(iplug::igraphics::ICanvas& g, const iplug::igraphics::TextStyle& style,
                    std::string_view text, const IRECT& r, float spacing, bool centred) {
  if (text.empty()) return;
  iplug::igraphics::TextStyle left = style;
  left.align = iplug::igraphics::EAlign::Near;

  size_t glyphs = 0;
  for (size_t pos = 0; pos < text.size(); ++glyphs) {
    pos += GlyphBytes(text, pos);
  }
  const float w = g.MeasureTextBox(left, text);
  float x = r.L;
  if (centred) x = r.MW() - 0.5f * (w + static_cast<float>(glyphs - 1) * spacing);

  for (size_t pos = 0; pos < text.size();) {
    const size_t n = GlyphBytes(text, pos);
    const std::string_view glyph = text.substr(pos, n);
    pos += n;
    const float gw = g.MeasureTextBox(left, glyph);
    g.DrawTextInBox(left, glyph, IRECT(x, r.T, x + gw + 4.f, r.B));
    x += gw + spacing;
  }
}

}  // namespace ostrel
