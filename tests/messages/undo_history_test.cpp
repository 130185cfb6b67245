// The undo and redo history, the grouping of editor edits, and the A/B slots on a real instance,
// with the grouping clock stepped by the test.
#include <gtest/gtest.h>

#include "core/params.h"
#include "tests/messages/message_fixture.h"

namespace ostrel::test {
namespace {

class UndoHistory : public MessageTest {
 protected:
  // One edit from a control outside a gesture, `seconds` after the previous one.
  void Edit(int index, double normalised, double seconds = 0.0) {
    now_ += seconds;
    plug_->SetParamFromEditor(index, normalised);
  }
  double Normalised(int index) const { return plug_->GetParam(index)->NormalisedValue(); }
  void Undo() { plug_->SendEditorMessage(MsgUndo, -1, 0, nullptr); }
  void Redo() { plug_->SendEditorMessage(MsgRedo, -1, 0, nullptr); }
  void Slot(int32_t v) { plug_->SendEditorMessage(MsgSelectSlot, -1, 4, &v); }
};

TEST_F(UndoHistory, KeepsTheLast64Steps) {
  for (int i = 0; i < 65; ++i) Edit(kCutoff, i / 100.0, 1.0);  // 65 steps: before each edit
  EXPECT_EQ(UndoSteps(), 64u);
  for (int i = 0; i < 64; ++i) Undo();
  // The first step (cutoff at its default) is gone; the oldest kept holds the first edit.
  EXPECT_DOUBLE_EQ(Normalised(kCutoff), 0.0);
  Undo();
  EXPECT_DOUBLE_EQ(Normalised(kCutoff), 0.0);
  EXPECT_EQ(plug_->RedoStack.size(), 64u);
  EXPECT_EQ(plug_->UndoStack.capacity(), 65u);  // no reallocation on the way
}

TEST_F(UndoHistory, UndoTwiceRedoTwiceReturnsToTheSameValues) {
  Edit(kCutoff, 0.2);
  Edit(kResonance, 0.8);
  Edit(kVolume, 0.1);
  const Values edited = Current();
  Undo();
  Undo();
  EXPECT_DOUBLE_EQ(Normalised(kResonance), plug_->GetParam(kResonance)->ParamDefaultNormalised());
  Redo();
  Redo();
  EXPECT_EQ(Current(), edited);
  Redo();  // nothing left
  EXPECT_EQ(Current(), edited);
}

TEST_F(UndoHistory, ANewEditEmptiesRedoAndRedrawsTheButtons) {
  Edit(kCutoff, 0.2);
  ButtonPaints();
  Undo();
  EXPECT_EQ(ButtonPaints(), 2);
  EXPECT_EQ(plug_->RedoStack.size(), 1u);
  Edit(kResonance, 0.9);
  EXPECT_TRUE(plug_->RedoStack.empty());
  EXPECT_EQ(ButtonPaints(), 2);
}

TEST_F(UndoHistory, EditsAreGroupedByGestureParameterAndPause) {
  struct Step {
    int param;
    double seconds;  // since the previous edit
  };
  const struct Case {
    const char* what;
    std::vector<Step> edits;
    size_t steps;
  } cases[] = {
      {"cutoff twice 0.5 s apart", {{kCutoff, 0}, {kCutoff, 0.5}}, 1},
      {"cutoff twice 0.7 s apart", {{kCutoff, 0}, {kCutoff, 0.7}}, 2},
      {"cutoff then resonance 0.1 s apart", {{kCutoff, 0}, {kResonance, 0.1}}, 2},
      {"a run of pauses under 0.6 s", {{kCutoff, 0}, {kCutoff, 0.5}, {kCutoff, 0.5}}, 1},
      {"power off and unit", {{kPowerOff, 0}, {kUnit, 0}, {kWarmUp, 5}}, 0},
  };
  for (const Case& c : cases) {
    plug_->UndoStack.clear();
    plug_->LastEditedParam = -1;
    double value = 0.0;
    for (const Step& s : c.edits) {
      value += 0.1;
      Edit(s.param, value, s.seconds);
    }
    EXPECT_EQ(UndoSteps(), c.steps) << c.what;
    now_ += 10;
  }
}

TEST_F(UndoHistory, OneStepPerGestureWhateverItPasses) {
  plug_->BeginEditGesture(kCutoff);
  for (int i = 1; i <= 20; ++i) Edit(kCutoff, i / 40.0, 2.0);  // slow drag: pauses do not split
  plug_->EndEditGesture(kCutoff);
  EXPECT_EQ(UndoSteps(), 1u);
  plug_->BeginEditGesture(kCutoff);
  Edit(kCutoff, 0.9, 0.1);
  plug_->EndEditGesture(kCutoff);
  EXPECT_EQ(UndoSteps(), 2u);
  Undo();
  EXPECT_DOUBLE_EQ(Normalised(kCutoff), 0.5);
  plug_->EndEditGesture(kCutoff);  // an unmatched end is harmless
  EXPECT_EQ(plug_->GestureDepth, 0);
}

TEST_F(UndoHistory, AnUndoDuringADragStartsANewStepForTheRestOfIt) {
  const double before = Normalised(kCutoff);
  plug_->BeginEditGesture(kCutoff);
  Edit(kCutoff, 0.2);
  Undo();  // a shortcut while the knob is held
  Edit(kCutoff, 0.3, 0.1);
  plug_->EndEditGesture(kCutoff);
  EXPECT_TRUE(plug_->RedoStack.empty());  // the redo would otherwise drop the rest of the drag
  EXPECT_EQ(UndoSteps(), 1u);
  Undo();
  EXPECT_DOUBLE_EQ(Normalised(kCutoff), before);
}

TEST_F(UndoHistory, NoStepForNoChange) {
  const double current = Normalised(kCutoff);
  Edit(kCutoff, current + 5e-10);
  EXPECT_EQ(UndoSteps(), 0u);
  Edit(kCutoff, current + 1e-6);
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(UndoHistory, UndoNeverTouchesPowerOrTheUnitSettings) {
  Edit(kCutoff, 0.1);
  MoveUnitSettings();
  const Values moved = Current();
  Undo();
  const Values after = Current();
  for (int i = SoundParamCount; i < ParamCount; ++i) EXPECT_EQ(after[i], moved[i]) << i;
}

TEST_F(UndoHistory, AfterAWholeSoundOperationTheNextEditIsANewStep) {
  Edit(kCutoff, 0.1);
  plug_->SendEditorMessage(MsgInitPatch, -1, 0, nullptr);
  EXPECT_EQ(UndoSteps(), 2u);
  Edit(kCutoff, 0.2, 0.1);
  EXPECT_EQ(UndoSteps(), 3u);
}

TEST_F(UndoHistory, SlotsCompareTwoVersionsOfASound) {
  Edit(kCutoff, 0.3);
  plug_->UndoStack.clear();
  const Values a = Current();
  Slot(1);  // A to an empty B: A stored, nothing changes, no step
  EXPECT_TRUE(plug_->Slots[0].filled);
  EXPECT_FALSE(plug_->Slots[1].filled);
  EXPECT_EQ(plug_->CurrentSlot, 1);
  EXPECT_EQ(Current(), a);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_TRUE(plug_->SlotChanged.exchange(false));

  Edit(kResonance, 0.9, 1.0);
  const Values b = Current();
  plug_->UndoStack.clear();
  Slot(0);  // back to A: B stored, A restored with one step
  EXPECT_EQ(Current(), a);
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_EQ(plug_->LastEditedParam, -1);
  Slot(0);  // already there: nothing
  EXPECT_EQ(UndoSteps(), 1u);
  Slot(-1);  // toggles to B
  EXPECT_EQ(plug_->CurrentSlot, 1);
  EXPECT_EQ(Current(), b);
  Slot(5);  // 2 or more: B, already current
  EXPECT_EQ(plug_->CurrentSlot, 1);
  Slot(-7);
  EXPECT_EQ(plug_->CurrentSlot, 0);
  Undo();  // the slot switch is one step back
  EXPECT_EQ(Current(), b);
}

TEST_F(UndoHistory, SlotsLeavePowerAndTheUnitSettingsAlone) {
  Slot(1);
  Edit(kCutoff, 0.8);
  Slot(0);
  MoveUnitSettings();
  const Values moved = Current();
  Slot(1);
  for (int i = SoundParamCount; i < ParamCount; ++i) EXPECT_EQ(Current()[i], moved[i]) << i;
}

}  // namespace
}  // namespace ostrel::test
