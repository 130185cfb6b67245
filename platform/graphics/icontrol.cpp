// The control base and the knob base.
#include "platform/graphics/icontrol.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/igraphics.h"
#include "platform/plug/iparam.h"

namespace iplug {

// Supplies the default behaviour of controls and the drag handling of knobs. A new value passes
// through StoreControlValue, which clamps it silently, and then MarkDirty, which requests a
// repaint and, when triggered, notifies the graphics context and the action. A knob builds its
// value up in mDragValue, so PressAt has to run before DragBy.
IKeyPress::IKeyPress(int virtualKey, const char* utf8, bool s, bool c, bool a)
    : vk(virtualKey), shift(s), ctrl(c), alt(a) {
  if (utf8 != nullptr) {
    // At most seven bytes are copied, which leaves room for the terminator.
    const size_t n = std::min(std::strlen(utf8), sizeof text - 1);
    std::memcpy(text, utf8, n);
    text[n] = '\0';
  }
}

}  // namespace iplug

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction action)
    : mBounds(bounds), mParamIdx(paramIdx), mAction(std::move(action)) {}

void IControl::PressAt(float, float, const MouseMods&) {}
void IControl::ReleaseAt(float, float, const MouseMods&) {}
void IControl::DragBy(float, float, float, float, const MouseMods&) {}
void IControl::DoubleClickAt(float, float, const MouseMods&) {
  ResetControlToDefault();
}
void IControl::WheelAt(float, float, const MouseMods&, float) {}
bool IControl::AcceptKey(float, float, const IKeyPress&) {
  return false;
}
void IControl::HoverAt(float, float, const MouseMods&) {
  SetMouseOver(true);
}
void IControl::Leave() {
  SetMouseOver(false);
}
void IControl::ReceiveMessage(int, int, const void*) {}
void IControl::MenuChosen(IPopupMenu*, int) {}
void IControl::Paint(IGraphics&) {}
bool IControl::Hits(float x, float y) {
  return mBounds.Contains(x, y);
}
bool IControl::NeedsRedraw() {
  return mDirty;
}

void IControl::StoreControlValue(double value) {
  // NaN would survive std::clamp; keep the old value instead.
  if (!(value == value)) return;
  mValue = std::clamp(value, 0.0, 1.0);
}

// Does nothing before the control is attached or when ParamOf finds no parameter.
void IControl::ResetControlToDefault() {
  if (mGraphics == nullptr) return;
  const IParam* param = mGraphics->ParamOf(mParamIdx);
  if (param == nullptr) return;
  StoreControlValue(param->ParamDefaultNormalised());
  MarkDirty(true);
}

void IControl::MarkDirty(bool trigger) {
  mDirty = true;
  if (!trigger) return;
  // The graphics context gets the value before the action runs. A control without a parameter runs
  // just its action.
  if (mGraphics != nullptr && mParamIdx >= 0) mGraphics->SendControlValue(*this);
  if (mAction) mAction(this);
}

void IControl::SetBounds(const IRECT& bounds) {
  if (bounds == mBounds) return;
  // The old area has to be marked before mBounds is overwritten; the dirty flag then covers the
  // new one.
  if (mGraphics != nullptr) mGraphics->MarkAreaDirty(mBounds);
  mBounds = bounds;
  mDirty = true;
  BoundsChanged();
}

void IControl::SetHidden(bool hidden) {
  if (hidden == mHidden) return;
  mHidden = hidden;
  // The area is repainted either way: what lies under a hidden control shows again.
  mDirty = true;
}

void IControl::SetMouseOver(bool over) {
  if (over == mMouseOver) return;
  mMouseOver = over;
  mDirty = true;
}

void IControl::AttachTo(IGraphics* graphics, int tag) {
  mGraphics = graphics;
  mTag = tag;
}

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction,
                                   double gearing)
    : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing) {}

void IKnobControlBase::PressAt(float, float, const MouseMods&) {
  mMouseDown = true;
  mDragValue = Value();
  if (mHideCursorOnDrag && Graphics() != nullptr) {
    Graphics()->HideCursorForDrag(true);
    // Remembers that this press hid the cursor, so the release restores it even if
    // mHideCursorOnDrag changes in between.
    mCursorHidden = true;
  }
}

void IKnobControlBase::ReleaseAt(float, float, const MouseMods&) {
  if (mCursorHidden && Graphics() != nullptr) Graphics()->HideCursorForDrag(false);
  mCursorHidden = false;
  mMouseDown = false;
  // Repaints without sending, since each drag step has already sent its value.
  MarkDirty(false);
}

void IKnobControlBase::DragBy(float, float, float dx, float dy, const MouseMods& mods) {
  const IRECT r = DragRect();
  const double length = mDirection == EDirection::Vertical ? r.H() : r.W();
  // Written as negated comparisons so that NaN is turned away along with zero and negative
  // divisors.
  if (!(length > 0.0) || !(mGearing > 0.0)) return;
  const double gearing = mods.ctrl ? mGearing * 10.0 : mGearing;
  // Up and right raise the value.
  const double travel = mDirection == EDirection::Vertical ? -dy : dx;
  // With a height of 100 and gearing 4, moving up by 40 adds 40 / 100 / 4 = 0.1, or 0.01 with ctrl
  // held. Clamping the running value means that reversing after overshooting an end takes effect
  // at once.
  mDragValue = std::clamp(mDragValue + travel / length / gearing, 0.0, 1.0);
  StoreControlValue(mDragValue);
  MarkDirty(true);
}

}  // namespace iplug::igraphics
