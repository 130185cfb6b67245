// The knob, selector, switch and power controls.
#include "editor/panel_controls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/palette.h"
#include "editor/passive_controls.h"
#include "platform/plug/iparam.h"

namespace ostrel {

using iplug::IParam;
using iplug::igraphics::EDirection;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IKnobControlBase;
using iplug::igraphics::IRECT;
using iplug::igraphics::MakeLinearGradient;
using iplug::igraphics::MouseMods;

namespace {

// Pointer events become parameter changes here: a handler works out a new normalised value, stores
// it with StoreControlValue and calls MarkDirty(true), and only then shows the value bubble. That
// order counts, because the bubble's text is read from the parameter and not from the control. The
// power button follows the same path without a bubble. Knobs and selectors paint with
// DrawLayeredKnob from layers each control owns and releases on destruction and on a change of
// scale or bounds.
constexpr double kKnobGearing = 4.0;
constexpr double kShiftTravel = 2000.0;  // units of vertical travel for the whole range
constexpr float kDetentTravel = 22.f;    // units of drag per selector detent
constexpr double kWheelStep = 0.01;
constexpr double kFineWheelStep = 0.002;

// Null while the control has no graphics context or its index names no parameter; callers test for
// that.
const IParam* ParamOfControl(const IControl& c) {
  return c.Graphics() != nullptr ? c.Graphics()->ParamOf(c.ParamIdx()) : nullptr;
}

// The parameter's display text of its current value; with `unit`, followed by its unit label
// when it has one and the value has no label of its own.
std::string ValueText(const IParam& p, bool unit) {
  std::string text;
  const double v = p.Value();
  p.FormatParamValue(v, text);
  const char* label = p.CurrentParamLabel();
  // A value with a label of its own gets no unit after it. Labels are looked up by whole number,
  // so the clamped value is rounded first: 2.6 asks for the label of 3.
  if (unit && label != nullptr && *label != '\0' &&
      p.ValueLabel(static_cast<int>(std::lround(p.ClampParamValue(v)))) == nullptr) {
    text += ' ';
    text += label;
  }
  return text;
}

void ShowFor(const IControl& c, const IRECT& anchor, const std::string& caption, bool unit) {
  const IParam* p = ParamOfControl(c);
  if (p == nullptr) return;
  ShowReadout(c, anchor, caption, ValueText(*p, unit));
}

void HideIfVisible(const IControl& c) {
  TzReadout* r = ActiveReadout(c.Graphics());
  if (r != nullptr && r->Visible()) r->Hide();
}

// The hover bookkeeping of the controls that explain themselves: the ring or frame is redrawn
// only when the hover changes, and the bubble goes with the pointer.
void EnterHover(IControl& c, bool& hover) {
  if (hover) return;
  hover = true;
  c.MarkDirty(false);
}
void LeaveHover(IControl& c, bool& hover) {
  hover = false;
  HideIfVisible(c);
  c.MarkDirty(false);
}

}  // namespace

// ---- TzKnob ----

TzKnob::TzKnob(int paramIdx, float cx, float cy, float r, std::string caption)
    : IKnobControlBase(IRECT(cx - r - 3.f, cy - r - 3.f, cx + r + 3.f, cy + 1.12f * r + 3.f),
                       paramIdx, EDirection::Vertical, kKnobGearing),
      cx_(cx),
      cy_(cy),
      r_(r),
      caption_(std::move(caption)) {
  mHideCursorOnDrag = true;
}

TzKnob::~TzKnob() {
  ReleaseKnobLayers(layers_);
}

void TzKnob::Paint(IGraphics& g) {
  // The sweep is 270 degrees about straight up: 0 gives -135, 0.5 gives 0 and 1 gives 135, in step
  // with the seven marks of DrawKnobScale.
  const float angle = static_cast<float>(Value() * 270.0 - 135.0);
  DrawLayeredKnob(layers_, g, this, Bounds(), cx_, cy_, r_, angle, false, hover_);
}

void TzKnob::PressAt(float x, float y, const MouseMods& mods) {
  IKnobControlBase::PressAt(x, y, mods);
  ShowKnobReadout(*this);
}

void TzKnob::DragBy(float, float, float, float dy, const MouseMods& mods) {
  double v = 0.0;
  if (mods.shift) {
    // Up is negative dy, so subtracting raises the value: 40 units up add 0.02. This branch starts
    // from the stored value, not from mDragValue.
    v = std::clamp(Value() - dy / kShiftTravel, 0.0, 1.0);
    // The coarse drag goes on from here when Shift is let go, not from where Shift began.
    mDragValue = v;
  } else {
    const double gearing = mods.ctrl ? mGearing * 10.0 : mGearing;
    const IRECT r = DragRect();
    // T - B is negative, which turns upward travel into an increase. With a drag rectangle 100
    // high, 40 units up give -40 / -100 / 4 = 0.1, or 0.01 with Ctrl.
    mDragValue = std::clamp(mDragValue + dy / (r.T - r.B) / gearing, 0.0, 1.0);
    v = mDragValue;
    // Only the stored value snaps to a step; mDragValue keeps the exact position. Were it snapped
    // too, moves smaller than half a step would be rounded away each time and a slow drag would
    // get nowhere.
    const IParam* p = ParamOfControl(*this);
    if (p != nullptr && p->IsStepped() && p->Step() > 0.0)
      v = p->ParamValueToUnit(p->ParamUnitToValue(mDragValue));
  }
  StoreControlValue(v);
  MarkDirty(true);
  ShowKnobReadout(*this);
}

void TzKnob::ReleaseAt(float x, float y, const MouseMods& mods) {
  IKnobControlBase::ReleaseAt(x, y, mods);
  // If Leave came during the drag, hover_ is already false but each DragBy has shown the bubble
  // again; this takes it away.
  if (!hover_) HideIfVisible(*this);
}

void TzKnob::DoubleClickAt(float, float, const MouseMods&) {
  ResetControlToDefault();
  ShowKnobReadout(*this);
}

void TzKnob::WheelAt(float, float, const MouseMods& mods, float delta) {
  const double step = mods.shift ? kFineWheelStep : kWheelStep;
  StoreControlValue(std::clamp(Value() + delta * step, 0.0, 1.0));
  MarkDirty(true);
  ShowKnobReadout(*this);
}

void TzKnob::HoverAt(float x, float y, const MouseMods& mods) {
  EnterHover(*this, hover_);
  ShowKnobReadout(*this);
  IControl::HoverAt(x, y, mods);
}

void TzKnob::Leave() {
  LeaveHover(*this, hover_);
  IControl::Leave();
}

// Drops the layers so that Paint does not go on using ones made for the old scale.
void TzKnob::ScaleChanged() {
  ReleaseKnobLayers(layers_);
}

void TzKnob::BoundsChanged() {
  ReleaseKnobLayers(layers_);
}

void ShowKnobReadout(const TzKnob& knob) {
  const float cx = knob.CentreX(), cy = knob.CentreY(), r = knob.Radius();
  ShowFor(knob, IRECT(cx - r, cy - r, cx + r, cy + 1.12f * r), knob.Caption(), true);
}

// ---- TzSelector ----

TzSelector::TzSelector(float cx, float cy, float r, int paramIdx, std::vector<float> detentAngles,
                       std::string caption)
    : IControl(IRECT(cx - r - 0.9f * r, cy - r - 0.9f * r, cx + r + 0.9f * r, cy + r + 0.45f * r),
               paramIdx),
      cx_(cx),
      cy_(cy),
      r_(r),
      angles_(std::move(detentAngles)),
      caption_(std::move(caption)) {}

TzSelector::~TzSelector() {
  ReleaseKnobLayers(layers_);
}

int CurrentDetent(const TzSelector& selector) {
  const IParam* p = ParamOfControl(selector);
  const int count = static_cast<int>(selector.DetentAngles().size());
  if (p == nullptr || count == 0) return 0;
  // The offset from the minimum is the detent: with a minimum of 1, a value of 3 is detent 2. Both
  // are cut to whole numbers first, and a value past the angle list lands on the last detent, so
  // the result can index any list that is not empty.
  const int index =
      static_cast<int>(std::trunc(p->Value())) - static_cast<int>(std::trunc(p->Min()));
  return std::clamp(index, 0, count - 1);
}

void SetDetent(TzSelector& selector, int index) {
  const IParam* p = ParamOfControl(selector);
  const int count = static_cast<int>(selector.DetentAngles().size());
  if (p == nullptr || count == 0) return;
  index = std::clamp(index, 0, count - 1);
  // Detents lie one real unit apart, counted from the parameter's minimum, as CurrentDetent reads
  // them: detent 2 over a minimum of 1 becomes 3, which is then normalised.
  selector.StoreControlValue(p->ParamValueToUnit(static_cast<double>(index) + p->Min()));
  selector.MarkDirty(true);
}

void TzSelector::Paint(IGraphics& g) {
  const float angle = angles_.empty() ? 0.f : angles_[static_cast<size_t>(CurrentDetent(*this))];
  DrawLayeredKnob(layers_, g, this, Bounds(), cx_, cy_, r_, angle, true, hover_);
}

void TzSelector::PressAt(float x, float y, const MouseMods&) {
  // Travel left over from the last drag must not count towards the first step of this one.
  accumulator_ = 0.f;
  const float dx = x - cx_, dy = y - cy_;
  // A press on the scale picks the nearest detent; one on the knob itself changes nothing.
  if (std::sqrt(dx * dx + dy * dy) > 1.05f * r_ && !angles_.empty()) {
    // With dx first and dy negated, since y grows downwards, the angle runs clockwise from
    // straight up, as the detent angles do: a press to the right is 90, one to the left -90. The
    // result lies in -180..180, and differences are not wrapped there.
    const float theta = std::atan2(dx, -dy) * 180.f / 3.14159265358979f;
    size_t best = 0;
    for (size_t k = 1; k < angles_.size(); ++k)
      if (std::fabs(angles_[k] - theta) < std::fabs(angles_[best] - theta)) best = k;
    SetDetent(*this, static_cast<int>(best));
  }
  ShowSelectorReadout(*this);
}

void TzSelector::DragBy(float, float, float dx, float dy, const MouseMods&) {
  // Right and up add to the sum. A sum of 50 makes two steps and keeps 6 for the next event;
  // exactly 22 makes none yet. Each step reads CurrentDetent again, so it counts on SetDetent
  // having reached the parameter.
  accumulator_ += dx - dy;
  // Steps beyond the ends are absorbed by SetDetent's clamp; the travel is used up all the same.
  while (accumulator_ > kDetentTravel) {
    accumulator_ -= kDetentTravel;
    SetDetent(*this, CurrentDetent(*this) + 1);
  }
  while (accumulator_ < -kDetentTravel) {
    accumulator_ += kDetentTravel;
    SetDetent(*this, CurrentDetent(*this) - 1);
  }
  ShowSelectorReadout(*this);
}

void TzSelector::WheelAt(float, float, const MouseMods&, float delta) {
  // Only the sign of delta counts, so a turn of 3 still moves one detent.
  SetDetent(*this, CurrentDetent(*this) + (delta > 0.f ? 1 : -1));
  ShowSelectorReadout(*this);
}

void TzSelector::HoverAt(float x, float y, const MouseMods& mods) {
  EnterHover(*this, hover_);
  ShowSelectorReadout(*this);
  IControl::HoverAt(x, y, mods);
}

void TzSelector::Leave() {
  LeaveHover(*this, hover_);
  IControl::Leave();
}

void TzSelector::ScaleChanged() {
  ReleaseKnobLayers(layers_);
}

void TzSelector::BoundsChanged() {
  ReleaseKnobLayers(layers_);
}

void ShowSelectorReadout(const TzSelector& selector) {
  const float cx = selector.CentreX(), cy = selector.CentreY(), r = selector.Radius();
  ShowFor(selector, IRECT(cx - r, cy - r, cx + r, cy + r), selector.Caption(), false);
}

// ---- TzSwitch ----

TzSwitch::TzSwitch(float cx, float cy, float k, int paramIdx, std::string caption, bool inverted)
    : IControl(IRECT(cx - 7.5f * k, cy - 16.5f * k, cx + 7.5f * k, cy + 16.5f * k), paramIdx),
      inverted_(inverted),
      caption_(std::move(caption)) {
  // The second click of a quick pair then counts as a press, so two fast clicks toggle twice.
  SetDoubleClickAsPress(true);
}

IRECT TzSwitch::LeverRect() const {
  const IRECT& b = Bounds();
  const float h = b.H();
  // Up when on and inverted, or off and not inverted. At k = 1 the bounds are 33 high and the
  // lever 18.48, held 1.5 units off the edges.
  const bool up = (Value() > 0.5) == inverted_;
  if (up) return IRECT(b.L + 1.5f, b.T + 1.5f, b.R - 1.5f, b.T + 1.5f + 0.56f * h);
  return IRECT(b.L + 1.5f, b.B - 1.5f - 0.56f * h, b.R - 1.5f, b.B - 1.5f);
}

void TzSwitch::Paint(IGraphics& g) {
  const IRECT& b = Bounds();
  g.FillRoundedBox(IColor(255, 5, 5, 5), b, 2.f);
  g.FillBox(IColor(255, 60, 62, 60), IRECT(b.L, b.B - 1.f, b.R, b.B));
  const IRECT lever = LeverRect();
  g.FillRoundedBox(SwitchLeverColor, lever, 1.5f);
  const float s = 0.38f * lever.H();
  // Lit from above: an up lever shows its shaded underside, a down one its bright top.
  if ((Value() > 0.5) == inverted_)
    g.FillBox(IColor(255, 178, 174, 160), IRECT(lever.L, lever.B - s, lever.R, lever.B));
  else
    g.FillBox(IColor(255, 250, 248, 240), IRECT(lever.L, lever.T, lever.R, lever.T + s));
  if (hover_) g.StrokeRoundedBox(IColor(90, 255, 255, 255), b.GetPadded(1.5f), 2.5f, nullptr, 1.f);
}

void TzSwitch::PressAt(float, float, const MouseMods&) {
  StoreControlValue(Value() > 0.5 ? 0.0 : 1.0);
  MarkDirty(true);
  ShowSwitchReadout(*this);
}

void TzSwitch::HoverAt(float x, float y, const MouseMods& mods) {
  EnterHover(*this, hover_);
  ShowSwitchReadout(*this);
  IControl::HoverAt(x, y, mods);
}

void TzSwitch::Leave() {
  LeaveHover(*this, hover_);
  IControl::Leave();
}

void ShowSwitchReadout(const TzSwitch& sw) {
  ShowFor(sw, sw.Bounds(), sw.Caption(), false);
}

// ---- TzPower ----

TzPower::TzPower(const IRECT& bounds, int paramIdx, const IRECT& lamp)
    : IControl(bounds, paramIdx), lamp_(lamp) {
  SetDoubleClickAsPress(true);
}

IRECT TzPower::Face() const {
  return Lit() ? Bounds().GetTranslated(0.f, 1.f) : Bounds();
}

void TzPower::Paint(IGraphics& g) {
  const float cx = lamp_.MW(), cy = lamp_.MH(), w = lamp_.W();
  const bool lit = Lit();
  g.FillDisc(IColor(255, 4, 4, 4), cx, cy, w / 2.f + 1.f);
  if (lit) {
    g.FillDisc(IColor(70, 255, 70, 40), cx, cy, 0.9f * w);
    g.FillDisc(IColor(255, 255, 92, 52), cx, cy, 0.42f * w);
    g.FillDisc(IColor(220, 255, 210, 170), cx - 0.6f, cy - 0.6f, 0.16f * w);
  }
  const IRECT& b = Bounds();
  // The frame follows the bounds and not the face. Its 2 units of margin still enclose the face
  // when that sits one unit lower.
  g.FillRoundedBox(IColor(255, 4, 4, 4), IRECT(b.L - 2.f, b.T - 2.f, b.R + 2.f, b.B + 2.f), 2.f);
  const IRECT face = Face();
  g.PathReset();
  g.PathAddRoundedBox(face, 2.f);
  g.PathFillInterior(
      MakeLinearGradient(face.L, face.T, face.L, face.B,
                         {{lit ? IColor(255, 214, 56, 44) : IColor(255, 232, 70, 56), 0.f},
                          {IColor(255, 196, 38, 30), 0.5f},
                          {IColor(255, 120, 18, 14), 1.f}}));
  g.FillBox(IColor(90, 255, 255, 255),
            IRECT(face.L + 2.f, face.T + 1.f, face.R - 2.f, face.T + 2.f));
}

bool TzPower::NeedsRedraw() {
  // The lamp's area is reported only when a repaint is due. Padding by the lamp's width reaches
  // 1.5 widths sideways from its centre, beyond the glow.
  if (!IsDirty()) return false;
  // The glow reaches 0.9 of the lamp width from its centre.
  if (IGraphics* g = Graphics()) g->MarkAreaDirty(lamp_.GetPadded(lamp_.W()));
  return true;
}

void TzPower::PressAt(float, float, const MouseMods&) {
  StoreControlValue(Value() > 0.5 ? 0.0 : 1.0);
  MarkDirty(true);
}

}  // namespace ostrel
