// One loaded font file: FreeType face for glyph lookup and unhinted metrics, cairo face for
// drawing. Faces are cached process-wide by path and live until the process ends.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace iplug::igraphics {

class FontFace {
 public:
  // The face of the file at `path` (cached); null when it cannot be read as a font.
  // [any-thread] (the cache is locked); the editor calls it on the UI thread.
  static std::shared_ptr<FontFace> Load(const std::string& path);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Glyph id of a code point; 0 when the font lacks it.
  unsigned GlyphIndex(char32_t codePoint) const;
  // Unhinted advance width of a glyph in font units.
  int AdvanceUnits(unsigned glyph) const;
  int UnitsPerEm() const { return unitsPerEm_; }
  // Ascender (positive, above the baseline) and descender (negative, below) in font units.
  int Ascender() const { return ascender_; }
  int Descender() const { return descender_; }
  // The em size that makes the ascender-to-descender height equal `size`.
  double EmForSize(double size) const;
  cairo_font_face_t* CairoFace() const { return cairoFace_; }
  const std::string& Path() const { return path_; }

 private:
  FontFace() = default;

  void* ftFace_ = nullptr;  // FT_Face, kept opaque so FreeType's headers stay here
  cairo_font_face_t* cairoFace_ = nullptr;
  int unitsPerEm_ = 1000, ascender_ = 800, descender_ = -200;
  std::string path_;
  mutable std::unordered_map<unsigned, int> advances_;
  mutable std::unordered_map<char32_t, unsigned> glyphs_;
};

}  // namespace iplug::igraphics
