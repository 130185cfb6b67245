// The passive controls: the panel artwork control and the value readout.
#include "editor/passive_controls.h"

#include <algorithm>
#include <utility>

#include "editor/fonts.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::TextStyle;

namespace {

// The bubble's fixed colours: not themed, like the panel under it.
constexpr IColor kBubbleShadow(90, 0, 0, 0);
constexpr IColor kBubbleBody(255, 236, 235, 229);
constexpr IColor kBubbleFrame(255, 27, 27, 25);
constexpr IColor kBubbleAccent(255, 232, 89, 12);
constexpr IColor kCaptionColour(255, 127, 125, 118);
constexpr IColor kValueColour(255, 27, 27, 25);
constexpr float kBubbleHeight = 32.f;
// Used for the left, right and bottom edges of the editor.
constexpr float kEdgeMargin = 2.f;

// The result may point into `role`, so it is valid only while that string lives and stays
// unchanged.
const char* FontOr(const std::string& role) {
  return role.empty() ? "Roboto-Regular" : role.c_str();
}
// Built afresh on each call, so a changed font role is picked up. Show measures with the same
// style that Paint draws with, which keeps the bubble's width matched to its text.
TextStyle CaptionStyle() {
  return TextStyle(10.f, kCaptionColour, FontOr(LabelFont), EAlign::Center, EVAlign::Middle);
}
TextStyle ValueStyle() {
  return TextStyle(12.f, kValueColour, FontOr(BoldFont), EAlign::Center, EVAlign::Middle);
}

// One readout per graphics context; several editors may be open in one process.
struct ReadoutEntry {
  const IGraphics* graphics;
  TzReadout* readout;
};
// The list is created on first use and has no lock; it depends on all readouts living on the UI
// thread.
std::vector<ReadoutEntry>& Readouts() {
  static std::vector<ReadoutEntry> readouts;
  return readouts;
}

}  // namespace

// ---- TzPanel ----

TzPanel::TzPanel(const IRECT& bounds) : IControl(bounds) {
  SetIgnoresMouse(true);
}

void TzPanel::ScaleChanged() {
  // Dropping the layer only marks the artwork as stale; the next Paint records it again.
  layer_.reset();
}

void TzPanel::BoundsChanged() {
  layer_.reset();
}

void TzPanel::Paint(IGraphics& g) {
  // While the layer is valid no painter runs, and a repaint costs one layer draw.
  if (!g.IsCachedLayerValid(layer_)) {
    g.BeginOffscreenLayer(this, Bounds(), false);
    for (const PanelPainter& painter : painters) painter(g);
    layer_ = g.EndOffscreenLayer();
  }
  g.DrawCachedLayer(layer_);
}

void AddDrawFunc(TzPanel& panel, PanelPainter painter) {
  // Does not reset the cached layer, so a painter added after the first Paint stays unseen until
  // the layer is next rebuilt.
  panel.painters.push_back(std::move(painter));
}

// ---- TzReadout ----

IRECT ReadoutBubbleRect(const IRECT& anchor, float captionWidth, float valueWidth,
                        const IRECT& editor) {
  // Half the bubble's width: the wider text plus 8 units of padding on each side. Widths of 60 and
  // 40 give 38, so an anchor from 100 to 130, with its middle at 115, gets a bubble from 77 to
  // 153.
  const float h = (std::max(captionWidth, valueWidth) + 16.f) / 2.f;
  const float mid = (anchor.L + anchor.R) / 2.f;
  IRECT b(mid - h, anchor.B + 4.f, mid + h, anchor.B + 4.f + kBubbleHeight);
  if (b.B > editor.B - kEdgeMargin)
    b = b.GetTranslated(0.f, -((b.B - (editor.B - kEdgeMargin)) + anchor.H() + 8.f));
  if (b.L < editor.L + kEdgeMargin) b = b.GetTranslated(editor.L + kEdgeMargin - b.L, 0.f);
  // Last, so a bubble wider than the editor ends flush with the right margin.
  if (b.R > editor.R - kEdgeMargin) b = b.GetTranslated(-(b.R - (editor.R - kEdgeMargin)), 0.f);
  return b;
}

TzReadout::TzReadout(const IRECT& bounds) : IControl(bounds) {
  SetIgnoresMouse(true);
  caption_.reserve(128);
  value_.reserve(128);
}

TzReadout::~TzReadout() {
  auto& all = Readouts();
  // Matches on the readout, not the graphics context, so destroying a readout that was already
  // replaced leaves its successor registered. Without this step the list would keep a dangling
  // pointer.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [this](const ReadoutEntry& e) { return e.readout == this; }),
            all.end());
}

void TzReadout::Initialise() {
  auto& all = Readouts();
  registeredWith_ = Graphics();
  // A context has at most one entry: a later readout takes over the existing one, and lookups then
  // no longer find the earlier readout.
  for (ReadoutEntry& e : all) {
    if (e.graphics == registeredWith_) {
      e.readout = this;
      return;
    }
  }
  all.push_back({registeredWith_, this});
}

void TzReadout::MarkBubbleDirty() {
  // The shadow reaches 2 units below; the frame half a unit out.
  if (IGraphics* g = Graphics())
    g->MarkAreaDirty(IRECT(bubble_.L - 1, bubble_.T - 1, bubble_.R + 1, bubble_.B + 3));
}

void TzReadout::Show(const IRECT& anchor, std::string_view caption, std::string_view value) {
  // The visible_ test matters: after Hide the old texts are still stored, and showing the same
  // ones again must still repaint.
  if (visible_ && anchor == anchor_ && caption == caption_ && value == value_) return;
  // Must come before bubble_ changes, because MarkBubbleDirty reads it; otherwise the old bubble
  // would stay on screen. The call at the end covers the new place.
  if (visible_) MarkBubbleDirty();
  anchor_ = anchor;
  caption_.assign(caption);
  value_.assign(value);
  visible_ = true;
  // Measuring needs a graphics context. Without one, bubble_ keeps its earlier rectangle.
  if (IGraphics* g = Graphics()) {
    const float cw = g->MeasureTextBox(CaptionStyle(), caption_);
    const float vw = g->MeasureTextBox(ValueStyle(), value_);
    bubble_ = ReadoutBubbleRect(anchor_, cw, vw, Bounds());
  }
  MarkBubbleDirty();
}

void TzReadout::Hide() {
  if (!visible_) return;
  visible_ = false;
  MarkBubbleDirty();
}

void TzReadout::Paint(IGraphics& g) {
  if (!visible_) return;
  const IRECT& b = bubble_;
  // Painted back to front: the shadow 2 units lower, then the body over it, the frame, and the
  // accent strip over the frame's left edge.
  g.FillBox(kBubbleShadow, b.GetTranslated(0.f, 2.f));
  g.FillBox(kBubbleBody, b);
  g.StrokeBox(kBubbleFrame, b, nullptr, 1.f);
  g.FillBox(kBubbleAccent, IRECT(b.L, b.T, b.L + 3.f, b.B));
  if (!caption_.empty())
    g.DrawTextInBox(CaptionStyle(), caption_, IRECT(b.L, b.T + 1.f, b.R, b.T + 16.f));
  if (!value_.empty())
    g.DrawTextInBox(ValueStyle(), value_, IRECT(b.L, b.B - 19.f, b.R, b.B - 1.f));
}

TzReadout* ActiveReadout(const IGraphics* g) {
  if (g == nullptr) return nullptr;
  for (const ReadoutEntry& e : Readouts())
    if (e.graphics == g) return e.readout;
  return nullptr;
}

void ShowReadout(const IControl& from, const IRECT& anchor, std::string_view caption,
                 std::string_view value) {
  // For a control that is not attached, Graphics() gives null, ActiveReadout returns null and the
  // call does nothing.
  if (TzReadout* r = ActiveReadout(from.Graphics())) r->Show(anchor, caption, value);
}

void HideReadout(const IControl& from) {
  if (TzReadout* r = ActiveReadout(from.Graphics())) r->Hide();
}

}  // namespace ostrel
