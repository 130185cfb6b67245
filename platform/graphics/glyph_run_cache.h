// Coverage masks of glyph runs, so that a text drawn again costs a composite, not a fill.
//
// The cairo back end fills a run's glyphs as outlines, which is most of a frame full of text.
// Cairo rasterises a path the same wherever it lands by whole pixels, so a run's coverage depends
// only on its face, its font matrix, its glyph ids and their positions relative to a whole-pixel
// origin. The cache keeps that coverage as an A8 mask, made by the same fill; compositing it with
// the arithmetic of cairo's own fill gives the very pixels the fill gives.
//
// Threads: [ui-thread] only (one cache per back end).
#pragma once

#include <cairo.h>

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace iplug::igraphics {

// A run's coverage: an A8 surface whose top-left pixel lies (x, y) pixels from the run's
// whole-pixel origin. A run without ink has no surface.
struct GlyphMask {
  cairo_surface_t* surface = nullptr;
  int x = 0, y = 0;
};

class GlyphRunCache {
 public:
  // Masks past these totals push out the least recently drawn ones.
  static constexpr size_t kMaxMasks = 4096;
  static constexpr size_t kMaxBytes = size_t{16} << 20;

  GlyphRunCache() = default;
  ~GlyphRunCache();
  GlyphRunCache(const GlyphRunCache&) = delete;
  GlyphRunCache& operator=(const GlyphRunCache&) = delete;

  // The mask of `glyphs` (positions in pixels from the whole-pixel origin) in `face` under the
  // font matrix `font` (em size and scale, no translation), hinted or not, made at the first
  // call.
  const GlyphMask& Find(cairo_font_face_t* face, const cairo_matrix_t& font,
                        const std::vector<cairo_glyph_t>& glyphs, bool hinted = false);
  size_t Size() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }
  void Clear();

 private:
  struct Entry {
    std::string key;
    GlyphMask mask;
    size_t bytes = 0;
    // Held, so that no other face can take this address (part of the key) while cached.
    cairo_font_face_t* face = nullptr;
  };

  static void Release(Entry& e);

  static GlyphMask MakeMask(cairo_font_face_t* face, const cairo_matrix_t& font,
                            const std::vector<cairo_glyph_t>& glyphs, bool hinted);
  void Trim();

  std::list<Entry> entries_;  // most recently drawn first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
  std::string key_;  // scratch, kept to spare an allocation per run
  size_t bytes_ = 0;
};

// Text whose em is below this many device pixels is hinted when upright.
inline constexpr double kHintedBelowEmPx = 14.0;

// True for a run drawn hinted: an upright, unmirrored font matrix of a small em. Its outlines
// are fitted to the pixel rows (heights only: advances and the spacing along the line keep
// their exact positions) and its baseline is put on a whole pixel row.
bool HintedGlyphRun(const cairo_matrix_t& font);

// Sets the font, its matrix and the options every glyph run is filled with: unhinted outlines,
// or hinted ones for a hinted run; metrics unhinted either way; grey antialiasing.
void SetGlyphRunFont(cairo_t* cr, cairo_font_face_t* face, const cairo_matrix_t& font,
                     bool hinted = false);

}  // namespace iplug::igraphics
