// The recording back end: logs each device-space operation, then draws it.
#include "platform/graphics/recording_backend.h"

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

void RecordingBackend::PushTarget(cairo_surface_t* surface, int originX, int originY) {
  ++depth_;
  CairoBackend::PushTarget(surface, originX, originY);
}

void RecordingBackend::PopTarget() {
  if (depth_ > 0) --depth_;
  CairoBackend::PopTarget();
}

void RecordingBackend::Clear(const IRECT& deviceRect) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Clear;
  r.call = "ClearRect";
  r.deviceBounds = deviceRect;
  r.targetDepth = depth_;
  records.push_back(std::move(r));
  CairoBackend::Clear(deviceRect);
}

void RecordingBackend::FillPath(const char* call, const DevicePath& path, const IPattern& pattern,
                                EFillRule rule) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Fill;
  r.call = call;
  r.path = path;
  r.deviceBounds = path.ControlBounds();
  r.pattern = pattern;
  r.color = pattern.color;
  r.rule = rule;
  r.targetDepth = depth_;
  records.push_back(std::move(r));
  CairoBackend::FillPath(call, path, pattern, rule);
}

void RecordingBackend::StrokePath(const char* call, const DevicePath& path, const IPattern& pattern,
                                  float thicknessPx, const IStrokeOptions& options) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Stroke;
  r.call = call;
  r.path = path;
  r.deviceBounds = path.ControlBounds();
  r.pattern = pattern;
  r.color = pattern.color;
  r.thicknessPx = thicknessPx;
  r.stroke = options;
  r.targetDepth = depth_;
  records.push_back(std::move(r));
  CairoBackend::StrokePath(call, path, pattern, thicknessPx, options);
}

void RecordingBackend::ShowGlyphs(const char* call, const GlyphRun& run, const IColor& color) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Glyphs;
  r.call = call;
  r.color = color;
  r.glyphs = run.glyphs;
  r.matrix = run.fontMatrix;
  if (!run.glyphs.empty()) {
    double l = INFINITY, t = INFINITY, rt = -INFINITY, b = -INFINITY;
    for (const cairo_glyph_t& g : run.glyphs) {
      l = std::min(l, g.x), rt = std::max(rt, g.x), t = std::min(t, g.y), b = std::max(b, g.y);
    }
    r.deviceBounds = {float(l), float(t), float(rt), float(b)};
  }
  r.targetDepth = depth_;
  records.push_back(std::move(r));
  CairoBackend::ShowGlyphs(call, run, color);
}

void RecordingBackend::DrawImage(const char* call, cairo_surface_t* image,
                                 const IMatrix& imageToDevice, float alpha) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Image;
  r.call = call;
  r.matrix = imageToDevice;
  r.alpha = alpha;
  if (image != nullptr) {
    const double w = cairo_image_surface_get_width(image),
                 h = cairo_image_surface_get_height(image);
    double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    double l = INFINITY, t = INFINITY, rt = -INFINITY, b = -INFINITY;
    for (int i = 0; i < 4; ++i) {
      imageToDevice.Apply(xs[i], ys[i]);
      l = std::min(l, xs[i]), rt = std::max(rt, xs[i]), t = std::min(t, ys[i]),
      b = std::max(b, ys[i]);
    }
    r.deviceBounds = {float(l), float(t), float(rt), float(b)};
  }
  r.targetDepth = depth_;
  records.push_back(std::move(r));
  CairoBackend::DrawImage(call, image, imageToDevice, alpha);
}

std::vector<const DrawRecord*> RecordingBackend::ByCall(const std::string& call) const {
  std::vector<const DrawRecord*> out;
  for (const DrawRecord& r : records) {
    if (r.call == call) out.push_back(&r);
  }
  return out;
}

}  // namespace iplug::igraphics
