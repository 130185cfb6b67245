// The rear panel: its table, layout, painting and input.
#include "editor/rear_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/params.h"
#include "editor/fonts.h"
#include "editor/knob_painters.h"
#include "editor/palette.h"
#include "editor/panel_painters.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;
using iplug::igraphics::TextStyle;

namespace {

// The rear panel keeps its own colours in both themes.
constexpr IColor kScrimColor{225, 8, 8, 8};
constexpr IColor kMutedTextColor{255, 150, 150, 142};
constexpr IColor kValueTextColor{255, 170, 170, 160};
constexpr IColor kIdleCloseColor{255, 160, 160, 150};
constexpr IColor kSlotColor{255, 5, 5, 5};
constexpr IColor kLeverColor{255, 226, 222, 208};
// The first component is the alpha, so this is white at 70 of 255: the ring lightens what lies
// under it instead of covering it.
constexpr IColor kHoverRingColor{70, 255, 255, 255};

constexpr const char* kPanelRegular = "OstrelPanel-Regular";
constexpr const char* kPanelSemiBold = "OstrelPanel-SemiBold";

// The cap and skirt are drawn from this radius; the hover ring in PaintEntry has its own fixed
// radius of 18, two units further out, and must grow along with it.
constexpr float kKnobRadius = 16.f;
// Only the upper part of a cell (the knob or lever) takes presses.
constexpr float kHitHeight = 64.f;
// Units of vertical travel over the whole range; Shift gears down.
constexpr double kDragTravel = 200.0;
// Six times the normal travel: a drag of 20 units moves a value by 20/200 = 0.1, with Shift by
// 20/1200, about 0.017.
constexpr double kFineDragTravel = 1200.0;
// Knob scales and hover rings reach a little outside their cells.
constexpr float kRedrawPad = 6.f;

// The order matters: within a group it is the order of the cells from left to right, and hit tests
// go through it too. Twelve entries in group 0 and five in group 1 make up kRearEntryCount; with
// fewer rows than that, the rest would be blank knobs bound to parameter 0.
std::array<RearEntry, kRearEntryCount> RearTable() {
  // The cell stays empty here; LayoutRearPanel fills it in, and Paint takes a cell without width
  // as the sign that no layout has run yet.
  const auto e = [](int p, const char* cyr, const char* lat, bool sw, int group) {
    RearEntry r;
    r.parameter = p;
    r.cyrillic = cyr;
    r.latin = lat;
    r.isSwitch = sw;
    r.group = group;
    return r;
  };
  return {{
      e(kPolyMode, "ПОЛИФОНИЯ", "POLY", true, 0),
      e(kPolyVoices, "ГОЛОСА", "VOICES", false, 0),
      e(kVelocityToVcf, "СКОР. → ФИЛЬТР", "VEL > FILTER", false, 0),
      e(kVelocityToVca, "СКОР. → ГРОМК.", "VEL > LEVEL", false, 0),
      e(kKeyTrack, "СЛЕЖЕНИЕ", "KEY TRACK", false, 0),
      e(kFilterDrive, "ДРАЙВ ФИЛЬТРА", "FILTER DRIVE", false, 0),
      e(kBendRange, "ИЗГИБ", "BEND RANGE", false, 0),
      e(kWheelToVibrato, "КОЛЕСО → ВИБР.", "WHEEL > VIB", false, 0),
      e(kStereoSpread, "СТЕРЕО", "STEREO", false, 0),
      e(kTrigger, "ЛЕГАТО", "LEGATO", true, 0),
      e(kKeyPriority, "НИЖНЯЯ", "LOW NOTE", true, 0),
      e(kCutoffLaw, "ЭКСП. СРЕЗ", "EXPO CUTOFF", true, 0),
      e(kDrift, "ДРЕЙФ", "DRIFT", false, 1),
      e(kDriftRange, "ШИРОКИЙ", "WIDE", true, 1),
      e(kWarmUp, "ПРОГРЕВ", "WARM-UP", false, 1),
      e(kUncalibrated, "НЕКАЛИБР.", "UNCAL.", false, 1),
      e(kUnit, "ЭКЗЕМПЛЯР", "UNIT", false, 1),
  }};
}

// The lever's captions: upper for value 1, lower for value 0.
void SwitchCaptions(int parameter, const char*& upper, const char*& lower) {
  // These two switches choose between two named modes, so each position gets its own word; the
  // other switches in the table share the plain on and off captions.
  if (parameter == kPolyMode) {
    upper = PanelLettering("ПОЛИ", "POLY");
    lower = PanelLettering("ПАНЕЛЬ", "PANEL");
  } else if (parameter == kDriftRange) {
    upper = PanelLettering("ШИРОК.", "WIDE");
    lower = PanelLettering("КАЛИБР.", "CALIBR.");
  } else {
    upper = PanelLettering("ВКЛ", "ON");
    lower = PanelLettering("ВЫКЛ", "OFF");
  }
}

void PanelText(IGraphics& g, const char* font, float size, const IColor& color,
               const std::string& text, const IRECT& box, EAlign align = EAlign::Center) {
  // Most boxes passed in are far wider than their text, so the alignment places it, not the box's
  // edges: a centred text sits on the box's middle however long its translation is.
  if (text.empty()) return;
  g.DrawTextInBox(TextStyle(size, color, font, align, EVAlign::Middle), text, box);
}

// The value as the parameter shows it, with its unit label unless the value has a label of
// its own ("2 st", but "Legato").
std::string ValueText(const iplug::IParam& param) {
  std::string text;
  param.FormatParamValue(param.Value(), text);
  const std::string unit = param.CurrentParamLabel();
  // Value labels are looked up by whole number, so the value is clamped and rounded first. A
  // labelled value such as "Legato" then stays bare, while a plain number gets a space and its
  // unit.
  if (!unit.empty() && param.ValueLabel(static_cast<int>(
                           std::lround(param.ClampParamValue(param.Value())))) == nullptr)
    text += " " + unit;
  return text;
}

// A knob drawn directly at every paint (the overlay is seldom open): scale, shadow, skirt, the
// cap texture turned with the value, the still shading and the pointer.
void DrawRearKnob(IGraphics& g, float cx, float cy, float r, float angle) {
  // The parts are painted from the bottom up, each over the one before, so their order cannot
  // change freely.
  DrawKnobScale(g, cx, cy, r, kScalePlain, 1.2f);
  DrawKnobShadow(g, cx, cy, r);
  DrawKnobSkirt(g, cx, cy, r, false);
  g.PushPathMatrix();
  // Moving the centre to the origin and back makes the rotation turn about the knob's middle. The
  // matrix is popped before the shading, so the light stays put while the cap turns; the pointer
  // takes the angle as an argument instead.
  g.TranslatePathMatrix(cx, cy);
  g.RotatePathMatrix(angle);
  g.TranslatePathMatrix(-cx, -cy);
  DrawKnobCapTexture(g, cx, cy, r, false);
  g.PopPathMatrix();
  DrawKnobCapShading(g, cx, cy, r);
  DrawKnobPointer(g, cx, cy, r, angle, false);
}

}  // namespace

TzRear::TzRear(const IRECT& bounds) : IControl(bounds), entries_(RearTable()) {
  // NaN equals nothing, not even itself, so the first NeedsRedraw while visible finds every value
  // changed.
  shown_.fill(std::numeric_limits<double>::quiet_NaN());
}

void TzRear::LayoutRearPanel() {
  const IRECT& b = Bounds();
  // The box leaves 20 units free on each side up to a width of 1320: bounds 1400 wide give 1320,
  // bounds 800 wide give 760. The lower limit of 1 keeps the width positive in tiny bounds.
  const float w = std::min(1320.f, std::max(1.f, b.W() - 40.f));
  const float left = b.MW() - w / 2.f;
  // The height is a fixed 330 units, half of it above the middle. All vertical offsets below and
  // in Paint count from this top edge and do not shrink with the bounds.
  const float top = b.MH() - 165.f;
  panel_ = IRECT(left, top, left + w, top + 330.f);
  close_ = IRECT(panel_.R - 34.f, top + 6.f, panel_.R - 8.f, top + 32.f);
  int m = 0, n = 0;
  for (const RearEntry& e : entries_) (e.group == 0 ? m : n)++;
  // The upper row sets the cell width for both rows. At full width it is (1320 - 40) / 12, about
  // 106.7 units; the max keeps an empty upper row from dividing by zero.
  const float c = (w - 40.f) / static_cast<float>(std::max(m, 1));
  // The lower row is centred with the same cell width: five cells of 106.7 start about 266.7 units
  // left of the middle. It fits the box as long as it has no more entries than the upper row.
  groupLeft_ = panel_.MW() - static_cast<float>(n) * c / 2.f;
  groupTop_ = top + 214.f;
  int k0 = 0, k1 = 0;
  for (RearEntry& e : entries_) {
    if (e.group == 0) {
      const float l = left + 20.f + static_cast<float>(k0++) * c;
      e.cell = IRECT(l, top + 64.f, l + c, top + 184.f);
    } else {
      const float l = groupLeft_ + static_cast<float>(k1++) * c;
      e.cell = IRECT(l, groupTop_, l + c, top + 312.f);
    }
  }
}

int TzRear::RearEntryAt(float x, float y) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const IRECT& c = entries_[i].cell;
    // The labels under a knob or lever lie in the lower part of the cell and do not count as a
    // hit.
    if (IRECT(c.L, c.T, c.R, c.T + kHitHeight).Contains(x, y)) return static_cast<int>(i);
  }
  return -1;
}

void TzRear::SetRearParam(int parameter, double normalised) {
  IGraphics* g = Graphics();
  // A control without graphics, or a parameter the plug-in lacks, makes this a no-op. No gesture
  // is opened here: the callers must have one open around the change.
  if (g == nullptr || g->ParamOf(parameter) == nullptr) return;
  g->GetDelegate().SetParamFromEditor(parameter, std::clamp(normalised, 0.0, 1.0));
}

double TzRear::NormalisedOf(int parameter) const {
  // Without graphics the value reads as 0, so painting and redraw checks need no test of their
  // own.
  const iplug::IParam* p = Graphics() != nullptr ? Graphics()->ParamOf(parameter) : nullptr;
  return p != nullptr ? p->NormalisedValue() : 0.0;
}

double TzRear::DefaultOf(int parameter) const {
  const iplug::IParam* p = Graphics() != nullptr ? Graphics()->ParamOf(parameter) : nullptr;
  return p != nullptr ? p->ParamDefaultNormalised() : 0.0;
}

void TzRear::HideOverlay() {
  SetHidden(true);
  // The controls underneath must paint over the area the overlay covered, so marking this control
  // alone would not be enough.
  if (Graphics() != nullptr) Graphics()->MarkAllControlsDirty();
}

void TzRear::PressAt(float x, float y, const MouseMods& mods) {
  // The close box lies inside the panel, so it needs its own test; any press outside the panel, on
  // the scrim, closes the overlay too.
  if (close_.Contains(x, y) || !panel_.Contains(x, y)) {
    HideOverlay();
    return;
  }
  const int hit = RearEntryAt(x, y);
  // Stored even when it is -1, so that a press on an empty spot of the panel leaves no earlier
  // entry to be dragged.
  dragEntry_ = hit;
  if (hit < 0 || Graphics() == nullptr) return;
  const RearEntry& e = entries_[static_cast<size_t>(hit)];
  iplug::IEditorDelegate& plug = Graphics()->GetDelegate();
  plug.BeginEditGesture(e.parameter);
  if (e.isSwitch) {
    // The same 0.5 threshold decides the lever's position in PaintEntry, so a press always flips
    // what is shown.
    SetRearParam(e.parameter, NormalisedOf(e.parameter) > 0.5 ? 0.0 : 1.0);
    plug.EndEditGesture(e.parameter);
    // A switch is finished within the press. Clearing the entry makes DragBy ignore later movement
    // and keeps ReleaseAt from ending the gesture a second time.
    dragEntry_ = -1;
  } else if (mods.right || mods.alt) {
    // The gesture stays open: a drag goes on from the default.
    SetRearParam(e.parameter, DefaultOf(e.parameter));
  }
  // Read back after a possible reset, so the drag starts from the parameter's present value and
  // not from the one before the press.
  dragValue_ = NormalisedOf(e.parameter);
  RedrawEntry(hit);
}

void TzRear::DragBy(float, float, float, float dy, const MouseMods& mods) {
  // No knob was pressed, or a switch was and is already done. Otherwise the gesture opened in
  // PressAt is still open and covers the change below.
  if (dragEntry_ < 0) return;
  const double travel = mods.shift ? kFineDragTravel : kDragTravel;
  // Unrounded, so small moves add up even on a stepped parameter.
  dragValue_ = std::clamp(dragValue_ - dy / travel, 0.0, 1.0);
  SetRearParam(entries_[static_cast<size_t>(dragEntry_)].parameter, dragValue_);
  RedrawEntry(dragEntry_);
}

void TzRear::ReleaseAt(float, float, const MouseMods&) {
  // Closes the gesture PressAt left open for a knob.
  if (dragEntry_ >= 0 && Graphics() != nullptr)
    Graphics()->GetDelegate().EndEditGesture(entries_[static_cast<size_t>(dragEntry_)].parameter);
  dragEntry_ = -1;
}

void TzRear::DoubleClickAt(float x, float y, const MouseMods&) {
  const int i = RearEntryAt(x, y);
  if (i < 0 || Graphics() == nullptr) return;
  const RearEntry& e = entries_[static_cast<size_t>(i)];
  // The first click of the pair has toggled a switch already.
  if (e.isSwitch) return;
  iplug::IEditorDelegate& plug = Graphics()->GetDelegate();
  // A reset is an edit of its own, with its own gesture, and leaves dragEntry_ alone.
  plug.BeginEditGesture(e.parameter);
  SetRearParam(e.parameter, DefaultOf(e.parameter));
  plug.EndEditGesture(e.parameter);
  RedrawEntry(i);
}

void TzRear::HoverAt(float x, float y, const MouseMods&) {
  const int h = RearEntryAt(x, y);
  const bool over = close_.Contains(x, y);
  // Pointer moves within the same cell end here, so they cost no repaint.
  if (h == hoverEntry_ && over == closeHovered_) return;
  // Both the cell losing the ring and the one gaining it are marked; RedrawEntry ignores the -1
  // that stands for no entry.
  RedrawEntry(hoverEntry_);
  RedrawEntry(h);
  if (over != closeHovered_) RedrawArea(close_);
  hoverEntry_ = h;
  closeHovered_ = over;
}

void TzRear::Leave() {
  RedrawEntry(hoverEntry_);
  if (closeHovered_) RedrawArea(close_);
  hoverEntry_ = -1;
  closeHovered_ = false;
}

void TzRear::RedrawArea(const IRECT& r) {
  // Only the part that changed: the overlay is costly to paint whole.
  if (Graphics() != nullptr)
    Graphics()->MarkAreaDirty(r.GetPadded(kRedrawPad));
  else
    MarkDirty(false);
}

void TzRear::RedrawEntry(int index) {
  if (index < 0 || index >= kRearEntryCount) return;
  const RearEntry& e = entries_[static_cast<size_t>(index)];
  // Its value is drawn by this repaint: no whole repaint for it.
  shown_[static_cast<size_t>(index)] = NormalisedOf(e.parameter);
  RedrawArea(e.cell);
}

bool TzRear::NeedsRedraw() {
  // The stored values are left as they are while hidden, so changes made meanwhile are found at
  // the first check after showing.
  if (IsHidden()) return false;
  // Each value on its own: two values moving at once must not cancel out. The values are taken
  // here, before the paint, so a change during the paint is seen at the next frame.
  bool changed = false;
  // The loop does not stop at the first difference, since every stored value must be brought up to
  // date. A second call without new changes then finds nothing to report.
  for (size_t i = 0; i < entries_.size(); ++i) {
    const double v = NormalisedOf(entries_[i].parameter);
    if (v == shown_[i]) continue;
    shown_[i] = v;
    changed = true;
  }
  return changed || IsDirty();
}

void TzRear::Paint(IGraphics& g) {
  // Covers a paint that comes before any layout; once the cells have a width, they are kept.
  if (entries_.empty() || entries_[0].cell.W() <= 0.f) LayoutRearPanel();
  const float cx = panel_.MW();
  const float top = panel_.T;
  // The scrim goes first over the whole control, since it would dim anything painted before it.
  g.FillBox(kScrimColor, Bounds());
  DrawPanelBox(g, panel_, 8.f);
  PanelText(g, kPanelSemiBold, 12.f, LetteringColor, PanelLettering("ЗАДНЯЯ ПАНЕЛЬ", "REAR PANEL"),
            IRECT(cx - 400.f, top + 8.f, cx + 400.f, top + 32.f));
  PanelText(g, kPanelRegular, 8.5f, kMutedTextColor,
            PanelLettering("то, чего не было у оригинала", "what the original never had"),
            IRECT(cx - 400.f, top + 29.5f, cx + 400.f, top + 46.5f));
  PanelText(g, kPanelSemiBold, 10.f, LetteringColor,
            PanelLettering("НЕСТАБИЛЬНОСТЬ", "INSTABILITY"),
            IRECT(cx - 400.f, top + 190.f, cx + 400.f, top + 210.f));
  PanelText(g, kPanelRegular, 8.f, kMutedTextColor,
            PanelLettering("как настоящий прибор: после выключения и включения СЕТИ он стартует "
                           "холодным",
                           "like a real unit: switching POWER off and on starts it cold"),
            IRECT(cx - 400.f, panel_.B - 17.f, cx + 400.f, panel_.B - 1.f));
  for (size_t i = 0; i < entries_.size(); ++i) PaintEntry(g, static_cast<int>(i));
  PanelText(g, kPanelRegular, 16.f, closeHovered_ ? LetteringColor : kIdleCloseColor, "×", close_);
}

void TzRear::PaintEntry(IGraphics& g, int index) {
  const RearEntry& e = entries_[static_cast<size_t>(index)];
  const float p = e.cell.MW();
  // The centre of the knob or lever. With a radius of 16 a knob spans 18 to 50 units below the
  // cell's top, well within the 64 that take presses.
  const float q = e.cell.T + 34.f;
  const double v = NormalisedOf(e.parameter);
  if (e.isSwitch) {
    g.FillRoundedBox(kSlotColor, IRECT(p - 8.f, q - 18.f, p + 8.f, q + 18.f), 2.f);
    // Both lever positions are 19.5 units high within the slot of 36: up for a value above 0.5,
    // down otherwise.
    const IRECT lever = v > 0.5 ? IRECT(p - 6.5f, q - 16.5f, p + 6.5f, q + 3.f)
                                : IRECT(p - 6.5f, q - 3.f, p + 6.5f, q + 16.5f);
    g.FillRoundedBox(kLeverColor, lever, 1.5f);
    const char* upper = "";
    const char* lower = "";
    SwitchCaptions(e.parameter, upper, lower);
    PanelText(g, kPanelRegular, 8.f, LetteringColor, upper,
              IRECT(p + 14.f, q - 21.f, p + 814.f, q - 5.f), EAlign::Near);
    PanelText(g, kPanelRegular, 8.f, LetteringColor, lower,
              IRECT(p + 14.f, q + 5.f, p + 814.f, q + 21.f), EAlign::Near);
  } else {
    // The knob turns through 270 degrees: 0 gives -135, 0.5 points straight up at 0, and 1 gives
    // +135.
    DrawRearKnob(g, p, q, kKnobRadius, static_cast<float>(v * 270.0 - 135.0));
    if (index == hoverEntry_)
      g.StrokeCircleOutline(kHoverRingColor, p, q + 0.96f, 18.f, nullptr, 1.f);
  }
  PanelText(g, kPanelRegular, 8.6f, LetteringColor, PanelLettering(e.cyrillic, e.latin),
            IRECT(p - 400.f, q + 27.4f, p + 400.f, q + 44.6f));
  // A parameter the plug-in lacks still gets its knob or lever at 0 and its name, but no value
  // line.
  if (const iplug::IParam* param = g.ParamOf(e.parameter))
    PanelText(g, kPanelRegular, 8.f, kValueTextColor, ValueText(*param),
              IRECT(p - 400.f, q + 42.f, p + 400.f, q + 58.f));
}

}  // namespace ostrel
