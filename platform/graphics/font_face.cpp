// Font files through FreeType; cairo draws from the same FT_Face.
#include "platform/graphics/font_face.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <map>
#include <mutex>

#include "platform/graphics/cairo_setup.h"

namespace iplug::igraphics {
namespace {

std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}

FT_Library Library() {
  // Never released: faces handed to cairo may outlive any owner we could name.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Faces by path, kept for the life of the process so glyph runs never see a freed face.
std::map<std::string, std::shared_ptr<FontFace>>& Cache() {
  static auto* cache = new std::map<std::string, std::shared_ptr<FontFace>>();
  return *cache;
}

const cairo_user_data_key_t kFaceKey{};

}  // namespace

std::shared_ptr<FontFace> FontFace::Load(const std::string& path) {
  EnsureCairoReady();
  std::lock_guard<std::mutex> guard(CacheLock());
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  FT_Library lib = Library();
  if (lib == nullptr || path.empty()) return nullptr;
  FT_Face ft = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &ft) != 0 || ft == nullptr) return nullptr;
  if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
    FT_Done_Face(ft);
    return nullptr;
  }
  std::shared_ptr<FontFace> face(new FontFace());
  face->ftFace_ = ft;
  face->path_ = path;
  face->unitsPerEm_ = ft->units_per_EM;
  face->ascender_ = ft->ascender;
  face->descender_ = ft->descender;
  face->cairoFace_ = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
  // cairo may keep the face after us; it releases the FT_Face when it lets go.
  if (cairo_font_face_set_user_data(face->cairoFace_, &kFaceKey, ft, [](void* f) {
        FT_Done_Face(static_cast<FT_Face>(f));
      }) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face->cairoFace_);
    FT_Done_Face(ft);
    return nullptr;
  }
  cache.emplace(path, face);
  return face;
}

FontFace::~FontFace() {
  if (cairoFace_ != nullptr) cairo_font_face_destroy(cairoFace_);
}

unsigned FontFace::GlyphIndex(char32_t codePoint) const {
  if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
  const unsigned id = FT_Get_Char_Index(static_cast<FT_Face>(ftFace_), codePoint);
  glyphs_.emplace(codePoint, id);
  return id;
}

int FontFace::AdvanceUnits(unsigned glyph) const {
  if (auto it = advances_.find(glyph); it != advances_.end()) return it->second;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(static_cast<FT_Face>(ftFace_), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING,
                     &advance) != 0) {
    advance = 0;
  }
  const int units = static_cast<int>(advance);
  advances_.emplace(glyph, units);
  return units;
}

double FontFace::EmForSize(double size) const {
  const int band = ascender_ - descender_;
  return band > 0 ? size * unitsPerEm_ / band : size;
}

}  // namespace iplug::igraphics
