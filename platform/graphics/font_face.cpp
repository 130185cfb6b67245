// Font files through FreeType; cairo draws from the same FT_Face.
#include "platform/graphics/font_face.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <map>
#include <mutex>
#include <vector>

#include "platform/graphics/cairo_setup.h"
#ifdef _WIN32
#include "platform/os/files.h"
#endif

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

// A face and what it is read from, released together when cairo lets go of the face.
struct LoadedFace {
  FT_Face face = nullptr;
  std::vector<unsigned char> bytes;  // the whole file, when FreeType reads from memory
};

LoadedFace* OpenFace(FT_Library lib, const std::string& path) {
  auto* loaded = new LoadedFace();
#ifdef _WIN32
  // FreeType opens files by their code-page name: a folder outside the user's code page could
  // not be named. The file is read through the UTF-16 opener instead.
  if (std::FILE* file = iplug::OpenUtf8PathFile(path.c_str(), "rb")) {
    unsigned char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
      loaded->bytes.insert(loaded->bytes.end(), chunk, chunk + n);
    std::fclose(file);
  }
  if (loaded->bytes.empty() ||
      FT_New_Memory_Face(lib, loaded->bytes.data(), static_cast<FT_Long>(loaded->bytes.size()), 0,
                         &loaded->face) != 0)
    loaded->face = nullptr;
#else
  if (FT_New_Face(lib, path.c_str(), 0, &loaded->face) != 0) loaded->face = nullptr;
#endif
  if (loaded->face == nullptr) {
    delete loaded;
    return nullptr;
  }
  return loaded;
}

void CloseFace(void* p) {
  auto* loaded = static_cast<LoadedFace*>(p);
  FT_Done_Face(loaded->face);
  delete loaded;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Load(const std::string& path) {
  EnsureCairoReady();
  std::lock_guard<std::mutex> guard(CacheLock());
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  FT_Library lib = Library();
  if (lib == nullptr || path.empty()) return nullptr;
  LoadedFace* loaded = OpenFace(lib, path);
  if (loaded == nullptr) return nullptr;
  FT_Face ft = loaded->face;
  if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
    CloseFace(loaded);
    return nullptr;
  }
  std::shared_ptr<FontFace> face(new FontFace());
  face->ftFace_ = ft;
  face->path_ = path;
  face->unitsPerEm_ = ft->units_per_EM;
  face->ascender_ = ft->ascender;
  face->descender_ = ft->descender;
  // No load flags of its own: each glyph run's font options say whether it is hinted.
  face->cairoFace_ = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_DEFAULT);
  // cairo may keep the face after us; it releases the FT_Face when it lets go.
  if (cairo_font_face_set_user_data(face->cairoFace_, &kFaceKey, loaded, &CloseFace) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face->cairoFace_);
    CloseFace(loaded);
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
