// The glyph-run mask cache: keys of face, font matrix and glyphs; masks filled as cairo fills.
#include "platform/graphics/glyph_run_cache.h"

#include <cmath>
#include <cstring>

namespace iplug::igraphics {
namespace {

template <typename T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Unhinted metrics: text keeps its spacing at every scale. Outlines are unhinted, or for small
// text lightly hinted: heights fitted to the pixel rows, nothing moved along the line (the
// fonts' own instructions leave the smallest sizes between rows). The caller destroys the
// options.
cairo_font_options_t* GlyphRunFontOptions(bool hinted) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options,
                                    hinted ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  return options;
}

}  // namespace

bool HintedGlyphRun(const cairo_matrix_t& font) {
  return font.xy == 0 && font.yx == 0 && font.xx > 0 && font.yy > 0 && font.yy < kHintedBelowEmPx;
}

void SetGlyphRunFont(cairo_t* cr, cairo_font_face_t* face, const cairo_matrix_t& font,
                     bool hinted) {
  cairo_set_font_face(cr, face);
  cairo_set_font_matrix(cr, &font);
  cairo_font_options_t* options = GlyphRunFontOptions(hinted);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

GlyphRunCache::~GlyphRunCache() {
  Clear();
}

void GlyphRunCache::Release(Entry& e) {
  if (e.mask.surface != nullptr) cairo_surface_destroy(e.mask.surface);
  if (e.face != nullptr) cairo_font_face_destroy(e.face);
}

void GlyphRunCache::Clear() {
  index_.clear();
  for (Entry& e : entries_) Release(e);
  entries_.clear();
  bytes_ = 0;
}

GlyphMask GlyphRunCache::MakeMask(cairo_font_face_t* face, const cairo_matrix_t& font,
                                  const std::vector<cairo_glyph_t>& glyphs, bool hinted) {
  GlyphMask mask;
  // The ink's bounds from the glyphs' own extents (cairo's, from the outlines); a pixel of
  // margin covers the antialiased edge.
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = GlyphRunFontOptions(hinted);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &font, &identity, options);
  cairo_font_options_destroy(options);
  cairo_text_extents_t extents{};
  cairo_scaled_font_glyph_extents(scaled, glyphs.data(), static_cast<int>(glyphs.size()), &extents);
  const bool ok = cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS;
  cairo_scaled_font_destroy(scaled);
  const double x1 = extents.x_bearing, y1 = extents.y_bearing;
  const double x2 = x1 + extents.width, y2 = y1 + extents.height;
  const bool ink = ok && extents.width > 0 && extents.height > 0 && std::isfinite(x1) &&
                   std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
  if (!ink) return mask;
  mask.x = static_cast<int>(std::floor(x1)) - 1;
  mask.y = static_cast<int>(std::floor(y1)) - 1;
  const int w = static_cast<int>(std::ceil(x2)) + 1 - mask.x;
  const int h = static_cast<int>(std::ceil(y2)) + 1 - mask.y;
  mask.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(mask.surface);
  // A whole-pixel shift, which moves the fill's coverage without changing it.
  cairo_translate(cr, -mask.x, -mask.y);
  SetGlyphRunFont(cr, face, font, hinted);
  cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mask.surface);
  if (cairo_surface_status(mask.surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask.surface);
    mask.surface = nullptr;
  }
  return mask;
}

const GlyphMask& GlyphRunCache::Find(cairo_font_face_t* face, const cairo_matrix_t& font,
                                     const std::vector<cairo_glyph_t>& glyphs, bool hinted) {
  key_.clear();
  Append(key_, face);
  Append(key_, hinted);  // the font options the mask was filled with
  Append(key_, font.xx), Append(key_, font.yx), Append(key_, font.xy), Append(key_, font.yy);
  for (const cairo_glyph_t& g : glyphs) Append(key_, g.index), Append(key_, g.x), Append(key_, g.y);
  if (auto it = index_.find(key_); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->mask;
  }
  Entry e;
  e.key = key_;
  e.face = cairo_font_face_reference(face);
  e.mask = MakeMask(face, font, glyphs, hinted);
  if (e.mask.surface != nullptr)
    e.bytes = static_cast<size_t>(cairo_image_surface_get_stride(e.mask.surface)) *
              static_cast<size_t>(cairo_image_surface_get_height(e.mask.surface));
  bytes_ += e.bytes;
  entries_.push_front(std::move(e));
  index_.emplace(entries_.front().key, entries_.begin());
  Trim();
  return entries_.front().mask;
}

void GlyphRunCache::Trim() {
  // The newest entry always stays: its mask is about to be drawn.
  while (entries_.size() > 1 && (entries_.size() > kMaxMasks || bytes_ > kMaxBytes)) {
    Entry& last = entries_.back();
    index_.erase(last.key);
    Release(last);
    bytes_ -= last.bytes;
    entries_.pop_back();
  }
}

}  // namespace iplug::igraphics
