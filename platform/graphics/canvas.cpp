// The drawing canvas: turns editor-unit calls into device-space operations for the back end.
#include "platform/graphics/canvas.h"

#include <cmath>
#include <utility>

#include "platform/graphics/cairo_setup.h"
#include "platform/graphics/canvas_backend.h"
#include "platform/graphics/font_face.h"
#include "platform/text/utf8.h"

namespace iplug::igraphics {
namespace {

constexpr double kPi = 3.14159265358979323846;

// NaN and both infinities give 0, so a broken blend weight draws nothing instead of passing NaN on
// into the alpha arithmetic.
float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

// The pattern with its geometry mapped to device pixels and its alpha weighted by the blend.
IPattern DevicePattern(const IPattern& p, const IMatrix& m, const IBlend* blend) {
  // The copy carries over what does not depend on the matrix, such as the type and the stop
  // offsets; colours and geometry are overwritten below.
  IPattern d = p;
  const float weight = blend != nullptr ? Clamp01(blend->weight) : 1.f;
  const auto weigh = [weight](IColor c) {
    // Alpha is brought into 0..255 before it is weighted, so an alpha of 300 at weight 0.5 gives
    // 128, not 150.
    c.A = static_cast<int>(std::lround(std::clamp(c.A, 0, 255) * weight));
    return c;
  };
  d.color = weigh(p.color);
  for (int i = 0; i < d.stopCount; ++i) d.stops[size_t(i)].color = weigh(p.stops[size_t(i)].color);
  double x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2, cx = p.cx, cy = p.cy;
  m.Apply(x1, y1);
  m.Apply(x2, y2);
  m.Apply(cx, cy);
  d.x1 = float(x1), d.y1 = float(y1), d.x2 = float(x2), d.y2 = float(y2);
  d.cx = float(cx), d.cy = float(cy);
  // A single length factor stands in for the matrix here, so a radial gradient stays a circle in
  // device space even under a matrix that stretches one axis.
  d.radius = float(p.radius * m.LengthScale());
  return d;
}

// Appends an arc about (cx, cy) from a1 to a2 (clock degrees) as cubics, mapped by m.
void AppendArc(DevicePath& path, const IMatrix& m, double cx, double cy, double r, double a1,
               double a2, bool joinWithLine) {
  // Clock degrees put 0 at the top and run clockwise with y growing downwards. Taking off 90 turns
  // them into the usual angle: 0 becomes -90 and lands on (cx, cy - r), 90 becomes 0 and lands on
  // (cx + r, cy).
  const double t0 = (a1 - 90.0) * kPi / 180.0;
  const double t1 = (a2 - 90.0) * kPi / 180.0;
  const double sweep = t1 - t0;
  // One cubic covers at most a quarter turn. The 1e-9 keeps rounding from turning a full circle
  // into five pieces instead of four, and the minimum of one keeps the division below valid when
  // both angles are equal.
  const int segments = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  const double step = sweep / segments;
  // Handle length, as a share of the radius, that makes a cubic follow the arc; about 0.5523 for a
  // quarter turn. An anticlockwise sweep makes step and therefore k negative, which turns the
  // handles round with it.
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  auto point = [&](double t, double& x, double& y) {
    x = cx + r * std::cos(t);
    y = cy + r * std::sin(t);
  };
  double x, y;
  point(t0, x, y);
  m.Apply(x, y);
  // With joinWithLine the arc carries on the current figure through a straight line to its first
  // point; without it a new figure starts there.
  if (joinWithLine) {
    path.Line(x, y);
  } else {
    path.Move(x, y);
  }
  for (int i = 0; i < segments; ++i) {
    const double s = t0 + step * i, e = s + step;
    double x0, y0, x3, y3;
    point(s, x0, y0);
    point(e, x3, y3);
    // The handles lie along the circle's tangents and are worked out before mapping. An affine map
    // of a cubic is the cubic of its mapped points, so a stretched or turned matrix still gives
    // the right ellipse.
    double x1 = x0 - k * r * std::sin(s), y1 = y0 + k * r * std::cos(s);
    double x2 = x3 + k * r * std::sin(e), y2 = y3 - k * r * std::cos(e);
    m.Apply(x1, y1);
    m.Apply(x2, y2);
    m.Apply(x3, y3);
    path.Curve(x1, y1, x2, y2, x3, y3);
  }
}

// Goes by recorded commands alone, so a path whose last figure has been closed still counts as
// having a point to continue from.
bool HasCurrentPoint(const DevicePath& path) {
  return !path.commands.empty();
}

}  // namespace

// The coordinates stay in editor units. DevicePattern maps them when a shape is drawn, so the
// gradient follows the matrix in force at that moment, not the one at its creation.
IPattern MakeLinearGradient(float x1, float y1, float x2, float y2,
                            std::initializer_list<IColorStop> stops) {
  IPattern p;
  p.type = EPatternType::Linear;
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
  for (const IColorStop& s : stops) p.AddStop(s.color, s.offset);
  return p;
}

IPattern MakeRadialGradient(float cx, float cy, float r, std::initializer_list<IColorStop> stops) {
  IPattern p;
  p.type = EPatternType::Radial;
  p.cx = cx, p.cy = cy, p.radius = r;
  for (const IColorStop& s : stops) p.AddStop(s.color, s.offset);
  return p;
}

// ---- IBitmap --------------------------------------------------------------------------------

IBitmap::IBitmap(cairo_surface_t* surface, float scale)
    : surface_(surface != nullptr ? cairo_surface_reference(surface) : nullptr),
      scale_(scale > 0 ? scale : 1.f) {}
// A copy shares the pixels and adds a reference of its own, so drawing into the surface through
// one bitmap shows in the other.
IBitmap::IBitmap(const IBitmap& o)
    : surface_(o.surface_ != nullptr ? cairo_surface_reference(o.surface_) : nullptr),
      scale_(o.scale_) {}
IBitmap& IBitmap::operator=(const IBitmap& o) {
  if (this != &o) {
    // The new reference is taken before the old surface is released, and each bitmap then holds
    // exactly one reference for its destructor to give back.
    cairo_surface_t* s = o.surface_ != nullptr ? cairo_surface_reference(o.surface_) : nullptr;
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = s;
    scale_ = o.scale_;
  }
  return *this;
}
IBitmap::~IBitmap() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}
int IBitmap::PixelWidth() const {
  return surface_ != nullptr ? cairo_image_surface_get_width(surface_) : 0;
}
int IBitmap::PixelHeight() const {
  return surface_ != nullptr ? cairo_image_surface_get_height(surface_) : 0;
}

ILayer::~ILayer() = default;

// ---- ICanvas --------------------------------------------------------------------------------

struct ICanvas::LayerFrame {
  // Holds what EndOffscreenLayer needs to hand the layer out and to put back the matrix and matrix
  // stack that were current before it began.
  ILayerPtr layer;
  IMatrix savedMatrix;
  std::vector<IMatrix> savedStack;
};

struct ICanvas::FontBinding {
  std::string id;
  std::shared_ptr<FontFace> face;
};

ICanvas::ICanvas() : ICanvas(1.f, 1.f, 1.f) {}

ICanvas::ICanvas(float width, float height, float scale)
    : backend_(std::make_unique<CairoBackend>()), path_(std::make_unique<DevicePath>()) {
  // Has to come before ResizeTarget, which creates the canvas's first cairo surface.
  EnsureCairoReady();
  ResizeTarget(width, height, scale);
}

ICanvas::~ICanvas() {
  while (!layers_.empty()) EndOffscreenLayer();
  // The backend was given target_ through PushTarget, so it goes first and the surface is released
  // only afterwards.
  backend_.reset();
  if (target_ != nullptr) cairo_surface_destroy(target_);
}

void ICanvas::ResizeTarget(float width, float height, float scale) {
  while (!layers_.empty()) EndOffscreenLayer();
  // The finite test is needed as well as the minimum, because std::max(NaN, 1.f) returns NaN.
  // Width, height and scale all end up positive, which the pixel sizes and the divisions by scale_
  // elsewhere rely on.
  width_ = std::isfinite(width) ? std::max(width, 1.f) : 1.f;
  height_ = std::isfinite(height) ? std::max(height, 1.f) : 1.f;
  scale_ = std::isfinite(scale) && scale > 0.f ? scale : 1.f;
  // The constructor's call finds no target yet. Later calls pop the old surface from the backend
  // before releasing it, which leaves one base target below any layers.
  if (target_ != nullptr) {
    backend_->PopTarget();
    cairo_surface_destroy(target_);
  }
  // A part pixel counts as a whole one: 101 units at scale 1.5 are 151.5 and give 152. The 1e-6
  // absorbs small float errors, so 10 units at 1.1f, about 11.0000002, stay at 11 pixels.
  const int w = std::max(1, int(std::ceil(double(width_) * scale_ - 1e-6)));
  const int h = std::max(1, int(std::ceil(double(height_) * scale_ - 1e-6)));
  target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  backend_->PushTarget(target_, 0, 0);
  // The new surface starts out transparent, and the frame state is reset with it, so a matrix,
  // path or clip from before the resize does not carry over.
  BeginFrame();
}

int ICanvas::TargetPixelWidth() const {
  return cairo_image_surface_get_width(target_);
}
int ICanvas::TargetPixelHeight() const {
  return cairo_image_surface_get_height(target_);
}

void ICanvas::SetBackend(std::unique_ptr<CanvasBackend> backend) {
  while (!layers_.empty()) EndOffscreenLayer();
  // Layers are closed by now, so the base target is the one popped. It is pushed again on the new
  // backend, which means what was already drawn on target_ is kept.
  backend_->PopTarget();
  backend_ = backend ? std::move(backend) : std::make_unique<CairoBackend>();
  backend_->PushTarget(target_, 0, 0);
  // The new backend has not been told of the frame clip, so it is set again from the editor-unit
  // copy.
  if (hasFrameClip_) SetFrameClip(frameClip_);
}

// Resets drawing state only; the pixels of the last frame stay until they are cleared or drawn
// over.
void ICanvas::BeginFrame() {
  matrix_ = IMatrix{};
  matrixStack_.clear();
  path_->Clear();
  ClearFrameClip();
}

void ICanvas::EndFrame() {
  while (!layers_.empty()) EndOffscreenLayer();
  backend_->Flush();
}

void ICanvas::SetFrameClip(const IRECT& r) {
  frameClip_ = r;
  hasFrameClip_ = true;
  // Edges round outwards to whole pixels, so pixels the rectangle only partly covers are included:
  // at scale 1.5, L = 1 and R = 11 become 1 and 17. The path matrix plays no part, and r is taken
  // in plain editor units.
  const IRECT device{std::floor(r.L * scale_), std::floor(r.T * scale_), std::ceil(r.R * scale_),
                     std::ceil(r.B * scale_)};
  backend_->SetClip(&device);
}

bool ICanvas::FrameClipWithin(const IRECT& r) const {
  // Inside a layer the frame clip does not apply.
  if (!hasFrameClip_ || !layers_.empty()) return false;
  // Compares against the clip as SetFrameClip rounded it, not as it was passed in. At scale 1.5 a
  // clip starting at 1 really starts at pixel 1, or 0.667 units, so a rectangle starting at 1 does
  // not contain it.
  const IRECT clip{
      std::floor(frameClip_.L * scale_) / scale_, std::floor(frameClip_.T * scale_) / scale_,
      std::ceil(frameClip_.R * scale_) / scale_, std::ceil(frameClip_.B * scale_) / scale_};
  return r.Contains(clip);
}

void ICanvas::ClearFrameClip() {
  hasFrameClip_ = false;
  backend_->SetClip(nullptr);
}

void ICanvas::ClearRect(const IRECT& r) {
  // Uses the same outward rounding as SetFrameClip, so clearing and clipping to one rectangle
  // cover the same pixels.
  const IRECT device{std::floor(r.L * scale_), std::floor(r.T * scale_), std::ceil(r.R * scale_),
                     std::ceil(r.B * scale_)};
  backend_->Clear(device);
}

IMatrix ICanvas::DeviceMatrix() const {
  // The path matrix acts first and the display scale last: a translation by 10 at scale 2 moves a
  // shape by 20 pixels.
  return IMatrix::Scaling(scale_, scale_).Compose(matrix_);
}

void ICanvas::FillShape(const DevicePath& path, const IPattern& pattern, EFillRule rule,
                        const IBlend* blend, const char* call) {
  // The path is already in device pixels, while the pattern is mapped only now. If the matrix
  // changes after a path is built, its gradient moves but its outline does not.
  backend_->FillPath(call, path, DevicePattern(pattern, DeviceMatrix(), blend), rule);
}

void ICanvas::StrokeShape(const DevicePath& path, const IPattern& pattern, float thickness,
                          const IStrokeOptions& options, const IBlend* blend, const char* call) {
  const IMatrix m = DeviceMatrix();
  // A stroke has one width all the way round, so it is scaled by a single length factor. Negative
  // and non-finite thicknesses become 0.
  const float px =
      float(std::max(0.f, std::isfinite(thickness) ? thickness : 0.f) * m.LengthScale());
  backend_->StrokePath(call, path, DevicePattern(pattern, m, blend), px, options);
}

void ICanvas::AddRoundedBox(DevicePath& path, const IRECT& r, float tl, float tr, float br,
                            float bl) const {
  const IMatrix m = DeviceMatrix();
  // No radius may exceed half the shorter side, or neighbouring corners would overlap: a 100 by 20
  // box asked for radius 50 gets 10. The floor of 0 covers an inverted box, since std::clamp needs
  // its lower bound not to exceed its upper one.
  const float limit = std::max(0.f, 0.5f * std::min(r.W(), r.H()));
  const auto clampRadius = [limit](float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, limit) : 0.f;
  };
  tl = clampRadius(tl), tr = clampRadius(tr), br = clampRadius(br), bl = clampRadius(bl);
  auto move = [&](double x, double y) {
    m.Apply(x, y);
    path.Move(x, y);
  };
  auto line = [&](double x, double y) {
    m.Apply(x, y);
    path.Line(x, y);
  };
  // The outline runs clockwise from just after the top-left corner. Each side ends where the next
  // arc starts, so the arc's joining line has no length and the whole box stays one figure. A
  // corner of radius 0 is just the point where two sides meet.
  move(r.L + tl, r.T);
  line(r.R - tr, r.T);
  if (tr > 0) AppendArc(path, m, r.R - tr, r.T + tr, tr, 0, 90, true);
  line(r.R, r.B - br);
  if (br > 0) AppendArc(path, m, r.R - br, r.B - br, br, 90, 180, true);
  line(r.L + bl, r.B);
  if (bl > 0) AppendArc(path, m, r.L + bl, r.B - bl, bl, 180, 270, true);
  line(r.L, r.T + tl);
  if (tl > 0) AppendArc(path, m, r.L + tl, r.T + tl, tl, 270, 360, true);
  path.Close();
}

// ---- Shapes ---------------------------------------------------------------------------------

void ICanvas::FillBox(const IColor& c, const IRECT& r, const IBlend* blend) {
  // The shape calls build a path of their own, so they can be used between the Path calls without
  // disturbing path_.
  DevicePath p;
  AddRoundedBox(p, r, 0, 0, 0, 0);
  FillShape(p, c, EFillRule::Winding, blend, "FillBox");
}

void ICanvas::StrokeBox(const IColor& c, const IRECT& r, const IBlend* blend, float thickness) {
  DevicePath p;
  AddRoundedBox(p, r, 0, 0, 0, 0);
  StrokeShape(p, c, thickness, {}, blend, "StrokeBox");
}

void ICanvas::FillRoundedBox(const IColor& c, const IRECT& r, float radius, const IBlend* blend) {
  DevicePath p;
  AddRoundedBox(p, r, radius, radius, radius, radius);
  FillShape(p, c, EFillRule::Winding, blend, "FillRoundedBox");
}

void ICanvas::FillRoundedBoxCorners(const IColor& c, const IRECT& r, float topLeft, float topRight,
                                    float bottomRight, float bottomLeft, const IBlend* blend) {
  DevicePath p;
  AddRoundedBox(p, r, topLeft, topRight, bottomRight, bottomLeft);
  FillShape(p, c, EFillRule::Winding, blend, "FillRoundedBoxCorners");
}

void ICanvas::StrokeRoundedBox(const IColor& c, const IRECT& r, float radius, const IBlend* blend,
                               float thickness) {
  DevicePath p;
  AddRoundedBox(p, r, radius, radius, radius, radius);
  StrokeShape(p, c, thickness, {}, blend, "StrokeRoundedBox");
}

void ICanvas::StrokeLine(const IColor& c, float x1, float y1, float x2, float y2,
                         const IBlend* blend, float thickness) {
  const IMatrix m = DeviceMatrix();
  double ax = x1, ay = y1, bx = x2, by = y2;
  m.Apply(ax, ay);
  m.Apply(bx, by);
  DevicePath p;
  p.Move(ax, ay);
  p.Line(bx, by);
  StrokeShape(p, c, thickness, {}, blend, "StrokeLine");
}

void ICanvas::StrokeCircleOutline(const IColor& c, float cx, float cy, float r, const IBlend* blend,
                                  float thickness) {
  DevicePath p;
  // std::max with 0 first also turns a NaN radius into 0, as the comparison fails. Closing the
  // full turn joins its ends instead of leaving two line caps at the top.
  AppendArc(p, DeviceMatrix(), cx, cy, std::max(0.f, r), 0, 360, false);
  p.Close();
  StrokeShape(p, c, thickness, {}, blend, "StrokeCircleOutline");
}

void ICanvas::FillDisc(const IColor& c, float cx, float cy, float r, const IBlend* blend) {
  DevicePath p;
  AppendArc(p, DeviceMatrix(), cx, cy, std::max(0.f, r), 0, 360, false);
  p.Close();
  FillShape(p, c, EFillRule::Winding, blend, "FillDisc");
}

void ICanvas::FillOval(const IColor& c, float cx, float cy, float rx, float ry, float angle,
                       const IBlend* blend) {
  // The unit circle is stretched to the two radii, then turned, then moved to its centre. Turning
  // before stretching would skew the oval instead of rotating it.
  const IMatrix m = DeviceMatrix()
                        .Compose(IMatrix::Translation(cx, cy))
                        .Compose(IMatrix::Rotation(angle))
                        .Compose(IMatrix::Scaling(std::max(0.f, rx), std::max(0.f, ry)));
  DevicePath p;
  AppendArc(p, m, 0, 0, 1, 0, 360, false);
  p.Close();
  FillShape(p, c, EFillRule::Winding, blend, "FillOval");
}

void ICanvas::FillTriangleShape(const IColor& c, float x1, float y1, float x2, float y2, float x3,
                                float y3, const IBlend* blend) {
  const IMatrix m = DeviceMatrix();
  double xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
  DevicePath p;
  for (int i = 0; i < 3; ++i) {
    m.Apply(xs[i], ys[i]);
    if (i == 0) {
      p.Move(xs[i], ys[i]);
    } else {
      p.Line(xs[i], ys[i]);
    }
  }
  p.Close();
  // With one simple figure the winding rule fills the inside whichever way round the corners are
  // given.
  FillShape(p, c, EFillRule::Winding, blend, "FillTriangleShape");
}

void ICanvas::DrawRotatedImage(const IBitmap& bitmap, float cx, float cy, float angle,
                               const IBlend* blend) {
  if (!bitmap.IsValid()) return;
  // Read from the last step back: pixels are scaled to editor units, the image is shifted so that
  // its middle sits on the origin, turned there and moved to (cx, cy). The point passed in is
  // therefore the image's centre, not its corner.
  const IMatrix m = DeviceMatrix()
                        .Compose(IMatrix::Translation(cx, cy))
                        .Compose(IMatrix::Rotation(angle))
                        .Compose(IMatrix::Translation(-0.5 * bitmap.W(), -0.5 * bitmap.H()))
                        .Compose(IMatrix::Scaling(1.0 / bitmap.Scale(), 1.0 / bitmap.Scale()));
  backend_->DrawImage("DrawRotatedImage", bitmap.Surface(), m,
                      blend != nullptr ? Clamp01(blend->weight) : 1.f);
}

// ---- Text -----------------------------------------------------------------------------------

namespace {

// The face is a plain pointer, kept alive by the font binding or by FallbackFace, so a layout is
// meant to be used up within the call that made it.
struct PlacedGlyph {
  const FontFace* face;
  unsigned id;
  double x;     // pen position from the start of the text, editor units
  size_t byte;  // where its character starts in the text
};

// Ascent and descent are both distances from the baseline, so the text's band runs from baseline -
// ascent to baseline + descent.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  double width = 0, ascent = 0, descent = 0;
};

const FontFace* FallbackFace() {
  static std::string loadedFrom;
  static std::shared_ptr<FontFace> face;
  const std::string path = FontFolder() + "/" + kFallbackFontFile;
  // The path is noted before the load, so a failed load is remembered too and the file is not
  // tried again for every text until the font folder changes.
  if (path != loadedFrom) {
    loadedFrom = path;
    face = FontFace::Load(path);
  }
  return face.get();
}

TextLayout LayOutText(const FontFace& primary, float size, std::string_view text) {
  TextLayout layout;
  const double em = primary.EmForSize(size);
  // Font units become editor units through the em: an ascender of 800 in 1000 units at an em of 20
  // gives 16. The descender is negated because fonts count it as negative below the baseline. Only
  // the primary face sets the band, so fallback glyphs do not shift the line.
  layout.ascent = primary.Ascender() * em / primary.UnitsPerEm();
  layout.descent = -primary.Descender() * em / primary.UnitsPerEm();
  const FontFace* fallback = nullptr;
  bool fallbackLooked = false;
  double pen = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    // An invalid byte draws U+FFFD.
    const char32_t cp = iplug::DecodeUtf8(text, pos, iplug::Utf8Errors::Replace);
    const FontFace* face = &primary;
    unsigned id = primary.GlyphIndex(cp);
    if (id == 0) {
      // The fallback is looked up at most once per text, and only when the primary face lacks a
      // character.
      if (!fallbackLooked) fallback = FallbackFace(), fallbackLooked = true;
      // If neither face has the character, id stays 0 with the primary face, whose missing-glyph
      // shape is then drawn and measured.
      if (fallback != nullptr && fallback != &primary) {
        if (const unsigned fid = fallback->GlyphIndex(cp); fid != 0) face = fallback, id = fid;
      }
    }
    layout.glyphs.push_back({face, id, pen, start});
    // Each glyph advances by its own face's units and em, since a fallback face may use different
    // ones. Pairs are not kerned.
    pen += face->AdvanceUnits(id) * face->EmForSize(size) / face->UnitsPerEm();
  }
  layout.width = pen;
  return layout;
}

// Top-left of the text's band in `box` and the baseline, by the style's alignments.
void PlaceText(const TextStyle& style, const TextLayout& layout, const IRECT& box, double& x,
               double& baseline) {
  switch (style.align) {
    case EAlign::Near:
      x = box.L;
      break;
    case EAlign::Center:
      // Text wider than the box sticks out equally on both sides.
      x = box.MW() - 0.5 * layout.width;
      break;
    case EAlign::Far:
      x = box.R - layout.width;
      break;
  }
  switch (style.valign) {
    case EVAlign::Top:
      baseline = box.T + layout.ascent;
      break;
    case EVAlign::Middle:
      // Centres the whole band, not the baseline: in a box from 0 to 30 with ascent 12 and descent
      // 4 the baseline is 15 - 8 + 12 = 19, and the band runs from 7 to 23.
      baseline = box.MH() - 0.5 * (layout.ascent + layout.descent) + layout.ascent;
      break;
    case EVAlign::Bottom:
      baseline = box.B - layout.descent;
      break;
  }
}

}  // namespace

// The result points into fonts_, so it must not be kept across a RegisterFont call, which may move
// the entries.
const ICanvas::FontBinding* ICanvas::FindFont(std::string_view fontId) const {
  for (const FontBinding& f : fonts_) {
    if (f.id == fontId) return &f;
  }
  return nullptr;
}

bool ICanvas::HasFont(std::string_view fontId) const {
  return FindFont(fontId) != nullptr;
}

bool ICanvas::RegisterFont(std::string_view fontId, std::string_view fileName) {
  if (fontId.empty() || fileName.empty()) return false;
  // The file is loaded before fonts_ is touched, so a failed load leaves an earlier font under the
  // same id in place.
  std::shared_ptr<FontFace> face = FontFace::Load(FontFolder() + "/" + std::string(fileName));
  if (!face) return false;
  for (FontBinding& f : fonts_) {
    if (f.id == fontId) {
      f.face = std::move(face);
      return true;
    }
  }
  fonts_.push_back({std::string(fontId), std::move(face)});
  return true;
}

float ICanvas::MeasureTextBox(const TextStyle& style, std::string_view text) {
  IRECT bounds;
  return MeasureTextBox(style, text, bounds);
}

// On entry bounds is the box to align in; on return it is the band the text takes up there. The
// style's angle is not applied, so turned text is measured as if it were level.
float ICanvas::MeasureTextBox(const TextStyle& style, std::string_view text, IRECT& bounds) {
  const FontBinding* font = FindFont(style.fontId);
  if (font == nullptr || text.empty() || !std::isfinite(style.size)) {
    // With nothing to measure the box shrinks to its own top-left corner, which keeps the position
    // but gives no size.
    bounds = {bounds.L, bounds.T, bounds.L, bounds.T};
    return 0.f;
  }
  const TextLayout layout = LayOutText(*font->face, style.size, text);
  double x = 0, baseline = 0;
  PlaceText(style, layout, bounds, x, baseline);
  bounds = IRECT(float(x), float(baseline - layout.ascent), float(x + layout.width),
                 float(baseline + layout.descent));
  return float(layout.width);
}

void ICanvas::DrawTextInBox(const TextStyle& style, std::string_view text, const IRECT& box,
                            const IBlend* blend) {
  const FontBinding* font = FindFont(style.fontId);
  if (font == nullptr || text.empty() || !std::isfinite(style.size) || style.size <= 0) return;
  const TextLayout layout = LayOutText(*font->face, style.size, text);
  double x = 0, baseline = 0;
  PlaceText(style, layout, box, x, baseline);
  IMatrix m = DeviceMatrix();
  if (style.angle != 0.f && std::isfinite(style.angle)) {
    // Turns the text about the middle of the box, not about its own start.
    m = m.Compose(IMatrix::Translation(box.MW(), box.MH()))
            .Compose(IMatrix::Rotation(style.angle))
            .Compose(IMatrix::Translation(-box.MW(), -box.MH()));
  }
  IColor color = style.color;
  color.A = std::clamp(color.A, 0, 255);
  if (blend != nullptr) color.A = int(std::lround(color.A * Clamp01(blend->weight)));
  // One glyph run per stretch of one face, each kept to the whole pixels the box touches
  // across; up and down the box grows to the text's own band, so that a box drawn lower than
  // its text (a label over a point) keeps it whole. A turned text turns inside its box: the
  // box itself is the clip.
  GlyphRun run;
  if (std::isfinite(box.L) && std::isfinite(box.T) && std::isfinite(box.R) &&
      std::isfinite(box.B)) {
    const bool turned = style.angle != 0.f && std::isfinite(style.angle);
    const double top = turned ? box.T : std::min<double>(box.T, baseline - layout.ascent);
    const double bottom = turned ? box.B : std::max<double>(box.B, baseline + layout.descent);
    // The clip leaves out the text's own angle but keeps the path matrix. That matrix may itself
    // rotate, so all four corners are mapped and the upright rectangle around them is taken.
    const IMatrix boxToDevice = DeviceMatrix();
    PointBounds corners;
    const double xs[4] = {box.L, box.R, box.R, box.L}, ys[4] = {top, top, bottom, bottom};
    for (int k = 0; k < 4; ++k) {
      double cx = xs[k], cy = ys[k];
      boxToDevice.Apply(cx, cy);
      corners.Add(cx, cy);
    }
    run.clipped = true;
    run.clip = IRECT(float(std::floor(corners.l)), float(std::floor(corners.t)),
                     float(std::ceil(corners.r)), float(std::ceil(corners.b)));
    // An empty clip means there is nothing to draw. Written as a negation, the test also stops
    // when an edge has become NaN.
    if (!(run.clip.R > run.clip.L && run.clip.B > run.clip.T)) return;
  }
  // Only the inner loop advances i. It always takes at least one glyph, because the first one has
  // the face just read from it.
  for (size_t i = 0; i < layout.glyphs.size();) {
    const FontFace* face = layout.glyphs[i].face;
    const double em = face->EmForSize(style.size);
    run.face = face->CairoFace();
    // Holds only the turn, stretch and size. The offsets are 0 because each glyph position below
    // is already mapped to device pixels, and an offset here would move the glyphs twice.
    run.fontMatrix = IMatrix{m.xx * em, m.yx * em, m.xy * em, m.yy * em, 0, 0};
    run.glyphs.clear();
    for (; i < layout.glyphs.size() && layout.glyphs[i].face == face; ++i) {
      double gx = x + layout.glyphs[i].x, gy = baseline;
      m.Apply(gx, gy);
      run.glyphs.push_back({layout.glyphs[i].id, gx, gy});
    }
    backend_->ShowGlyphs("DrawTextInBox", run, color);
  }
}

std::string ICanvas::ElideText(const TextStyle& style, std::string_view text, float width,
                               bool keepEnd) {
  const FontBinding* font = FindFont(style.fontId);
  if (font == nullptr || text.empty() || !std::isfinite(style.size) || style.size <= 0)
    return std::string(text);
  const TextLayout layout = LayOutText(*font->face, style.size, text);
  if (layout.width <= width) return std::string(text);
  static constexpr std::string_view kEllipsis = "\u2026";
  // May be negative when even the ellipsis is too wide. No character fits then, and the result is
  // the ellipsis alone, which can still be wider than width.
  const double room = width - LayOutText(*font->face, style.size, kEllipsis).width;
  const size_t n = layout.glyphs.size();
  // Index n stands for the end of the text in both helpers, so the loops can ask where the last
  // character ends. Cutting at byteAt falls on a character's first byte and so does not split a
  // UTF-8 sequence.
  const auto penAt = [&](size_t i) { return i < n ? layout.glyphs[i].x : layout.width; };
  const auto byteAt = [&](size_t i) { return i < n ? layout.glyphs[i].byte : text.size(); };
  // Takes spaces off both ends, so that no gap is left between the kept text and the ellipsis.
  const auto trimmed = [](std::string_view part) {
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    return part;
  };
  std::string out;
  if (!keepEnd) {
    // The pen of character keep + 1 is where the previous one ends. With characters 10 wide and
    // room 35, three are kept: the third ends at 30, the fourth at 40.
    size_t keep = 0;  // characters kept from the front
    while (keep < n && penAt(keep + 1) <= room) ++keep;
    out = trimmed(text.substr(0, byteAt(keep)));
    out += kEllipsis;
  } else {
    // The same count from the back: of eight characters 10 wide with room 35, from stops at 5,
    // since the last three take 30 and four would take 40.
    size_t from = n;  // the first character kept at the back
    while (from > 0 && layout.width - penAt(from - 1) <= room) --from;
    out = kEllipsis;
    out += trimmed(text.substr(byteAt(from)));
  }
  return out;
}

// ---- Paths ----------------------------------------------------------------------------------

void ICanvas::PathReset() {
  path_->Clear();
}

void ICanvas::PathBeginAt(float x, float y) {
  double dx = x, dy = y;
  // Points are mapped as they are added, so later matrix changes affect only the points that
  // follow.
  DeviceMatrix().Apply(dx, dy);
  path_->Move(dx, dy);
}

void ICanvas::PathSegmentTo(float x, float y) {
  double dx = x, dy = y;
  DeviceMatrix().Apply(dx, dy);
  // On an empty path the segment has nothing to start from, so its end becomes the start of a new
  // figure.
  if (HasCurrentPoint(*path_)) {
    path_->Line(dx, dy);
  } else {
    path_->Move(dx, dy);
  }
}

void ICanvas::PathAddArc(float cx, float cy, float r, float a1, float a2) {
  // AppendArc turns the sweep into an integer piece count, which has no meaning for a NaN or
  // infinite angle.
  if (!std::isfinite(a1) || !std::isfinite(a2)) return;
  AppendArc(*path_, DeviceMatrix(), cx, cy, std::max(0.f, r), a1, a2, HasCurrentPoint(*path_));
}

void ICanvas::PathAddRoundedBox(const IRECT& r, float radius) {
  AddRoundedBox(*path_, r, radius, radius, radius, radius);
}

void ICanvas::PathAddRoundedBox(const IRECT& r, float topLeft, float topRight, float bottomRight,
                                float bottomLeft) {
  AddRoundedBox(*path_, r, topLeft, topRight, bottomRight, bottomLeft);
}

void ICanvas::PathCloseFigure() {
  if (HasCurrentPoint(*path_)) path_->Close();
}

void ICanvas::PathStrokeOutline(const IPattern& pattern, float thickness,
                                const IStrokeOptions& options, const IBlend* blend) {
  StrokeShape(*path_, pattern, thickness, options, blend, "PathStrokeOutline");
  // Drawing uses the path up unless preserve is set. To fill and then stroke one outline, the
  // first call has to preserve it.
  if (!options.preserve) path_->Clear();
}

void ICanvas::PathFillInterior(const IPattern& pattern, const IFillOptions& options,
                               const IBlend* blend) {
  FillShape(*path_, pattern, options.rule, blend, "PathFillInterior");
  if (!options.preserve) path_->Clear();
}

// ---- Path matrix ----------------------------------------------------------------------------

void ICanvas::PushPathMatrix() {
  matrixStack_.push_back(matrix_);
}

void ICanvas::PopPathMatrix() {
  // A pop without a matching push is ignored. BeginOffscreenLayer sets the stack aside, so a pop
  // inside a layer cannot reach entries pushed outside it.
  if (matrixStack_.empty()) return;
  matrix_ = matrixStack_.back();
  matrixStack_.pop_back();
}

void ICanvas::TranslatePathMatrix(float dx, float dy) {
  // The new step is composed on the right, so it acts in the coordinates already set up: after a
  // rotation by 90 degrees, a translation along x moves along the turned x axis.
  matrix_ = matrix_.Compose(IMatrix::Translation(dx, dy));
}

void ICanvas::RotatePathMatrix(float degrees) {
  matrix_ = matrix_.Compose(IMatrix::Rotation(degrees));
}

void ICanvas::ApplyPathMatrix(const IMatrix& m) {
  matrix_ = matrix_.Compose(m);
}

void ICanvas::SetPathMatrix(const IMatrix& m) {
  // Replaces all earlier steps, but not the display scale, which DeviceMatrix adds separately; m
  // is therefore given in editor units.
  matrix_ = m;
}

// ---- Layers ---------------------------------------------------------------------------------

IRECT ICanvas::BoundsOfLayerOwner(const IControl*, const IRECT& recorded) const {
  // Gives back the recorded rectangle without consulting the owner, so with this body the bounds
  // test in IsCachedLayerValid compares a rectangle with itself and the scale decides.
  return recorded;
}

void ICanvas::BeginOffscreenLayer(const IControl* owner, const IRECT& r, bool cacheable) {
  const auto finite = [](float v) { return std::isfinite(v) ? v : 0.f; };
  const double l = std::floor(finite(r.L) * double(scale_) + 1e-6);
  const double t = std::floor(finite(r.T) * double(scale_) + 1e-6);
  // Keep a layer within a sane size even for a wild rectangle.
  constexpr double kMaxPixels = 16384;
  // Edges round outwards as for the frame clip: at scale 2, L = 10.5 and R = 20.2 give pixels 21
  // to 41, 20 wide. An empty or inverted rectangle still gets one pixel, so a surface can be
  // created.
  const double w = std::clamp(std::ceil(finite(r.R) * double(scale_) - 1e-6) - l, 1.0, kMaxPixels);
  const double h = std::clamp(std::ceil(finite(r.B) * double(scale_) - 1e-6) - t, 1.0, kMaxPixels);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));

  ILayerPtr layer(new ILayer());
  layer->bitmap_ = IBitmap(surface, scale_);
  // IBitmap has taken its own reference, so the one from creation is given back and the layer
  // alone keeps the surface alive.
  cairo_surface_destroy(surface);
  // These are the rounded pixel edges in editor units, so they can be slightly larger than r.
  // Drawing the layer needs them, while ownerBounds_ keeps what BoundsOfLayerOwner returned for r.
  layer->bounds_ = {float(l / scale_), float(t / scale_), float((l + w) / scale_),
                    float((t + h) / scale_)};
  layer->scale_ = scale_;
  layer->owner_ = owner;
  layer->ownerBounds_ = BoundsOfLayerOwner(owner, r);
  layer->cacheable_ = cacheable;
  layer->deviceX_ = int(l);
  layer->deviceY_ = int(t);

  // The matrix and its stack are set aside, and the layer starts with an identity matrix. The
  // clear below gives the moved-from stack a known empty state. path_ is not saved, so a path
  // begun earlier carries on inside the layer.
  layers_.push_back({std::move(layer), matrix_, std::move(matrixStack_)});
  matrix_ = IMatrix{};
  matrixStack_.clear();
  // The layer's origin goes along with its surface, so drawing inside the layer uses the same
  // device coordinates as the canvas outside it.
  backend_->PushTarget(layers_.back().layer->bitmap_.Surface(), int(l), int(t));
  backend_->SetClip(nullptr);
}

ILayerPtr ICanvas::EndOffscreenLayer() {
  if (layers_.empty()) return nullptr;
  LayerFrame frame = std::move(layers_.back());
  layers_.pop_back();
  backend_->PopTarget();
  // Completes any drawing cairo still has pending, so the surface's pixels are up to date before
  // the caller gets the layer.
  cairo_surface_flush(frame.layer->bitmap_.Surface());
  matrix_ = frame.savedMatrix;
  matrixStack_ = std::move(frame.savedStack);
  return std::move(frame.layer);
}

bool ICanvas::IsCachedLayerValid(const ILayerPtr& layer) const {
  if (!layer) return false;
  // A layer made at another scale has the wrong pixel density and counts as stale, although
  // DrawCachedLayer could still draw it resized.
  if (layer->scale_ != scale_) return false;
  return BoundsOfLayerOwner(layer->owner_, layer->ownerBounds_) == layer->ownerBounds_;
}

void ICanvas::DrawCachedLayer(const ILayerPtr& layer, const IBlend* blend) {
  if (!layer) return;
  IMatrix m;
  // The direct placement holds only for an untouched path matrix and an equal scale; anything else
  // has to go through the full mapping.
  if (matrix_ == IMatrix{} && layer->scale_ == scale_) {
    // Whole-pixel placement: the cached pixels land exactly where they were drawn.
    m = IMatrix::Translation(layer->deviceX_, layer->deviceY_);
  } else {
    // Layer pixels become editor units by the layer's own scale, move to its bounds and then take
    // the current matrix. A 200-pixel layer made at scale 2 covers 100 units, so at scale 1 it is
    // drawn 100 pixels wide.
    m = DeviceMatrix()
            .Compose(IMatrix::Translation(layer->bounds_.L, layer->bounds_.T))
            .Compose(IMatrix::Scaling(1.0 / layer->scale_, 1.0 / layer->scale_));
  }
  backend_->DrawImage("DrawCachedLayer", layer->bitmap_.Surface(), m,
                      blend != nullptr ? Clamp01(blend->weight) : 1.f);
}

void ICanvas::DrawRotatedLayer(const ILayerPtr& layer, float cx, float cy, float angle,
                               const IBlend* blend) {
  if (!layer) return;
  // The layer is first put at its own bounds and then turned about (cx, cy). Unlike in
  // DrawRotatedImage, that point is only the pivot, so at angle 0 the layer stays where it was
  // recorded, whatever the point.
  const IMatrix m = DeviceMatrix()
                        .Compose(IMatrix::Translation(cx, cy))
                        .Compose(IMatrix::Rotation(angle))
                        .Compose(IMatrix::Translation(-cx, -cy))
                        .Compose(IMatrix::Translation(layer->bounds_.L, layer->bounds_.T))
                        .Compose(IMatrix::Scaling(1.0 / layer->scale_, 1.0 / layer->scale_));
  backend_->DrawImage("DrawRotatedLayer", layer->bitmap_.Surface(), m,
                      blend != nullptr ? Clamp01(blend->weight) : 1.f);
}

}  // namespace iplug::igraphics
