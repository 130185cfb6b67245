// The header's kit buttons: `ZrButton` (a label or icon with an action and an optional enabled
// test: Undo, Redo, the lettering toggle, REAR PANEL) and `ZrSlotButton` (the A and B compare
// slots). Both act on press with any button and take a double click as a second press.
// [ui-thread] throughout.
#pragma once

#include <functional>
#include <string>

#include "platform/graphics/icontrol.h"

namespace ostrel {

// The header controls' hover: a flag set on the first hover and cleared on leave, each change
// repainted once. A double click counts as a second press.
class ZrHoverControl : public iplug::igraphics::IControl {
 public:
  explicit ZrHoverControl(const iplug::igraphics::IRECT& bounds);

  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  bool IsHovered() const { return hovered_; }

 private:
  bool hovered_ = false;
};

class ZrButton : public ZrHoverControl {
 public:
  // Polls between two evaluations of the enabled test.
  static constexpr int kEnabledPollInterval = 8;

  // An empty `action` makes a press only redraw; an empty `enabled` test means always enabled.
  ZrButton(const iplug::igraphics::IRECT& bounds, std::string label, std::function<void()> action,
           std::function<bool()> enabled, int icon, float fontSize);

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  // Re-evaluates the enabled test on the 1st, 9th, 17th ... poll and asks for a repaint when its
  // answer changed, so a history change nobody announced still shows within eight frames.
  bool NeedsRedraw() override;

  const std::string& Label() const { return label_; }
  bool IsEnabled() const { return !enabled_ || enabled_(); }

 private:
  std::string label_;
  std::function<void()> action_;
  std::function<bool()> enabled_;
  int icon_;
  float fontSize_;
  bool lastEnabled_ = true;
  int pollCounter_ = 0;
};

// Slot A (index 0) or B (index 1). A press asks the plug-in for the slot; the button shows only
// the slot the plug-in answers (any 4-byte message), never its own guess.
class ZrSlotButton : public ZrHoverControl {
 public:
  ZrSlotButton(const iplug::igraphics::IRECT& bounds, int slotIndex, std::string label);

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  // A 4-byte int is the plug-in's current slot, whatever the tag; other sizes are ignored.
  void ReceiveMessage(int msgTag, int dataSize, const void* data) override;
  void Paint(iplug::igraphics::IGraphics& g) override;

  int CurrentSlot() const { return currentSlot_; }
  bool IsSelected() const { return currentSlot_ == slotIndex_; }

 private:
  int slotIndex_;
  int currentSlot_ = 0;
  std::string label_;
};

}  // namespace ostrel
