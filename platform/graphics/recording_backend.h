// A back end that logs every device-space operation and then draws it with cairo, for tests
// that check geometry exactly and pixels together.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/canvas_backend.h"

namespace iplug::igraphics {

struct DrawRecord {
  enum class Kind { Fill, Stroke, Glyphs, Image, Clear };
  Kind kind = Kind::Fill;
  std::string call;       // the canvas call, e.g. "FillRoundedBox"
  DevicePath path;        // Fill, Stroke
  IRECT deviceBounds;     // control bounds of the path; image or glyph-origin bounds
  IPattern pattern;       // Fill, Stroke (device geometry, blend applied)
  IColor color;           // solid colour of a fill, stroke or glyph run
  float thicknessPx = 0;  // Stroke
  IStrokeOptions stroke;  // Stroke
  EFillRule rule = EFillRule::Winding;
  std::vector<cairo_glyph_t> glyphs;  // Glyphs: ids and device pen positions
  IMatrix matrix;                     // Glyphs: font matrix; Image: image to device
  float alpha = 1.f;                  // Image
  int targetDepth = 0;                // 1 for the frame target, 2 inside a layer, ...
};

class RecordingBackend : public CairoBackend {
 public:
  std::vector<DrawRecord> records;

  void PushTarget(cairo_surface_t* surface, int originX, int originY) override;
  void PopTarget() override;
  void Clear(const IRECT& deviceRect) override;
  void FillPath(const char* call, const DevicePath& path, const IPattern& pattern,
                EFillRule rule) override;
  void StrokePath(const char* call, const DevicePath& path, const IPattern& pattern,
                  float thicknessPx, const IStrokeOptions& options) override;
  void ShowGlyphs(const char* call, const GlyphRun& run, const IColor& color) override;
  void DrawImage(const char* call, cairo_surface_t* image, const IMatrix& imageToDevice,
                 float alpha) override;

  // Records made by one canvas call, in order.
  std::vector<const DrawRecord*> ByCall(const std::string& call) const;

 private:
  // A record of `kind` from `call`, at the current target depth.
  DrawRecord Begin(DrawRecord::Kind kind, const char* call) const;
  int depth_ = 0;
};

}  // namespace iplug::igraphics
