// The panel controls played through the editor's input on the real instrument: knob travel and
// gearing, Shift and Ctrl, the wheel, resets, selector detents, switches, the power button, the
// value bubble, and what the host's component handler sees.
#include "editor/panel_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/control_tags.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/panel_sections.h"
#include "editor/passive_controls.h"
#include "tests/editor/panel_editor.h"
#include "tools/host/host_objects.h"

namespace ostrel::test {
namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::MouseMods;

// Starts from the left button's state, so the moves made with it count as a drag with the button
// held.
MouseMods With(bool shift, bool ctrl) {
  MouseMods m = EditorHarness::Left();
  m.shift = shift;
  m.ctrl = ctrl;
  return m;
}

class PanelControls : public ::testing::Test {
 protected:
  // These settings are globals shared by the whole test program. Putting them back keeps one
  // test's lettering, theme or scale from reaching the next.
  void TearDown() override {
    LatinLettering = false;
    ThemeSetting = 0;
    UiScale = 1.f;
  }
  static double Normalised(PanelEditor& e, int param) {
    return e.Plug().GetParam(param)->NormalisedValue();
  }
  // Takes the value in the parameter's own units, while Normalised reads back 0 to 1. The two
  // agree only for parameters that range from 0 to 1.
  static void SetReal(PanelEditor& e, int param, double value) {
    SetParamAndNotify(e.Plug(), param, value);
  }
};

TEST_F(PanelControls, KnobTravelFollowsGearingAndModifiers) {
  const float r = PanelUnits::kKnobRadius;
  const float h = 2.12f * r + 6.f;  // the knob's drag rectangle
  struct Case {
    bool shift, ctrl;
    float travel;  // upward, editor units
    double expected;
  };
  // Full range takes four heights of the drag rectangle, or forty with Ctrl, so 4 h with Ctrl
  // gives 0.1. With Shift it is a fixed 2000 units whatever the knob's size, so 500 gives 0.25.
  // With both held Shift wins: 1000 / 2000 is 0.5. The 5 h case runs past the end and is clamped.
  const Case cases[] = {{false, false, 4 * h, 1.0}, {false, false, 2 * h, 0.5},
                        {false, false, 5 * h, 1.0}, {false, true, 40 * h, 1.0},
                        {false, true, 4 * h, 0.1},  {true, false, 2000, 1.0},
                        {true, false, 500, 0.25},   {true, true, 1000, 0.5}};
  // Travel is in editor units, so the same drag must give the same value at both scales.
  for (float scale : {1.f, 2.f}) {
    PanelEditor e({scale, false, false});
    TzKnob* volume = dynamic_cast<TzKnob*>(e.ControlOf(kVolume));
    ASSERT_NE(volume, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(scale) + " shift " + std::to_string(c.shift) + " ctrl " +
                   std::to_string(c.ctrl) + " travel " + std::to_string(c.travel));
      // Each case starts from 0, since the one before may have left the knob at its end.
      SetReal(e, kVolume, 0.0);
      const float x = volume->CentreX(), y = volume->CentreY();
      e.H().Drag(x, y, x, y - c.travel, 16, With(c.shift, c.ctrl));
      EXPECT_NEAR(Normalised(e, kVolume), c.expected, 1e-4);
      // The control keeps its own copy of the value, so both it and the parameter are checked.
      EXPECT_NEAR(volume->Value(), c.expected, 1e-4);
    }
  }
}

TEST_F(PanelControls, LettingGoOfShiftMidDragKeepsTheFineAdjustment) {
  PanelEditor e;
  TzKnob* knob = dynamic_cast<TzKnob*>(e.ControlOf(kCutoff));
  ASSERT_NE(knob, nullptr);
  SetReal(e, kCutoff, 0.0);
  const float x = knob->CentreX(), y = knob->CentreY();
  const float h = 2.12f * knob->Radius() + 6.f;
  IGraphics& g = e.G();
  e.H().Press(x, y);
  g.OnMouseMove(x, y - 500, With(true, false));  // fine: 0.25
  EXPECT_NEAR(knob->Value(), 0.25, 1e-6);
  // The coarse part covers h / 4 out of 4 h, which is 1/16, and is added to the 0.25 already
  // reached. Applying the coarse gearing to the whole distance from the press would make the knob
  // jump when Shift is let go.
  g.OnMouseMove(x, y - 500 - h / 4, With(false, false));  // coarse from there: + 1/16
  EXPECT_NEAR(knob->Value(), 0.25 + 1.0 / 16.0, 1e-5);
  e.H().Release(x, y - 500 - h / 4);
  EXPECT_NEAR(Normalised(e, kCutoff), 0.25 + 1.0 / 16.0, 1e-5);
}

TEST_F(PanelControls, WheelStepsAreClampedAndResetRestoresTheDefault) {
  PanelEditor e;
  TzKnob* knob = dynamic_cast<TzKnob*>(e.ControlOf(kResonance));
  ASSERT_NE(knob, nullptr);
  const float x = knob->CentreX(), y = knob->CentreY();
  struct Case {
    double start;
    float delta;
    bool shift;
    double expected;
  };
  // A wheel unit is worth 0.01, or 0.002 with Shift: 0.5 - 3 x 0.01 is 0.47. Steps past an end
  // stop there, as 0.995 + 0.02 gives 1.0 and 0.001 - 0.002 gives 0.0.
  const Case cases[] = {{0.5, 1, false, 0.51},  {0.5, -3, false, 0.47}, {0.5, 1, true, 0.502},
                        {0.995, 2, false, 1.0}, {0.001, -1, true, 0.0}, {0.0, -5, false, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.delta));
    SetReal(e, kResonance, c.start);
    MouseMods mods;
    mods.shift = c.shift;
    e.H().Wheel(x, y, c.delta, mods);
    EXPECT_NEAR(Normalised(e, kResonance), c.expected, 1e-9);
  }
  SetReal(e, kResonance, 0.9);
  e.H().DoubleClick(x, y);
  EXPECT_NEAR(Normalised(e, kResonance), e.Plug().GetParam(kResonance)->ParamDefaultNormalised(),
              1e-9);
}

TEST_F(PanelControls, KnobOnASteppedParameterMovesInWholeSteps) {
  TzKnob* knob = nullptr;
  EditorHarness h([&](IGraphics& g) {
    // A parameter of 0..12 in whole steps, as the bend range is shown on the rear panel.
    g.GetDelegate().GetParam(3)->InitParamFull("Steps", 0, 0, 12, 1, "st", iplug::ParamKind::Int,
                                               true);
    // The index refers to the harness's own delegate, where parameter 3 was set up just above, and
    // not to a parameter of the instrument.
    knob = static_cast<TzKnob*>(
        g.AttachUntaggedControl(std::make_unique<TzKnob>(3, 300, 300, 15.5f, "Steps")));
  });
  // The same four heights for the full range, worked out for a radius of 15.5: 4 x 38.86, or about
  // 155 units.
  const float travel = 4.f * (2.12f * 15.5f + 6.f);
  std::vector<double> seen;
  h.Press(300, 300);
  // 24 moves for 12 steps make each move half a step. Rounding every move by itself would leave
  // the knob standing or make it run ahead, so the unrounded travel has to carry over between
  // moves.
  for (int i = 1; i <= 24; ++i) {
    h.G().OnMouseMove(300, 300 - travel * static_cast<float>(i) / 24.f, With(false, false));
    seen.push_back(knob->Value() * 12.0);
  }
  h.Release(300, 300 - travel);
  for (double v : seen) EXPECT_NEAR(v, std::round(v), 1e-9);
  EXPECT_NEAR(seen.back(), 12.0, 1e-9);
  // Index 11 is the twelfth move, half of the travel, so the knob must be at 6.
  EXPECT_NEAR(seen[11], 6.0, 1e-9);
}

// The scale label point of detent `k` of a selector (where its label is drawn).
std::pair<float, float> LabelPoint(const TzSelector& s, size_t k) {
  // The label starts from a point just outside the dial, at 1.06 radii. Labels within 12 degrees
  // of the top are lifted straight up; the others move outward to their side and up a little. For
  // a radius of 20, `d` is 8.4, so a top label is lifted by 3.6 + 5.46 = 9.06 units. This must
  // follow the drawing code, or the clicks miss the labels.
  const float a = s.DetentAngles()[k], r = s.Radius();
  const PanelPoint p = PointAtAngle(s.CentreX(), s.CentreY(), 1.06f * r, a);
  // The 7 unit floor takes over for radii below about 16.7.
  const float d = std::max(0.42f * r, 7.f);
  if (std::fabs(a) < 12.f) return {p.x, p.y - 0.18f * r - 0.65f * d};
  const float side = a >= 0 ? 1.f : -1.f;
  return {p.x + side * 0.34f * r, p.y - 0.68f * d};
}

TEST_F(PanelControls, SelectorPressesAndDragsStepThroughTheDetents) {
  PanelEditor e;
  TzSelector* range = dynamic_cast<TzSelector*>(e.ControlOf(kVco1Range));
  ASSERT_NE(range, nullptr);
  const float cx = range->CentreX(), cy = range->CentreY();
  struct Case {
    int start;
    const char* action;
    // The meaning depends on the action: the index of the detent for a label, editor units for a
    // drag, wheel units for the wheel. A body click ignores it.
    float amount;
    int expected;
  };
  // A detent takes 22 units of drag, so 45 moves two detents and 21 none. Right and up both count
  // forward, and drags and wheel turns stop at the ends. A label is reached in one click from any
  // distance, as from 0 to 4.
  const Case cases[] = {
      {0, "label", 1, 1},   {3, "label", 1, 1}, {0, "label", 4, 4},  {2, "body", 0, 2},
      {0, "drag", 45, 2},   {0, "drag", 21, 0}, {3, "drag", -45, 1}, {4, "drag", 200, 4},
      {0, "dragup", 45, 2}, {1, "wheel", 1, 2}, {1, "wheel", -1, 0}, {0, "wheel", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " from " + std::to_string(c.start));
    SetDetent(*range, c.start);
    ASSERT_EQ(CurrentDetent(*range), c.start);
    const std::string a = c.action;
    if (a == "label") {
      const auto [x, y] = LabelPoint(*range, static_cast<size_t>(c.amount));
      e.H().Click(x, y);
    } else if (a == "body") {
      // Half a radius right and down is still on the dial but on no label, so the press must leave
      // the detent alone.
      e.H().Click(cx + 0.5f * range->Radius(), cy + 0.5f * range->Radius());
    } else if (a == "drag") {
      // Eight moves of a 45 unit drag are about 5.6 units each, less than a detent, so the
      // selector has to add them up.
      e.H().Drag(cx, cy, cx + c.amount, cy, 8);
    } else if (a == "dragup") {
      e.H().Drag(cx, cy, cx, cy - c.amount, 8);
    } else {
      e.H().Wheel(cx, cy, c.amount);
    }
    EXPECT_EQ(CurrentDetent(*range), c.expected);
    EXPECT_DOUBLE_EQ(e.Plug().GetParam(kVco1Range)->Value(), c.expected);
    // What is left over after a drag may not exceed one detent's worth of travel.
    EXPECT_LE(std::fabs(range->DragAccumulator()), 22.f);
  }
}

TEST_F(PanelControls, SelectorAccumulatorStaysWithinOneDetentAtTheEnds) {
  PanelEditor e;
  TzSelector* shape = dynamic_cast<TzSelector*>(e.ControlOf(kLfoShape));
  ASSERT_NE(shape, nullptr);
  // 3 is the last detent of this selector, so every move to the right pushes against the end.
  SetDetent(*shape, 3);
  const float cx = shape->CentreX(), cy = shape->CentreY();
  e.H().Press(cx, cy);
  // The moves add up to 280 units, over twelve detents' worth. If that were stored, the user would
  // have to drag all of it back before the selector answered.
  for (int i = 1; i <= 40; ++i) {
    e.G().OnMouseMove(cx + 7.f * static_cast<float>(i), cy, EditorHarness::Left());
    EXPECT_LE(std::fabs(shape->DragAccumulator()), 22.f) << i;
    EXPECT_EQ(CurrentDetent(*shape), 3);
  }
  e.H().Release(cx + 280, cy);
  // Out of range indices are clamped, never rejected.
  SetDetent(*shape, 99);
  EXPECT_EQ(CurrentDetent(*shape), 3);
  SetDetent(*shape, -5);
  EXPECT_EQ(CurrentDetent(*shape), 0);
}

TEST_F(PanelControls, SwitchesTogglePerPressAndDoubleClickTogglesTwice) {
  PanelEditor e;
  TzSwitch* voices = dynamic_cast<TzSwitch*>(e.ControlOf(kVoices));
  ASSERT_NE(voices, nullptr);
  const float x = voices->Bounds().MW(), y = voices->Bounds().MH();
  const double before = e.Plug().GetParam(kVoices)->Value();
  e.H().Click(x, y);
  EXPECT_NE(e.Plug().GetParam(kVoices)->Value(), before);
  e.H().Click(x, y);
  EXPECT_EQ(e.Plug().GetParam(kVoices)->Value(), before);
  // A double click must count as two presses. If its second press were swallowed, the switch would
  // end up on the other side.
  e.H().DoubleClick(x, y);
  EXPECT_EQ(e.Plug().GetParam(kVoices)->Value(), before);
  // The lever: down for "on" unless inverted.
  struct Case {
    int param;
    double value;
    bool leverUp;
  };
  // kOutput is the inverted one: its lever is up at 1, while that of kVoices is up at 0.
  const Case cases[] = {
      {kVoices, 1, false}, {kVoices, 0, true}, {kOutput, 1, true}, {kOutput, 0, false}};
  for (const Case& c : cases) {
    TzSwitch* sw = dynamic_cast<TzSwitch*>(e.ControlOf(c.param));
    SetReal(e, c.param, c.value);
    // The lever counts as up when its top edge is within 2 units of the top of the switch.
    EXPECT_EQ(sw->LeverRect().T < sw->Bounds().T + 2.f, c.leverUp) << c.param << " " << c.value;
  }
}

TEST_F(PanelControls, PowerLampIsLitWhilePowerOffIsBelowOneHalf) {
  PanelEditor e;
  TzPower* power = e.Power();
  ASSERT_NE(power, nullptr);
  EXPECT_EQ(power->Tooltip(), "Power: off = silent (soft bypass)");
  // The parameter says "off", so 0 means the instrument is on and the lamp lit.
  SetReal(e, kPowerOff, 0);
  EXPECT_TRUE(power->Lit());
  // While on, the face is shifted down by one unit, as a button that is pushed in; when off it
  // fills the bounds exactly.
  EXPECT_EQ(power->Face(), power->Bounds().GetTranslated(0, 1));
  e.H().Click(power->Bounds().MW(), power->Bounds().MH());
  EXPECT_EQ(e.Plug().GetParam(kPowerOff)->Value(), 1.0);
  EXPECT_FALSE(power->Lit());
  EXPECT_EQ(power->Face(), power->Bounds());
  // The lamp, above the button, is repainted with it.
  e.H().Frames(1);
  e.H().Click(power->Bounds().MW(), power->Bounds().MH());
  e.H().Frames(1);
  // The intersection equals the lamp only if the painted area covers all of it.
  EXPECT_TRUE(e.G().LastPaintedArea().Intersect(power->Lamp()) == power->Lamp());
}

TEST_F(PanelControls, BubbleNamesTheControlAndGoesWhenThePointerLeaves) {
  PanelEditor e;
  TzReadout* readout = ActiveReadout(&e.G());
  ASSERT_NE(readout, nullptr);
  TzKnob* knob = dynamic_cast<TzKnob*>(e.ControlOf(kVcfAttack));
  TzSelector* wave = dynamic_cast<TzSelector*>(e.ControlOf(kVco2Wave));
  TzSwitch* gate = dynamic_cast<TzSwitch*>(e.ControlOf(kGateHold));
  std::string text;
  const auto* attack = e.Plug().GetParam(kVcfAttack);
  // The expected text comes from the parameter's own formatter, so the test holds whatever the
  // default value is.
  attack->FormatParamValue(attack->Value(), text);

  e.H().Move(knob->CentreX(), knob->CentreY());
  ASSERT_TRUE(readout->Visible());
  EXPECT_EQ(readout->Caption(), "VCF Attack");
  EXPECT_EQ(readout->ValueText(), text);
  EXPECT_TRUE(knob->Hovered());
  e.H().Move(5, 5);
  EXPECT_FALSE(readout->Visible());
  EXPECT_FALSE(knob->Hovered());

  e.H().Move(wave->CentreX(), wave->CentreY());
  EXPECT_EQ(readout->Caption(), "VCO II Wave");
  // The pointer goes from one control to the next without a stop on empty panel, so the caption
  // must be replaced and not merely shown or hidden.
  e.H().Move(gate->Bounds().MW(), gate->Bounds().MH());
  EXPECT_EQ(readout->Caption(), "Gate Hold");
  e.H().Move(5, 5);
  EXPECT_FALSE(readout->Visible());

  // A drag released outside the knob takes the bubble away.
  e.H().Drag(knob->CentreX(), knob->CentreY(), knob->CentreX() + 200, knob->CentreY() - 60);
  EXPECT_FALSE(readout->Visible());
}

TEST_F(PanelControls, HostSeesOneGesturePerDragAndOneEditPerWheelOrReset) {
  PanelEditor e;
  host::ComponentHandler handler;
  ASSERT_EQ(e.Plug().setComponentHandler(&handler), Steinberg::kResultOk);
  TzKnob* knob = dynamic_cast<TzKnob*>(e.ControlOf(kVcaDecay));
  TzSelector* wave = dynamic_cast<TzSelector*>(e.ControlOf(kVco1Wave));
  const float x = knob->CentreX(), y = knob->CentreY();
  // Returns the gesture calls since the last use and empties the whole log, including calls of
  // other kinds that it leaves out. Each check below therefore sees only its own action.
  auto calls = [&] {
    std::vector<std::string> out;
    for (const auto& c : handler.calls)
      if (c.what == "begin" || c.what == "perform" || c.what == "end")
        out.push_back(c.what + " " + std::to_string(c.id));
    handler.calls.clear();
    return out;
  };
  const std::string id = std::to_string(kVcaDecay);

  e.H().Drag(x, y, x, y - 40, 5);
  auto drag = calls();
  ASSERT_GE(drag.size(), 3u);
  EXPECT_EQ(drag.front(), "begin " + id);
  EXPECT_EQ(drag.back(), "end " + id);
  // One "perform" for each of the five moves, all within a single begin and end, which lets the
  // host record the drag as one gesture.
  EXPECT_EQ(std::count(drag.begin(), drag.end(), "perform " + id), 5);
  EXPECT_EQ(std::count(drag.begin(), drag.end(), "begin " + id), 1);

  e.H().Wheel(x, y, 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"begin " + id, "perform " + id, "end " + id}));

  // The double click's first press is a gesture without a change; its reset an edit of its own.
  e.H().DoubleClick(x, y);
  EXPECT_EQ(calls(), (std::vector<std::string>{"begin " + id, "end " + id, "begin " + id,
                                               "perform " + id, "end " + id}));

  // A right press belongs to the host and never reaches a control.
  const double before = e.Plug().GetParam(kVco1Wave)->Value();
  // Picks a label at the far end from the current detent. A left click there would change the
  // value, so an unchanged value proves that the right press was not taken as one.
  const auto [lx, ly] = LabelPoint(*wave, before > 2 ? 0 : 4);
  // Taken before the context menu is opened, to be compared once both right presses are over.
  const auto refs = handler.refs_;
  e.H().Click(lx, ly, EditorHarness::Right());
  EXPECT_EQ(e.Plug().GetParam(kVco1Wave)->Value(), before);
  // It opens the host's context menu for that parameter, at the press in view pixels.
  ASSERT_EQ(handler.calls.size(), 2u);
  EXPECT_EQ(handler.calls[0].what, "contextMenu");
  EXPECT_EQ(handler.calls[0].id, static_cast<Steinberg::Vst::ParamID>(kVco1Wave));
  EXPECT_EQ(handler.calls[1].what, "popup");
  // The press was made in editor units, while the host expects pixels of the view, hence the draw
  // scale.
  EXPECT_NEAR(handler.calls[1].value, lx * e.G().GetDrawScale(), 0.5);
  handler.calls.clear();
  e.H().Click(x, y, EditorHarness::Right());
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(handler.refs_, refs);  // the handler's third face is released again
  // The double click above reset this parameter, so it must still be at its default after the
  // right press.
  EXPECT_EQ(e.Plug().GetParam(kVcaDecay)->Value(),
            e.Plug().GetParam(kVcaDecay)->ParamDefaultValue());
  // The handler lives on this function's stack and is destroyed before the editor, so the plug-in
  // has to let go of it first.
  e.Plug().setComponentHandler(nullptr);

  // A host without context menus: the right press does nothing at all.
  host::ComponentHandler plain(true, false);
  e.Plug().setComponentHandler(&plain);
  e.H().Click(x, y, EditorHarness::Right());
  EXPECT_TRUE(plain.calls.empty());
  e.Plug().setComponentHandler(nullptr);
}

TEST_F(PanelControls, EachDragIsOneUndoStepAndARunOfWheelTurnsAnother) {
  PanelEditor e;
  Ostrel& plug = e.Plug();
  TzKnob* cutoff = dynamic_cast<TzKnob*>(e.ControlOf(kCutoff));
  TzKnob* env = dynamic_cast<TzKnob*>(e.ControlOf(kVcfEnv));
  // Counts are taken relative to this size, so entries already on the stack do not matter.
  const size_t start = plug.UndoStack.size();
  const float x = cutoff->CentreX(), y = cutoff->CentreY();
  e.H().Drag(x, y, x, y - 60, 12);
  EXPECT_EQ(plug.UndoStack.size(), start + 1);
  e.H().Drag(x, y, x, y + 30, 6);
  EXPECT_EQ(plug.UndoStack.size(), start + 2);
  for (int i = 0; i < 5; ++i) e.H().Wheel(env->CentreX(), env->CentreY(), 1);
  EXPECT_EQ(plug.UndoStack.size(), start + 3);
  // Undo takes the wheel run back as one, then the second drag.
  const double afterFirstDrag = plug.UndoStack[start + 1].values[kCutoff];
  // The wheel run changed another knob, so the cutoff goes back only with the second undo. Had the
  // five turns made five entries, two undos would not reach it.
  plug.SendEditorMessage(MsgUndo, -1, 0, nullptr);
  plug.SendEditorMessage(MsgUndo, -1, 0, nullptr);
  EXPECT_NEAR(plug.GetParam(kCutoff)->Value(), afterFirstDrag, 1e-9);
}

TEST_F(PanelControls, TwoEditorsKeepTheirOwnBubbles) {
  auto a = std::make_unique<PanelEditor>();
  auto b = std::make_unique<PanelEditor>();
  TzReadout* ra = ActiveReadout(&a->G());
  TzReadout* rb = ActiveReadout(&b->G());
  ASSERT_NE(ra, nullptr);
  ASSERT_NE(rb, nullptr);
  ASSERT_NE(ra, rb);
  TzKnob* knobA = dynamic_cast<TzKnob*>(a->ControlOf(kTune));
  a->H().Move(knobA->CentreX(), knobA->CentreY());
  EXPECT_TRUE(ra->Visible());
  EXPECT_FALSE(rb->Visible());
  EXPECT_EQ(ra->Caption(), "Tune");

  // Closing one editor must leave the other's bubble registered; a single pointer shared by all
  // editors would be lost or left dangling here.
  b->Close();
  EXPECT_EQ(ActiveReadout(&a->G()), ra);
  TzKnob* glide = dynamic_cast<TzKnob*>(a->ControlOf(kGlide));
  a->H().Move(glide->CentreX(), glide->CentreY());
  EXPECT_TRUE(ra->Visible());
  EXPECT_EQ(ra->Caption(), "Glide");
}

}  // namespace
}  // namespace ostrel::test
