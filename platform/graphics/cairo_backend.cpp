// The cairo back end: device-space paths, gradients, glyph runs and images onto image surfaces.
#include <algorithm>
#include <cmath>

#include "platform/graphics/canvas_backend.h"

namespace iplug::igraphics {
namespace {

// Paints paths, text and images, already given in device pixels, through a stack of cairo
// contexts, one for each pushed target. Fills and strokes load the source, then the path, and set
// their fill rule or line style anew on each call, so nothing relies on what an earlier call left
// behind. Clearing, text and images change more of the context and therefore run between save and
// restore. Non-finite input is refused before it reaches cairo, because a context in an error
// state ignores all later drawing.
double Channel(int v) {
  return std::clamp(v, 0, 255) / 255.0;
}

void SetSource(cairo_t* cr, const IPattern& p) {
  if (p.type == EPatternType::Solid) {
    cairo_set_source_rgba(cr, Channel(p.color.R), Channel(p.color.G), Channel(p.color.B),
                          Channel(p.color.A));
    return;
  }
  cairo_pattern_t* pattern =
      p.type == EPatternType::Linear
          ? cairo_pattern_create_linear(p.x1, p.y1, p.x2, p.y2)
          : cairo_pattern_create_radial(p.cx, p.cy, 0.0, p.cx, p.cy, std::max(0.f, p.radius));
  // The radial gradient's inner circle has radius 0 at the same centre, so offset 0 is the centre
  // and offset 1 the rim.
  for (int i = 0; i < p.stopCount; ++i) {
    const IColorStop& s = p.stops[size_t(i)];
    cairo_pattern_add_color_stop_rgba(pattern, s.offset, Channel(s.color.R), Channel(s.color.G),
                                      Channel(s.color.B), Channel(s.color.A));
  }
  // Gradients carry their end colours on beyond the first and last stop.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, pattern);
  // The context took its own reference in cairo_set_source, so the local one is dropped here.
  cairo_pattern_destroy(pattern);
}

void SetPath(cairo_t* cr, const DevicePath& path) {
  cairo_new_path(cr);
  for (const DevicePath::Command& c : path.commands) {
    switch (c.op) {
      case DevicePath::Op::Move:
        cairo_move_to(cr, c.x[0], c.y[0]);
        break;
      case DevicePath::Op::Line:
        cairo_line_to(cr, c.x[0], c.y[0]);
        break;
      case DevicePath::Op::Curve:
        cairo_curve_to(cr, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
        break;
      case DevicePath::Op::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

cairo_matrix_t ToCairo(const IMatrix& m) {
  cairo_matrix_t c;
  // cairo takes yx before xy; exchanging the two would turn rotations the other way.
  cairo_matrix_init(&c, m.xx, m.yx, m.xy, m.yy, m.tx, m.ty);
  return c;
}

bool FinitePath(const DevicePath& path) {
  for (const DevicePath::Command& c : path.commands) {
    // Checks all three coordinate pairs whatever the op, so the pairs a Move, Line or Close does
    // not use must be finite too, or the whole path is refused.
    for (int i = 0; i < 3; ++i) {
      if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i])) return false;
    }
  }
  return true;
}

// A pattern made from non-finite geometry would put the context into an error state, which
// silently ends all further drawing on the surface.
bool FinitePattern(const IPattern& p) {
  return std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2) &&
         std::isfinite(p.cx) && std::isfinite(p.cy) && std::isfinite(p.radius);
}

bool Finite(const IMatrix& m) {
  return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

}  // namespace

IRECT DevicePath::ControlBounds() const {
  if (commands.empty()) return {};
  PointBounds bounds;
  for (const Command& c : commands) {
    // A curve counts its two control points as well as its end. The curve lies within the hull of
    // its points, so the box may be larger than the drawn line but does not cut it. Close adds no
    // point.
    const int n = c.op == Op::Curve ? 3 : (c.op == Op::Close ? 0 : 1);
    for (int i = 0; i < n; ++i) bounds.Add(c.x[i], c.y[i]);
  }
  return bounds.Rect();
}

CairoBackend::~CairoBackend() {
  for (cairo_t* cr : contexts_) cairo_destroy(cr);
}

void CairoBackend::PushTarget(cairo_surface_t* surface, int originX, int originY) {
  cairo_t* cr = cairo_create(surface);
  // Shifts drawing so that the origin lands on the surface's first pixel: with an origin of (40,
  // 10), the device point (45, 12) is drawn at (5, 2).
  cairo_translate(cr, -originX, -originY);
  contexts_.push_back(cr);
}

void CairoBackend::PopTarget() {
  if (contexts_.empty()) return;
  cairo_destroy(contexts_.back());
  contexts_.pop_back();
}

void CairoBackend::SetClip(const IRECT* deviceClip) {
  cairo_t* cr = Context();
  if (cr == nullptr) return;
  // cairo_clip can only shrink the present clip, so it is reset first. A null or non-finite
  // rectangle therefore leaves the target unclipped.
  cairo_reset_clip(cr);
  if (deviceClip != nullptr && std::isfinite(deviceClip->L) && std::isfinite(deviceClip->T) &&
      std::isfinite(deviceClip->R) && std::isfinite(deviceClip->B)) {
    cairo_rectangle(cr, deviceClip->L, deviceClip->T, deviceClip->W(), deviceClip->H());
    cairo_clip(cr);
  }
}

void CairoBackend::Clear(const IRECT& deviceRect) {
  cairo_t* cr = Context();
  if (cr == nullptr || !std::isfinite(deviceRect.L) || !std::isfinite(deviceRect.T) ||
      !std::isfinite(deviceRect.R) || !std::isfinite(deviceRect.B)) {
    return;
  }
  cairo_save(cr);
  // Makes the pixels transparent, still within the current clip. Without the restore below, later
  // drawing would erase as well.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, deviceRect.L, deviceRect.T, deviceRect.W(), deviceRect.H());
  cairo_fill(cr);
  cairo_restore(cr);
}

void CairoBackend::FillPath(const char*, const DevicePath& path, const IPattern& pattern,
                            EFillRule rule) {
  cairo_t* cr = Context();
  if (cr == nullptr || path.Empty() || !FinitePath(path) || !FinitePattern(pattern)) return;
  SetSource(cr, pattern);
  SetPath(cr, path);
  cairo_set_fill_rule(
      cr, rule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void CairoBackend::StrokePath(const char*, const DevicePath& path, const IPattern& pattern,
                              float thicknessPx, const IStrokeOptions& options) {
  cairo_t* cr = Context();
  // The negated comparison also refuses a NaN thickness, which "thicknessPx <= 0" would let
  // through.
  if (cr == nullptr || path.Empty() || !(thicknessPx > 0) || !std::isfinite(thicknessPx) ||
      !FinitePath(path) || !FinitePattern(pattern)) {
    return;
  }
  SetSource(cr, pattern);
  SetPath(cr, path);
  cairo_set_line_width(cr, thicknessPx);
  switch (options.cap) {
    case ELineCap::Butt:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      break;
    case ELineCap::Round:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      break;
    case ELineCap::Square:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
      break;
  }
  switch (options.join) {
    case ELineJoin::Miter:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      break;
    case ELineJoin::Round:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      break;
    case ELineJoin::Bevel:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
      break;
  }
  // cairo's miter limit is a ratio that makes no sense below 1; a non-finite value falls back to
  // 10, cairo's own default.
  cairo_set_miter_limit(
      cr, std::isfinite(options.miterLimit) ? std::max(1.f, options.miterLimit) : 10.0);
  cairo_stroke(cr);
}

void CairoBackend::ShowGlyphs(const char*, const GlyphRun& run, const IColor& color) {
  cairo_t* cr = Context();
  if (cr == nullptr || run.face == nullptr || run.glyphs.empty() || !Finite(run.fontMatrix)) return;
  // Tests the determinant: an unrotated em of 12 pixels gives 12 * 12 - 0 = 144 and passes, while
  // an em of 0 gives 0 and draws nothing.
  if (std::fabs(run.fontMatrix.xx * run.fontMatrix.yy - run.fontMatrix.xy * run.fontMatrix.yx) <
      1e-12) {
    return;  // a singular font matrix would put the context into an error state
  }
  for (const cairo_glyph_t& g : run.glyphs) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  }
  // Glyphs are filled as outlines: cairo's glyph compositing snaps each glyph to a whole pixel,
  // which spaces small text unevenly. The path being built around the text is kept.
  cairo_path_t* pending = cairo_copy_path(cr);
  // Save and restore cover the font, its options and the source, but not the path, which is why
  // the path is copied above and appended again below.
  cairo_save(cr);
  cairo_set_font_face(cr, run.face);
  const cairo_matrix_t fm = ToCairo(run.fontMatrix);
  cairo_set_font_matrix(cr, &fm);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgba(cr, Channel(color.R), Channel(color.G), Channel(color.B), Channel(color.A));
  cairo_new_path(cr);
  cairo_glyph_path(cr, run.glyphs.data(), int(run.glyphs.size()));
  cairo_fill(cr);
  cairo_restore(cr);
  if (pending != nullptr) {
    // cairo_copy_path reports failure in the status of the path it returns, so only a good copy is
    // put back; the copy is freed either way.
    if (pending->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr, pending);
    cairo_path_destroy(pending);
  }
}

void CairoBackend::DrawImage(const char*, cairo_surface_t* image, const IMatrix& imageToDevice,
                             float alpha) {
  cairo_t* cr = Context();
  if (cr == nullptr || image == nullptr || !Finite(imageToDevice)) return;
  cairo_matrix_t m = ToCairo(imageToDevice);
  // A cairo pattern matrix maps user space to the image, the reverse of imageToDevice, so it is
  // inverted. A matrix that flattens the image has no inverse, and nothing is drawn.
  if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return;
  cairo_save(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  // User space is target device pixels (the context shifts them onto a layer itself).
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  // Paints the whole clip area, but a surface pattern is transparent outside its image by default,
  // so only the pixels under the image change.
  cairo_paint_with_alpha(cr, std::clamp(alpha, 0.f, 1.f));
  cairo_restore(cr);
}

void CairoBackend::Flush() {
  // Goes through the whole stack, so the targets beneath an open layer are flushed too.
  for (cairo_t* cr : contexts_) cairo_surface_flush(cairo_get_target(cr));
}

}  // namespace iplug::igraphics
