// Value types of the drawing canvas: rectangles, colours, blends, patterns, matrices, text styles.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace iplug::igraphics {

// An axis-aligned rectangle in editor units (x right, y down): left, top, right, bottom.
struct IRECT {
  float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  constexpr bool Empty() const { return !(R > L && B > T); }
  constexpr bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  // True when `o` lies wholly inside (an empty `o` is inside nothing).
  constexpr bool Contains(const IRECT& o) const {
    return !o.Empty() && o.L >= L && o.T >= T && o.R <= R && o.B <= B;
  }
  constexpr IRECT GetTranslated(float dx, float dy) const {
    return {L + dx, T + dy, R + dx, B + dy};
  }
  constexpr IRECT GetPadded(float d) const { return {L - d, T - d, R + d, B + d}; }
  // The smallest rectangle holding both; an empty operand does not count.
  IRECT Union(const IRECT& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B)};
  }
  // The overlap; empty (all zero) when they do not meet.
  IRECT Intersect(const IRECT& o) const {
    IRECT r{std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B)};
    return r.Empty() ? IRECT{} : r;
  }
  friend constexpr bool operator==(const IRECT&, const IRECT&) = default;
};

// A colour: alpha, red, green, blue, each 0..255, not premultiplied.
struct IColor {
  int A = 255, R = 0, G = 0, B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
  // The same red, green and blue with another alpha.
  constexpr IColor WithAlpha(int a) const { return {a, R, G, B}; }
  friend constexpr bool operator==(const IColor&, const IColor&) = default;
};

// An optional blend: a weight 0..1 on the alpha of whatever the call draws.
struct IBlend {
  float weight = 1.f;
};

// One colour stop of a gradient; offset 0..1 along the gradient.
struct IColorStop {
  IColor color;
  float offset = 0.f;
};

enum class EPatternType { Solid, Linear, Radial };

// What a fill or stroke paints with: one colour, or a linear or radial gradient of up to 16
// stops. Gradient geometry is in the units of the call that uses the pattern (editor units under
// the current transform); beyond the first and last stop the end colours continue.
struct IPattern {
  static constexpr int kMaxStops = 16;

  EPatternType type = EPatternType::Solid;
  IColor color;                          // Solid
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Linear: from (x1, y1) to (x2, y2)
  float cx = 0, cy = 0, radius = 0;      // Radial: centre and radius
  std::array<IColorStop, kMaxStops> stops{};
  int stopCount = 0;

  IPattern() = default;
  IPattern(const IColor& c) : color(c) {}  // NOLINT: a colour is a pattern

  // Stops beyond the sixteenth are dropped; offsets are clamped to 0..1.
  void AddStop(const IColor& c, float offset) {
    if (stopCount >= kMaxStops) return;
    stops[static_cast<size_t>(stopCount++)] = {
        c, std::isnan(offset) ? 0.f : std::clamp(offset, 0.f, 1.f)};
  }
};

// A linear gradient from (x1, y1) to (x2, y2); at most 16 stops are kept.
IPattern MakeLinearGradient(float x1, float y1, float x2, float y2,
                            std::initializer_list<IColorStop> stops);
// A radial gradient about (cx, cy) reaching its last stop at radius r; at most 16 stops.
IPattern MakeRadialGradient(float cx, float cy, float r, std::initializer_list<IColorStop> stops);

// An affine transform, mapping (x, y) to (xx x + xy y + tx, yx x + yy y + ty).
struct IMatrix {
  double xx = 1, yx = 0, xy = 0, yy = 1, tx = 0, ty = 0;

  static IMatrix Translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static IMatrix Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Rotation by degrees, clockwise on screen (y down).
  static IMatrix Rotation(double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {c, s, -s, c, 0, 0};
  }
  // This transform applied after `first`: (this * first)(p) = this(first(p)).
  IMatrix Compose(const IMatrix& first) const {
    return {xx * first.xx + xy * first.yx,      yx * first.xx + yy * first.yx,
            xx * first.xy + xy * first.yy,      yx * first.xy + yy * first.yy,
            xx * first.tx + xy * first.ty + tx, yx * first.tx + yy * first.ty + ty};
  }
  void Apply(double& x, double& y) const {
    const double nx = xx * x + xy * y + tx;
    y = yx * x + yy * y + ty;
    x = nx;
  }
  // How lengths scale (the square root of the determinant's magnitude).
  double LengthScale() const { return std::sqrt(std::fabs(xx * yy - xy * yx)); }
  friend bool operator==(const IMatrix&, const IMatrix&) = default;
};

enum class ELineCap { Butt, Round, Square };
enum class ELineJoin { Miter, Round, Bevel };
enum class EFillRule { Winding, EvenOdd };

// Stroke options: butt caps and miter joins unless told; the path is cleared after the stroke
// unless `preserve` is set.
struct IStrokeOptions {
  ELineCap cap = ELineCap::Butt;
  ELineJoin join = ELineJoin::Miter;
  float miterLimit = 10.f;
  bool preserve = false;
};

// Fill options: nonzero winding unless told; the path is cleared unless `preserve` is set.
struct IFillOptions {
  EFillRule rule = EFillRule::Winding;
  bool preserve = false;
};

enum class EAlign { Near, Center, Far };
enum class EVAlign { Top, Middle, Bottom };

// How a text is drawn. `size` is the height from the font's ascender to its descender in editor
// units; `angle` turns the text about the centre of its box (degrees, clockwise).
struct TextStyle {
  std::string fontId = "Roboto-Regular";
  float size = 14.f;
  IColor color{255, 0, 0, 0};
  EAlign align = EAlign::Center;
  EVAlign valign = EVAlign::Middle;
  float angle = 0.f;

  TextStyle() = default;
  TextStyle(float sz, const IColor& c, std::string font = "Roboto-Regular",
            EAlign a = EAlign::Center, EVAlign v = EVAlign::Middle, float ang = 0.f)
      : fontId(std::move(font)), size(sz), color(c), align(a), valign(v), angle(ang) {}
};

}  // namespace iplug::igraphics
