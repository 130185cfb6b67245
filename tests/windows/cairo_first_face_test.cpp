// A font face made first thing in a fresh process, before any surface: cairo's locks must be set
// up by then. Without that set-up the face's creation waits forever (ctest's timeout fails it).
// A plain program, so nothing before main touches cairo.
#include <cairo.h>

#include <cstdio>

#include "platform/graphics/font_face.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FONT_FILE\n", argv[0]);
    return 2;
  }
  const auto face = iplug::igraphics::FontFace::Load(argv[1]);
  if (!face || face->CairoFace() == nullptr) {
    std::fprintf(stderr, "no face from %s\n", argv[1]);
    return 1;
  }
  // Drawing text takes the scaled-font and glyph caches' locks too.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 64, 32);
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, face->CairoFace());
  cairo_set_font_size(cr, 24.0);
  cairo_move_to(cr, 2.0, 26.0);
  cairo_show_text(cr, "Ag");
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  long ink = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) ink += pixels[y * stride + x];
  cairo_surface_destroy(surface);
  // "Ag" at 24 px covers well over a hundred pixels' worth of coverage.
  if (ink < 100 * 255) {
    std::fprintf(stderr, "text drew %ld units of ink\n", ink);
    return 1;
  }
  std::printf("face made first, text drawn (%ld units of ink)\n", ink);
  return 0;
}
