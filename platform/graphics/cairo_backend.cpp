// The cairo back end: device-space paths, gradients, glyph runs and images onto image surfaces.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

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

// Cairo's blend of an opaque premultiplied pixel over `dst` by coverage `a`, channel pairs at
// a time, rounding as its span renderer does (so cached text lands on the same values).
uint32_t Mul8x2(uint32_t v, uint8_t a) {
  const uint32_t t = (v & 0x00ff00ffu) * a + 0x007f007fu;
  return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

uint32_t Add8x2(uint32_t p, uint32_t q) {
  uint32_t t = p + q;
  t |= 0x01000100u - ((t >> 8) & 0x00ff00ffu);
  return t & 0x00ff00ffu;
}

uint32_t Lerp8x4(uint32_t src, uint8_t a, uint32_t dst) {
  const uint8_t rest = static_cast<uint8_t>(~a);
  return Add8x2(Mul8x2(src, a), Mul8x2(dst, rest)) |
         Add8x2(Mul8x2(src >> 8, a), Mul8x2(dst >> 8, rest)) << 8;
}

bool Finite(const IMatrix& m) {
  return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Strokes up to this wide (device pixels) are fitted to the pixel grid.
constexpr float kThinStrokePx = 2.5f;

// A thin stroke whose straight segments all run along the pixel axes (lines, boxes, rounded
// boxes), moved onto the pixel grid: the positions across each run go to pixel centres (odd
// widths) or edges (even ones), and a width close to whole pixels becomes whole, so that a run
// covers whole pixels instead of smearing over two. Every coordinate of the path follows the
// same piecewise-linear map, so curved corners stay joined to the runs they link. False when
// the path is no such stroke.
bool SnapThinStroke(const DevicePath& path, float thicknessPx, DevicePath& out, float& width) {
  if (thicknessPx > kThinStrokePx) return false;
  std::vector<double> xs, ys;  // positions across the vertical and horizontal runs
  double cx = 0, cy = 0, sx = 0, sy = 0;
  const auto segment = [&](double x, double y) {
    const double dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    if (dx < 1e-6 && dy < 1e-6) return true;
    if (dy < 1e-6) {
      ys.push_back(y);
      return true;
    }
    if (dx < 1e-6) {
      xs.push_back(x);
      return true;
    }
    return false;  // a slanted run: left as drawn
  };
  for (const DevicePath::Command& c : path.commands) {
    switch (c.op) {
      case DevicePath::Op::Move:
        cx = sx = c.x[0], cy = sy = c.y[0];
        break;
      case DevicePath::Op::Line:
        if (!segment(c.x[0], c.y[0])) return false;
        cx = c.x[0], cy = c.y[0];
        break;
      case DevicePath::Op::Curve:
        cx = c.x[2], cy = c.y[2];
        break;
      case DevicePath::Op::Close:
        if (!segment(sx, sy)) return false;
        cx = sx, cy = sy;
        break;
    }
  }
  if (xs.empty() && ys.empty()) return false;
  // The width becomes whole pixels when that thickens it by at most a quarter pixel or thins
  // it by at most a sixth; otherwise it stays, centred as the whole width nearest it would be.
  const float whole = std::max(1.f, std::round(thicknessPx));
  width = whole - thicknessPx <= 0.25f && thicknessPx - whole <= 1.f / 6.f ? whole : thicknessPx;
  const bool odd = static_cast<int>(whole) % 2 == 1;
  const auto snap = [odd](double v) { return odd ? std::floor(v) + 0.5 : std::round(v); };
  struct Map {
    std::vector<std::pair<double, double>> knots;
    double operator()(double v) const {
      if (knots.empty()) return v;
      if (v <= knots.front().first) return v + knots.front().second - knots.front().first;
      if (v >= knots.back().first) return v + knots.back().second - knots.back().first;
      size_t i = 1;
      while (knots[i].first < v) ++i;
      const auto& [a, sa] = knots[i - 1];
      const auto& [b, sb] = knots[i];
      return sa + (v - a) * (sb - sa) / (b - a);
    }
  };
  const auto makeMap = [&](std::vector<double>& values) {
    Map m;
    std::sort(values.begin(), values.end());
    for (double v : values) {
      if (m.knots.empty() || v - m.knots.back().first > 1e-6) m.knots.emplace_back(v, snap(v));
    }
    return m;
  };
  const Map mx = makeMap(xs), my = makeMap(ys);
  out.commands = path.commands;
  for (DevicePath::Command& c : out.commands) {
    for (int i = 0; i < 3; ++i) c.x[i] = mx(c.x[i]), c.y[i] = my(c.y[i]);
  }
  return true;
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
  for (Target& t : targets_) cairo_destroy(t.cr);
}

void CairoBackend::PushTarget(cairo_surface_t* surface, int originX, int originY) {
  Target t;
  t.cr = cairo_create(surface);
  t.originX = originX;
  t.originY = originY;
  cairo_translate(t.cr, -originX, -originY);
  targets_.push_back(t);
}

void CairoBackend::PopTarget() {
  if (targets_.empty()) return;
  cairo_destroy(targets_.back().cr);
  targets_.pop_back();
}

void CairoBackend::SetClip(const IRECT* deviceClip) {
  cairo_t* cr = Context();
  if (cr == nullptr) return;
  Target& t = targets_.back();
  cairo_reset_clip(cr);
  t.clipped = false;
  if (deviceClip != nullptr && std::isfinite(deviceClip->L) && std::isfinite(deviceClip->T) &&
      std::isfinite(deviceClip->R) && std::isfinite(deviceClip->B)) {
    cairo_rectangle(cr, deviceClip->L, deviceClip->T, deviceClip->W(), deviceClip->H());
    cairo_clip(cr);
    t.clipped = true;
    t.clip = IRECT(deviceClip->L - float(t.originX), deviceClip->T - float(t.originY),
                   deviceClip->R - float(t.originX), deviceClip->B - float(t.originY));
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
  if (cr == nullptr || path.Empty() || !(thicknessPx > 0) || !std::isfinite(thicknessPx) ||
      !FinitePath(path) || !FinitePattern(pattern)) {
    return;
  }
  DevicePath snapped;
  float width = thicknessPx;
  const bool fitted = SnapThinStroke(path, thicknessPx, snapped, width);
  SetSource(cr, pattern);
  SetPath(cr, fitted ? snapped : path);
  cairo_set_line_width(cr, width);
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
  cairo_set_miter_limit(
      cr, std::isfinite(options.miterLimit) ? std::max(1.f, options.miterLimit) : 10.0);
  cairo_stroke(cr);
}

void CairoBackend::ShowGlyphs(const char*, const GlyphRun& run, const IColor& color) {
  cairo_t* cr = Context();
  if (cr == nullptr || run.face == nullptr || run.glyphs.empty() || !Finite(run.fontMatrix)) return;
  if (std::fabs(run.fontMatrix.xx * run.fontMatrix.yy - run.fontMatrix.xy * run.fontMatrix.yx) <
      1e-12) {
    return;  // a singular font matrix would put the context into an error state
  }
  for (const cairo_glyph_t& g : run.glyphs) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  }
  if (run.clipped && !(run.clip.R > run.clip.L && run.clip.B > run.clip.T)) return;
  // Glyphs are filled as outlines: cairo's glyph compositing snaps each glyph to a whole pixel,
  // which spaces small text unevenly. Small upright text is hinted, its baseline on a whole
  // pixel row so that the fitted heights land on the grid; pen positions across stay exact.
  const cairo_matrix_t fm = ToCairo(run.fontMatrix);
  const bool hinted = HintedGlyphRun(fm);
  placed_ = run.glyphs;
  if (hinted) {
    for (cairo_glyph_t& g : placed_) g.y = std::round(g.y);
  }
  if (DrawCachedGlyphs(run, placed_, fm, hinted, color)) return;
  cairo_path_t* pending = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_new_path(cr);
  if (run.clipped) {
    cairo_rectangle(cr, run.clip.L, run.clip.T, run.clip.W(), run.clip.H());
    cairo_clip(cr);
  }
  SetGlyphRunFont(cr, run.face, fm, hinted);
  cairo_set_source_rgba(cr, Channel(color.R), Channel(color.G), Channel(color.B), Channel(color.A));
  cairo_glyph_path(cr, placed_.data(), int(placed_.size()));
  cairo_fill(cr);
  cairo_restore(cr);
  if (pending != nullptr) {
    if (pending->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr, pending);
    cairo_path_destroy(pending);
  }
}

bool CairoBackend::DrawCachedGlyphs(const GlyphRun& run, const std::vector<cairo_glyph_t>& glyphs,
                                    const cairo_matrix_t& font, bool hinted, const IColor& color) {
  if (!cacheGlyphRuns_) return false;
  const Target& t = targets_.back();
  cairo_surface_t* surface = cairo_get_target(t.cr);
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return false;
  }
  const auto whole = [](float v) { return v == std::floor(v); };
  if (t.clipped && !(whole(t.clip.L) && whole(t.clip.T) && whole(t.clip.R) && whole(t.clip.B)))
    return false;  // an antialiased clip edge is the direct fill's to draw
  if (run.clipped &&
      !(whole(run.clip.L) && whole(run.clip.T) && whole(run.clip.R) && whole(run.clip.B) &&
        std::fabs(run.clip.L) < 1e6f && std::fabs(run.clip.T) < 1e6f &&
        std::fabs(run.clip.R) < 1e6f && std::fabs(run.clip.B) < 1e6f)) {
    return false;
  }
  // Positions in the surface's pixels from a whole-pixel origin: exact shifts by integers.
  const double ox = std::floor(glyphs[0].x - t.originX);
  const double oy = std::floor(glyphs[0].y - t.originY);
  if (!(std::fabs(ox) < 1e6 && std::fabs(oy) < 1e6)) return false;
  relative_.clear();
  for (const cairo_glyph_t& g : glyphs)
    relative_.push_back({g.index, (g.x - t.originX) - ox, (g.y - t.originY) - oy});
  const GlyphMask& mask = glyphRuns_.Find(run.face, font, relative_, hinted);
  const int alpha = std::clamp(color.A, 0, 255);
  if (mask.surface == nullptr || alpha == 0) return true;
  const int x = static_cast<int>(ox) + mask.x, y = static_cast<int>(oy) + mask.y;
  if (alpha < 255) {
    // A translucent fill is cairo's OVER through a row mask of the coverage: the same as this.
    // The clip takes the context's path: the path being built around the text is kept.
    cairo_path_t* pending = run.clipped ? cairo_copy_path(t.cr) : nullptr;
    cairo_save(t.cr);
    if (run.clipped) {
      cairo_new_path(t.cr);
      cairo_rectangle(t.cr, run.clip.L, run.clip.T, run.clip.W(), run.clip.H());
      cairo_clip(t.cr);
    }
    cairo_set_source_rgba(t.cr, Channel(color.R), Channel(color.G), Channel(color.B),
                          Channel(color.A));
    cairo_mask_surface(t.cr, mask.surface, x + t.originX, y + t.originY);
    cairo_restore(t.cr);
    if (pending != nullptr) {
      if (pending->status == CAIRO_STATUS_SUCCESS) cairo_append_path(t.cr, pending);
      cairo_path_destroy(pending);
    }
    return true;
  }
  // An opaque fill is cairo's in-place blend of the colour by each pixel's coverage.
  int l = std::max(x, 0), top = std::max(y, 0);
  int r = std::min(x + cairo_image_surface_get_width(mask.surface),
                   cairo_image_surface_get_width(surface));
  int b = std::min(y + cairo_image_surface_get_height(mask.surface),
                   cairo_image_surface_get_height(surface));
  if (t.clipped) {
    l = std::max(l, static_cast<int>(t.clip.L)), top = std::max(top, static_cast<int>(t.clip.T));
    r = std::min(r, static_cast<int>(t.clip.R)), b = std::min(b, static_cast<int>(t.clip.B));
  }
  if (run.clipped) {
    l = std::max(l, static_cast<int>(run.clip.L) - t.originX);
    top = std::max(top, static_cast<int>(run.clip.T) - t.originY);
    r = std::min(r, static_cast<int>(run.clip.R) - t.originX);
    b = std::min(b, static_cast<int>(run.clip.B) - t.originY);
  }
  if (l >= r || top >= b) return true;
  const uint32_t pixel = 0xff000000u | uint32_t(std::clamp(color.R, 0, 255)) << 16 |
                         uint32_t(std::clamp(color.G, 0, 255)) << 8 |
                         uint32_t(std::clamp(color.B, 0, 255));
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* coverage = cairo_image_surface_get_data(mask.surface);
  const int maskStride = cairo_image_surface_get_stride(mask.surface);
  for (int row = top; row < b; ++row) {
    auto* d = reinterpret_cast<uint32_t*>(data + row * stride);
    const unsigned char* m = coverage + (row - y) * maskStride - x;
    for (int col = l; col < r; ++col) {
      const uint8_t a = m[col];
      if (a == 0xff)
        d[col] = pixel;
      else if (a != 0)
        d[col] = Lerp8x4(pixel, a, d[col]);
    }
  }
  cairo_surface_mark_dirty_rectangle(surface, l, top, r - l, b - top);
  return true;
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
  for (const Target& t : targets_) cairo_surface_flush(cairo_get_target(t.cr));
}

}  // namespace iplug::igraphics
