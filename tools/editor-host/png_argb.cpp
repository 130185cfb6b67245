// Screenshots of the editor hosts as PNG files, through cairo's PNG writer.
#include "tools/editor-host/png_argb.h"

#include <cairo.h>

#include <cstring>

namespace ostrel::host {

// Copies packed 32-bit pixels into a cairo image surface and lets cairo encode it to the path. The
// input holds width x height values, row after row without padding; a shorter vector or a
// non-positive size returns false, and surplus values are ignored.
bool WritePngArgb(const std::string& path, const std::vector<uint32_t>& argb, int width,
                  int height) {
  if (width <= 0 || height <= 0 ||
      argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Row by row, because cairo chooses its own stride, which may exceed width * 4.
  for (int j = 0; j < height; ++j)
    std::memcpy(data + j * stride,
                argb.data() + static_cast<size_t>(j) * static_cast<size_t>(width),
                static_cast<size_t>(width) * 4);
  // Cairo must be told that its pixels were changed behind its back.
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace ostrel::host
