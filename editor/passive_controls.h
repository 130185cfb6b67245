// The two passive controls over the whole editor: the panel artwork (a list of painters drawn
// once into a cached layer) and the value readout (the bubble that names a control and its value
// under it). Neither ever takes the mouse. [ui-thread]
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/igraphics.h"

namespace ostrel {

// One piece of static panel artwork, drawn in editor units.
using PanelPainter = std::function<void(iplug::igraphics::ICanvas& g)>;

// The panel artwork. Its painters run, in list order, only when the cached layer is missing or
// was made at another scale or size: once after attach and once per resize.
class TzPanel : public iplug::igraphics::IControl {
 public:
  explicit TzPanel(const iplug::igraphics::IRECT& bounds);

  void ScaleChanged() override;
  void BoundsChanged() override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  bool Hits(float, float) override { return false; }

  std::vector<PanelPainter> painters;

 private:
  iplug::igraphics::ILayerPtr layer_;
};

// Appends a painter to the panel's list.
void AddDrawFunc(TzPanel& panel, PanelPainter painter);

// The value bubble of one editor: the readout of the graphics context it is attached to.
// Showing or hiding repaints only the old and the new bubble, never the whole editor.
class TzReadout : public iplug::igraphics::IControl {
 public:
  explicit TzReadout(const iplug::igraphics::IRECT& bounds);
  ~TzReadout() override;

  // Becomes the readout of its graphics context.
  void Initialise() override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  bool Hits(float, float) override { return false; }

  // Shows the bubble under `anchor`; nothing is repainted when nothing changes.
  void Show(const iplug::igraphics::IRECT& anchor, std::string_view caption,
            std::string_view value);
  void Hide();
  bool Visible() const { return visible_; }
  // The bubble where the last Show placed it (kept while hidden).
  const iplug::igraphics::IRECT& Bubble() const { return bubble_; }
  const std::string& Caption() const { return caption_; }
  const std::string& ValueText() const { return value_; }

 private:
  void MarkBubbleDirty();

  iplug::igraphics::IRECT anchor_;
  std::string caption_;
  std::string value_;
  bool visible_ = false;
  iplug::igraphics::IRECT bubble_;
  iplug::igraphics::IGraphics* registeredWith_ = nullptr;
};

// The readout of the editor `g`, or null while it has none.
TzReadout* ActiveReadout(const iplug::igraphics::IGraphics* g);

// Shows or hides the bubble of the editor `from` is attached to; nothing when it has none.
void ShowReadout(const iplug::igraphics::IControl& from, const iplug::igraphics::IRECT& anchor,
                 std::string_view caption, std::string_view value);
void HideReadout(const iplug::igraphics::IControl& from);

// Where the bubble for `anchor` goes in an editor of `editor` bounds, given the widths of its
// caption and value texts: centred under the anchor, above it when it would leave the bottom,
// then kept 2 units inside the left and, last, the right edge.
iplug::igraphics::IRECT ReadoutBubbleRect(const iplug::igraphics::IRECT& anchor, float captionWidth,
                                          float valueWidth, const iplug::igraphics::IRECT& editor);

}  // namespace ostrel
