// The drawing canvas: shapes, paths, text, gradients, images and cached layers over cairo.
//
// Units. Every call takes editor units (the editor's base size, x right, y down). The canvas
// owns the editor scale (editor units -> device pixels) and the target: a cairo ARGB32 image
// surface of ceil(width x scale) x ceil(height x scale) pixels.
//
// Conventions. Angles are degrees, 0 straight up, positive clockwise. Colours are A, R, G, B
// 0..255, not premultiplied; an optional blend is a weight on alpha. Strokes are centred on the
// geometry, with butt caps and miter joins unless told. Rounded-box radii are clamped to 0..half
// the shorter side; corners are named by position (top left, top right, bottom right, bottom
// left).
//
// Transform. One current transform (the path matrix) applies to every call: shapes, paths, text,
// images and layers. It starts as identity at each frame; Translate/Rotate/Apply compose onto it
// at once (the new operation acts first, as in cairo); Push saves it and Pop restores it. Path
// points are transformed when they are added, so a path may be built under one transform and
// stroked under another; stroke widths and gradients take the transform current at the
// stroke or fill.
//
// Layers. BeginOffscreenLayer redirects drawing into a new surface covering a rectangle, its
// edges rounded outward to whole device pixels. While it is open the path transform is identity
// (coordinates stay editor units), the clip is the layer's bounds alone (never the frame's dirty
// clip) and the transform stack is fresh; EndOffscreenLayer restores all three and hands the
// layer to its owner. A layer remembers the scale and its owner's bounds: IsCachedLayerValid is
// false once either has changed. Layers nest.
//
// Text. A text's size is the height from ascender to descender; alignment uses the sum of
// advance widths and the ascent/descent band; metrics are unhinted and laid out in editor units,
// so a measure never changes with the scale. Text is UTF-8 (an invalid byte draws U+FFFD), is
// clipped to its box, and has no shaping or kerning. A glyph missing from the requested
// font comes from the fallback face, else the font's missing-glyph box.
//
// Back end. Every call reaches a CanvasBackend (canvas_backend.h) as device-space geometry; the
// default back end draws with cairo, a recording one logs each call for tests.
//
// Threads: [ui-thread] only; nothing here is shared with audio.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/canvas_types.h"

namespace iplug::igraphics {

class IControl;
class CanvasBackend;
struct DevicePath;
class FontFace;

// An image: a cairo image surface and the scale its pixels were made at (pixels per editor
// unit). Copies share the pixels.
class IBitmap {
 public:
  IBitmap() = default;
  // Takes a reference to `surface` (an image surface); `scale` pixels per editor unit.
  IBitmap(cairo_surface_t* surface, float scale);
  IBitmap(const IBitmap& o);
  IBitmap& operator=(const IBitmap& o);
  ~IBitmap();

  bool IsValid() const { return surface_ != nullptr; }
  cairo_surface_t* Surface() const { return surface_; }
  float Scale() const { return scale_; }
  int PixelWidth() const;
  int PixelHeight() const;
  // Size in editor units.
  float W() const { return scale_ > 0 ? PixelWidth() / scale_ : 0.f; }
  float H() const { return scale_ > 0 ? PixelHeight() / scale_ : 0.f; }

 private:
  cairo_surface_t* surface_ = nullptr;
  float scale_ = 1.f;
};

// An offscreen layer: its pixels, the rectangle it covers and what it was made for.
class ILayer {
 public:
  ~ILayer();
  ILayer(const ILayer&) = delete;
  ILayer& operator=(const ILayer&) = delete;

  // Bounds in editor units, already aligned to device pixels at the layer's scale.
  const IRECT& Bounds() const { return bounds_; }
  float Scale() const { return scale_; }
  const IControl* Owner() const { return owner_; }
  const IRECT& OwnerBounds() const { return ownerBounds_; }
  // The layer's pixels as an image. DrawRotatedImage centres it on the point given, so a
  // texture meant to turn about its own centre is best drawn with DrawRotatedLayer.
  const IBitmap& GetBitmap() const { return bitmap_; }
  // Device pixel position of the layer's top-left corner.
  int DeviceX() const { return deviceX_; }
  int DeviceY() const { return deviceY_; }

 private:
  friend class ICanvas;
  ILayer() = default;

  IBitmap bitmap_;
  IRECT bounds_;
  float scale_ = 1.f;
  const IControl* owner_ = nullptr;
  IRECT ownerBounds_;
  bool cacheable_ = false;
  int deviceX_ = 0, deviceY_ = 0;
};

using ILayerPtr = std::unique_ptr<ILayer>;

class ICanvas {
 public:
  ICanvas();
  // A canvas of width x height editor units drawn at `scale`.
  ICanvas(float width, float height, float scale);
  virtual ~ICanvas();
  ICanvas(const ICanvas&) = delete;
  ICanvas& operator=(const ICanvas&) = delete;

  // --- Target and scale -------------------------------------------------------------------
  // Resizes the target to width x height editor units at `scale` (pixels per unit, > 0). The
  // surface is replaced and cleared; layers made at another scale become invalid.
  void ResizeTarget(float width, float height, float scale);
  float GetDrawScale() const { return scale_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  // The target image surface (owned by the canvas; valid until the next ResizeTarget).
  cairo_surface_t* TargetSurface() const { return target_; }
  int TargetPixelWidth() const;
  int TargetPixelHeight() const;
  // Replaces the back end (the canvas owns it). Null restores the cairo back end.
  void SetBackend(std::unique_ptr<CanvasBackend> backend);
  CanvasBackend& Backend() { return *backend_; }

  // --- Frame --------------------------------------------------------------------------------
  // Starts a frame: identity transform, empty transform stack, empty path, no clip.
  void BeginFrame();
  // Ends a frame: closes any layer left open (its result is dropped) and flushes the surface.
  void EndFrame();
  // Limits drawing to `r` (editor units, rounded out to whole pixels) until ClearFrameClip.
  void SetFrameClip(const IRECT& r);
  void ClearFrameClip();
  // True when a frame clip is set, no layer is open and the clip's whole pixels lie inside `r`:
  // nothing drawn outside `r` can reach the target this frame.
  bool FrameClipWithin(const IRECT& r) const;
  // Clears `r` of the target (or the current layer) to transparent.
  void ClearRect(const IRECT& r);

  // --- Shapes -------------------------------------------------------------------------------
  void FillBox(const IColor& c, const IRECT& r, const IBlend* blend = nullptr);
  void StrokeBox(const IColor& c, const IRECT& r, const IBlend* blend = nullptr,
                 float thickness = 1.f);
  // One radius for every corner.
  void FillRoundedBox(const IColor& c, const IRECT& r, float radius, const IBlend* blend = nullptr);
  void FillRoundedBoxCorners(const IColor& c, const IRECT& r, float topLeft, float topRight,
                             float bottomRight, float bottomLeft, const IBlend* blend = nullptr);
  void StrokeRoundedBox(const IColor& c, const IRECT& r, float radius,
                        const IBlend* blend = nullptr, float thickness = 1.f);
  void StrokeLine(const IColor& c, float x1, float y1, float x2, float y2,
                  const IBlend* blend = nullptr, float thickness = 1.f);
  void StrokeCircleOutline(const IColor& c, float cx, float cy, float r,
                           const IBlend* blend = nullptr, float thickness = 1.f);
  void FillDisc(const IColor& c, float cx, float cy, float r, const IBlend* blend = nullptr);
  // An ellipse of radii rx, ry about (cx, cy), turned by `angle` degrees clockwise.
  void FillOval(const IColor& c, float cx, float cy, float rx, float ry, float angle = 0.f,
                const IBlend* blend = nullptr);
  void FillTriangleShape(const IColor& c, float x1, float y1, float x2, float y2, float x3,
                         float y3, const IBlend* blend = nullptr);
  // `bitmap` at its own size in editor units, centred on (cx, cy), turned by `angle` degrees
  // clockwise about that centre.
  void DrawRotatedImage(const IBitmap& bitmap, float cx, float cy, float angle,
                        const IBlend* blend = nullptr);

  // --- Text ---------------------------------------------------------------------------------
  // Draws `text` aligned in `box` by `style`, kept inside the whole device pixels the box
  // touches: what runs past its left or right edge is cut off (up and down, the text's own
  // ascent-descent band counts as inside). An empty text, a box of no width or a font id that
  // was never registered draws nothing.
  void DrawTextInBox(const TextStyle& style, std::string_view text, const IRECT& box,
                     const IBlend* blend = nullptr);
  // `text` when it is at most `width` units wide in `style`; otherwise cut at a character and
  // ended with "…" (U+2026) so that the whole fits, or with `keepEnd` begun with "…" and its end
  // kept (a field being typed into shows where the typing goes).
  std::string ElideText(const TextStyle& style, std::string_view text, float width,
                        bool keepEnd = false);
  // The advance width of `text` in editor units (0 for an empty text or an unknown font).
  float MeasureTextBox(const TextStyle& style, std::string_view text);
  // As above; `bounds` goes in as the box and comes out as the text's rectangle in it: the
  // advance width across, the ascent-descent band down, placed by the style's alignments.
  float MeasureTextBox(const TextStyle& style, std::string_view text, IRECT& bounds);
  // Registers `fileName` (found in the font folder) under `fontId`; true when the font loads.
  // Registering an id again re-binds it. A font fails when the file is missing or unreadable.
  bool RegisterFont(std::string_view fontId, std::string_view fileName);
  bool HasFont(std::string_view fontId) const;

  // --- Paths --------------------------------------------------------------------------------
  void PathReset();
  // Starts a new sub-path at (x, y).
  void PathBeginAt(float x, float y);
  // A straight segment to (x, y) (starts a sub-path there when none is open).
  void PathSegmentTo(float x, float y);
  // An arc about (cx, cy) of radius r from angle a1 to a2 (degrees clockwise from up; a2 < a1
  // runs counter-clockwise), joined to the current point by a straight segment.
  void PathAddArc(float cx, float cy, float r, float a1, float a2);
  // A closed rounded rectangle as its own sub-path (one radius or one per corner).
  void PathAddRoundedBox(const IRECT& r, float radius);
  void PathAddRoundedBox(const IRECT& r, float topLeft, float topRight, float bottomRight,
                         float bottomLeft);
  void PathCloseFigure();
  // Strokes the path `thickness` units wide (scaled by the current transform).
  void PathStrokeOutline(const IPattern& pattern, float thickness,
                         const IStrokeOptions& options = {}, const IBlend* blend = nullptr);
  void PathFillInterior(const IPattern& pattern, const IFillOptions& options = {},
                        const IBlend* blend = nullptr);

  // --- Path matrix --------------------------------------------------------------------------
  void PushPathMatrix();
  // Restores the last pushed transform (nothing when none was pushed).
  void PopPathMatrix();
  void TranslatePathMatrix(float dx, float dy);
  // Turns by `degrees` clockwise about the current origin.
  void RotatePathMatrix(float degrees);
  // Composes `m` onto the current transform (m acts first).
  void ApplyPathMatrix(const IMatrix& m);
  // Replaces the current transform (identity resets it).
  void SetPathMatrix(const IMatrix& m);
  const IMatrix& PathMatrix() const { return matrix_; }

  // --- Layers -------------------------------------------------------------------------------
  // Starts drawing into a new layer over `r` for `owner` (may be null). `cacheable` is kept as a
  // hint only. An empty rectangle gives a one-pixel layer.
  void BeginOffscreenLayer(const IControl* owner, const IRECT& r, bool cacheable);
  // Ends the innermost layer and returns it (null when none is open).
  ILayerPtr EndOffscreenLayer();
  // True when `layer` exists, was made at the current scale and its owner's bounds are unchanged.
  bool IsCachedLayerValid(const ILayerPtr& layer) const;
  // Draws the layer's pixels at its bounds under the current transform and clip.
  void DrawCachedLayer(const ILayerPtr& layer, const IBlend* blend = nullptr);
  // Draws the layer's pixels at their bounds, turned by `angle` degrees clockwise about
  // (cx, cy): a texture drawn about (cx, cy) turns in place, whatever the pixel alignment.
  void DrawRotatedLayer(const ILayerPtr& layer, float cx, float cy, float angle,
                        const IBlend* blend = nullptr);

 protected:
  // The owner's current bounds, for the layer validity test. The graphics context overrides it
  // to read the control; the default treats the bounds as unchanged.
  virtual IRECT BoundsOfLayerOwner(const IControl* owner, const IRECT& recorded) const;

 private:
  struct LayerFrame;
  struct FontBinding;

  IMatrix DeviceMatrix() const;
  void FillShape(const DevicePath& path, const IPattern& pattern, EFillRule rule,
                 const IBlend* blend, const char* call);
  void StrokeShape(const DevicePath& path, const IPattern& pattern, float thickness,
                   const IStrokeOptions& options, const IBlend* blend, const char* call);
  void AddRoundedBox(DevicePath& path, const IRECT& r, float tl, float tr, float br,
                     float bl) const;
  const FontBinding* FindFont(std::string_view fontId) const;

  float width_ = 0.f, height_ = 0.f, scale_ = 1.f;
  cairo_surface_t* target_ = nullptr;
  std::unique_ptr<CanvasBackend> backend_;
  IMatrix matrix_;
  std::vector<IMatrix> matrixStack_;
  std::unique_ptr<DevicePath> path_;
  std::vector<LayerFrame> layers_;
  IRECT frameClip_;
  bool hasFrameClip_ = false;
  std::vector<FontBinding> fonts_;
};

// The editor's fixed fallback face for glyphs a font lacks.
inline constexpr const char* kFallbackFontFile = "DejaVuSans.ttf";

// The folder the fonts are read from: set by SetFontFolder, else the loaded module's bundle's
// Resources folder (ModuleResourcesPath), else that of the bundle in $OSTREL_BUILD_DIR (the
// build tree, for its test programs), else ".". Ends without a slash.
std::string FontFolder();
// Overrides the font folder for the whole process (empty restores the search). [ui-thread]
void SetFontFolder(std::string folder);

}  // namespace iplug::igraphics
