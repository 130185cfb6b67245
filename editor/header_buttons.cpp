// The header's kit buttons.
#include "editor/header_buttons.h"

#include <cstdint>
#include <cstring>

#include "core/control_tags.h"
#include "editor/kit_painters.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;

// Gives the header controls a common hover flag and builds two buttons on it that learn their
// state differently. ZrButton asks its enabled test, at intervals from the redraw poll and again
// at each press and paint, while ZrSlotButton waits for a message from the plug-in.
ZrHoverControl::ZrHoverControl(const IRECT& bounds) : IControl(bounds) {
  SetDoubleClickAsPress(true);
}

void ZrHoverControl::HoverAt(float x, float y, const MouseMods& mods) {
  if (!hovered_) {
    hovered_ = true;
    MarkDirty(false);
  }
  IControl::HoverAt(x, y, mods);
}

void ZrHoverControl::Leave() {
  hovered_ = false;
  IControl::Leave();
  MarkDirty(false);
}

ZrButton::ZrButton(const IRECT& bounds, std::string label, std::function<void()> action,
                   std::function<bool()> enabled, int icon, float fontSize)
    : ZrHoverControl(bounds),
      label_(std::move(label)),
      action_(std::move(action)),
      enabled_(std::move(enabled)),
      icon_(icon),
      fontSize_(fontSize) {}

void ZrButton::PressAt(float, float, const MouseMods&) {
  // The test is run afresh, so a press obeys the present state even when the last paint shows an
  // older one.
  if (action_ && IsEnabled()) action_();
  MarkDirty(false);
}

void ZrButton::Paint(IGraphics& g) {
  DrawKitButton(g, Bounds(), label_, icon_, false, IsHovered(), IsEnabled(), fontSize_);
}

bool ZrButton::NeedsRedraw() {
  if (enabled_) {
    // Phase 0 falls on counts 0, 8 and 16; the polls between go straight to the base class.
    const int phase = pollCounter_ % kEnabledPollInterval;
    ++pollCounter_;
    if (phase == 0) {
      const bool now = enabled_();
      // lastEnabled_ starts as true, so a button disabled from the start asks for a repaint at its
      // first poll.
      if (now != lastEnabled_) {
        lastEnabled_ = now;
        return true;
      }
    }
  }
  return IControl::NeedsRedraw();
}

ZrSlotButton::ZrSlotButton(const IRECT& bounds, int slotIndex, std::string label)
    : ZrHoverControl(bounds), slotIndex_(slotIndex), label_(std::move(label)) {}

void ZrSlotButton::PressAt(float, float, const MouseMods&) {
  if (IGraphics* g = Graphics()) {
    const int32_t slot = slotIndex_;
    g->GetDelegate().SendEditorMessage(MsgSelectSlot, -1, sizeof slot, &slot);
  }
}

void ZrSlotButton::ReceiveMessage(int, int dataSize, const void* data) {
  if (dataSize != static_cast<int>(sizeof(int32_t)) || data == nullptr) return;
  int32_t slot = 0;
  // Copied bytewise, as the data pointer need not be aligned for an int32_t.
  std::memcpy(&slot, data, sizeof slot);
  currentSlot_ = slot;
  MarkDirty(false);
}

void ZrSlotButton::Paint(IGraphics& g) {
  DrawKitButton(g, Bounds(), label_, KitIconNone, IsSelected(), IsHovered(), true, 11.f);
}

}  // namespace ostrel
