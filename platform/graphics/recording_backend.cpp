// The recording back end: logs each device-space operation, then draws it.
#include "platform/graphics/recording_backend.h"

namespace iplug::igraphics {

// Each drawing override builds a DrawRecord through Begin, fills in the fields its kind of
// operation uses and appends it to records, then passes the same arguments to CairoBackend, which
// draws. PushTarget and PopTarget record nothing but keep depth_, which Begin stamps on the
// record, so a target must be pushed before the drawing that belongs to it. ByCall then picks
// records out by call name.
DrawRecord RecordingBackend::Begin(DrawRecord::Kind kind, const char* call) const {
  DrawRecord r;
  r.kind = kind;
  r.call = call;
  r.targetDepth = depth_;
  return r;
}

void RecordingBackend::PushTarget(cairo_surface_t* surface, int originX, int originY) {
  ++depth_;
  CairoBackend::PushTarget(surface, originX, originY);
}

void RecordingBackend::PopTarget() {
  // A pop with no matching push leaves the depth at 0, yet still reaches the base class.
  if (depth_ > 0) --depth_;
  CairoBackend::PopTarget();
}

void RecordingBackend::Clear(const IRECT& deviceRect) {
  DrawRecord r = Begin(DrawRecord::Kind::Clear, "ClearRect");
  r.deviceBounds = deviceRect;
  records.push_back(std::move(r));
  CairoBackend::Clear(deviceRect);
}

void RecordingBackend::FillPath(const char* call, const DevicePath& path, const IPattern& pattern,
                                EFillRule rule) {
  DrawRecord r = Begin(DrawRecord::Kind::Fill, call);
  r.path = path;
  r.deviceBounds = path.ControlBounds();
  r.pattern = pattern;
  r.color = pattern.color;
  r.rule = rule;
  records.push_back(std::move(r));
  CairoBackend::FillPath(call, path, pattern, rule);
}

void RecordingBackend::StrokePath(const char* call, const DevicePath& path, const IPattern& pattern,
                                  float thicknessPx, const IStrokeOptions& options) {
  DrawRecord r = Begin(DrawRecord::Kind::Stroke, call);
  r.path = path;
  r.deviceBounds = path.ControlBounds();
  r.pattern = pattern;
  r.color = pattern.color;
  r.thicknessPx = thicknessPx;
  r.stroke = options;
  records.push_back(std::move(r));
  CairoBackend::StrokePath(call, path, pattern, thicknessPx, options);
}

void RecordingBackend::ShowGlyphs(const char* call, const GlyphRun& run, const IColor& color) {
  DrawRecord r = Begin(DrawRecord::Kind::Glyphs, call);
  r.color = color;
  r.glyphs = run.glyphs;
  r.matrix = run.fontMatrix;
  // A run with no glyphs is still recorded, with deviceBounds at its default value.
  if (!run.glyphs.empty()) {
    PointBounds bounds;
    for (const cairo_glyph_t& g : run.glyphs) bounds.Add(g.x, g.y);
    r.deviceBounds = bounds.Rect();
  }
  records.push_back(std::move(r));
  CairoBackend::ShowGlyphs(call, run, color);
}

void RecordingBackend::DrawImage(const char* call, cairo_surface_t* image,
                                 const IMatrix& imageToDevice, float alpha) {
  DrawRecord r = Begin(DrawRecord::Kind::Image, call);
  r.matrix = imageToDevice;
  r.alpha = alpha;
  if (image != nullptr) {
    const double w = cairo_image_surface_get_width(image),
                 h = cairo_image_surface_get_height(image);
    // All four corners are mapped, since a rotation changes which are outermost: a 10 by 20 image
    // turned by 90 degrees covers 20 by 10.
    double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    PointBounds bounds;
    for (int i = 0; i < 4; ++i) {
      imageToDevice.Apply(xs[i], ys[i]);
      bounds.Add(xs[i], ys[i]);
    }
    r.deviceBounds = bounds.Rect();
  }
  records.push_back(std::move(r));
  CairoBackend::DrawImage(call, image, imageToDevice, alpha);
}

std::vector<const DrawRecord*> RecordingBackend::ByCall(const std::string& call) const {
  std::vector<const DrawRecord*> out;
  for (const DrawRecord& r : records) {
    // These point into records, so they may dangle once records grows or is cleared.
    if (r.call == call) out.push_back(&r);
  }
  return out;
}

}  // namespace iplug::igraphics
