// The canvas back end: the small table of device-space operations every canvas call ends in.
//
// The canvas has already applied the scale and the current transform: paths, gradient points,
// stroke widths, glyph positions and image matrices are in device pixels of the target. A back
// end draws them (CairoBackend) or also logs them (RecordingBackend, recording_backend.h).
// Every operation names the canvas call it came from ("FillBox", "DrawTextInBox", ...).
//
// Threads: [ui-thread] only.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/canvas_types.h"
#include "platform/graphics/glyph_run_cache.h"

namespace iplug::igraphics {

// Device bounds of a set of points, grown one point at a time.
struct PointBounds {
  double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
  void Add(double x, double y) {
    l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
  }
  IRECT Rect() const { return {float(l), float(t), float(r), float(b)}; }
};

// A path in device pixels: move, line and cubic curve commands (arcs become cubics).
struct DevicePath {
  enum class Op { Move, Line, Curve, Close };
  struct Command {
    Op op;
    double x[3];
    double y[3];
  };
  std::vector<Command> commands;

  bool Empty() const { return commands.empty(); }
  void Clear() { commands.clear(); }
  void Move(double x, double y) { commands.push_back({Op::Move, {x, 0, 0}, {y, 0, 0}}); }
  void Line(double x, double y) { commands.push_back({Op::Line, {x, 0, 0}, {y, 0, 0}}); }
  void Curve(double x1, double y1, double x2, double y2, double x3, double y3) {
    commands.push_back({Op::Curve, {x1, x2, x3}, {y1, y2, y3}});
  }
  void Close() { commands.push_back({Op::Close, {0, 0, 0}, {0, 0, 0}}); }
  // Bounds of the end and control points (a cubic lies inside its control hull).
  IRECT ControlBounds() const;
};

// A run of glyphs of one face: glyph ids and pen positions in device pixels.
struct GlyphRun {
  cairo_font_face_t* face = nullptr;  // borrowed; lives as long as the font registry
  IMatrix fontMatrix;                 // em size, scale and rotation (linear part only)
  std::vector<cairo_glyph_t> glyphs;
  // Whole device pixels the run may ink, when `clipped` (the box the text was drawn in).
  bool clipped = false;
  IRECT clip;
};

class CanvasBackend {
 public:
  virtual ~CanvasBackend() = default;

  // The surface drawing goes to: the target, or a layer's surface whose top-left pixel is the
  // target's pixel (originX, originY). The canvas pushes one target per open layer.
  virtual void PushTarget(cairo_surface_t* surface, int originX, int originY) = 0;
  virtual void PopTarget() = 0;
  // Clip of the current target in device pixels (null: none).
  virtual void SetClip(const IRECT* deviceClip) = 0;
  virtual void Clear(const IRECT& deviceRect) = 0;
  // `pattern` geometry is in device pixels; its colours already carry any blend.
  virtual void FillPath(const char* call, const DevicePath& path, const IPattern& pattern,
                        EFillRule rule) = 0;
  virtual void StrokePath(const char* call, const DevicePath& path, const IPattern& pattern,
                          float thicknessPx, const IStrokeOptions& options) = 0;
  virtual void ShowGlyphs(const char* call, const GlyphRun& run, const IColor& color) = 0;
  // `imageToDevice` maps image pixels to device pixels.
  virtual void DrawImage(const char* call, cairo_surface_t* image, const IMatrix& imageToDevice,
                         float alpha) = 0;
  virtual void Flush() = 0;
};

// Draws with cairo onto the pushed targets. Glyph runs go through a mask cache (see
// glyph_run_cache.h) on image targets; the pixels are those of the direct fill. Small upright
// text is hinted onto the pixel rows, and thin strokes along the pixel axes are fitted to the
// pixel grid (the geometry handed in stays as the canvas made it).
class CairoBackend : public CanvasBackend {
 public:
  ~CairoBackend() override;
  void PushTarget(cairo_surface_t* surface, int originX, int originY) override;
  void PopTarget() override;
  void SetClip(const IRECT* deviceClip) override;
  void Clear(const IRECT& deviceRect) override;
  void FillPath(const char* call, const DevicePath& path, const IPattern& pattern,
                EFillRule rule) override;
  void StrokePath(const char* call, const DevicePath& path, const IPattern& pattern,
                  float thicknessPx, const IStrokeOptions& options) override;
  void ShowGlyphs(const char* call, const GlyphRun& run, const IColor& color) override;
  void DrawImage(const char* call, cairo_surface_t* image, const IMatrix& imageToDevice,
                 float alpha) override;
  void Flush() override;

  // Off: every glyph run is filled directly (for tests comparing the two).
  void SetGlyphRunCaching(bool on) { cacheGlyphRuns_ = on; }
  GlyphRunCache& GlyphRuns() { return glyphRuns_; }

 private:
  // A pushed target: its context, the target pixel its top-left pixel is, and the clip in the
  // surface's own pixels.
  struct Target {
    cairo_t* cr = nullptr;
    int originX = 0, originY = 0;
    bool clipped = false;
    IRECT clip;
  };

  cairo_t* Context() const { return targets_.empty() ? nullptr : targets_.back().cr; }
  // Draws the glyphs from their cached mask; false when this target needs the direct fill.
  bool DrawCachedGlyphs(const GlyphRun& run, const std::vector<cairo_glyph_t>& glyphs,
                        const cairo_matrix_t& font, bool hinted, const IColor& color);

  std::vector<Target> targets_;
  GlyphRunCache glyphRuns_;
  std::vector<cairo_glyph_t> relative_;  // scratch
  std::vector<cairo_glyph_t> placed_;    // scratch
  bool cacheGlyphRuns_ = true;
};

}  // namespace iplug::igraphics
