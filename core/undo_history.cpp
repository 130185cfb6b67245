// The undo and redo history, the grouping of editor edits into undo steps, and the A/B slots.
// [ui-thread] throughout; none of it is saved with the state.
#include <cmath>

#include "core/control_tags.h"
#include "core/ostrel.h"

namespace ostrel {

namespace {

constexpr size_t kMaxUndoSteps = 64;
// Edits of one parameter further apart than this start a new undo step.
constexpr double kEditGroupSeconds = 0.6;
// Normalised changes this small are no change.
constexpr double kNoChange = 1e-9;

UndoSnapshot CurrentValues(Ostrel& plug) {
  UndoSnapshot snapshot;
  for (int i = 0; i < ParamCount; ++i) snapshot.values[i] = plug.GetParam(i)->Value();
  return snapshot;
}

bool IsSoundParam(int index) {
  return index >= 0 && index < SoundParamCount;
}

}  // namespace

void Ostrel::PushUndoSnapshot() {
  UndoStack.push_back(CurrentValues(*this));
  if (UndoStack.size() > kMaxUndoSteps) UndoStack.erase(UndoStack.begin());
  RedoStack.clear();
  // A whole-sound step taken while a control is held: the rest of the drag is a step of its own.
  UndoTakenInGesture = false;
  RefreshUndoButtons();
}

void Ostrel::ApplySnapshot(const UndoSnapshot& snapshot) {
  ApplyingSnapshot = true;
  for (int i = 0; i < SoundParamCount; ++i)
    if (GetParam(i)->Value() != snapshot.values[i]) SetParamAndNotify(*this, i, snapshot.values[i]);
  ApplyingSnapshot = false;
  LastEditedParam = -1;
  UndoTakenInGesture = false;
}

void Ostrel::RefreshUndoButtons() {
  iplug::IEditorControls* editor = EditorControls();
  if (editor == nullptr) return;
  for (const int tag : {TagUndo, TagRedo}) editor->MarkControlDirty(tag);
}

void Ostrel::StoreABSlot(int slot) {
  ABSlot& target = Slots[slot];
  const UndoSnapshot values = CurrentValues(*this);
  std::copy(std::begin(values.values), std::end(values.values), std::begin(target.values));
  target.filled = true;
}

namespace {

// Undo and redo: the current values go onto `to` and the newest step of `from` is applied.
// One entry moves between the stacks, so their total stays within the limit.
void MoveStep(Ostrel& plug, std::vector<UndoSnapshot>& from, std::vector<UndoSnapshot>& to) {
  if (from.empty()) return;
  to.push_back(CurrentValues(plug));
  const UndoSnapshot step = from.back();
  from.pop_back();
  plug.ApplySnapshot(step);
  plug.RefreshUndoButtons();
}

}  // namespace

void Ostrel::Undo() {
  MoveStep(*this, UndoStack, RedoStack);
}

void Ostrel::Redo() {
  MoveStep(*this, RedoStack, UndoStack);
}

void Ostrel::SelectSlot(int32_t value) {
  const int target = value < 0 ? 1 - CurrentSlot : (value == 0 ? 0 : 1);
  if (target == CurrentSlot) return;
  StoreABSlot(CurrentSlot);
  if (Slots[target].filled) {
    PushUndoSnapshot();
    for (int i = 0; i < SoundParamCount; ++i) SetParamAndNotify(*this, i, Slots[target].values[i]);
    LastEditedParam = -1;
  }
  CurrentSlot = target;
  SlotChanged.exchange(true);
}

void Ostrel::BeginEditGesture(int paramIdx) {
  if (GestureDepth == 0) UndoTakenInGesture = false;
  ++GestureDepth;
  iplug::IPlugAPIBase::BeginEditGesture(paramIdx);
}

void Ostrel::SetParamFromEditor(int paramIdx, double normalised) {
  // Before the value is stored, so that the step holds the value before the change.
  const iplug::IParam* param = GetParam(paramIdx);
  if (!ApplyingSnapshot && IsSoundParam(paramIdx) && param != nullptr &&
      std::fabs(normalised - param->NormalisedValue()) > kNoChange) {
    const double now = EditClockSeconds();
    if (GestureDepth < 1) {
      if (paramIdx != LastEditedParam || now - LastEditTime > kEditGroupSeconds) PushUndoSnapshot();
    } else if (!UndoTakenInGesture) {
      PushUndoSnapshot();
      UndoTakenInGesture = true;
    }
    LastEditTime = now;
    LastEditedParam = paramIdx;
  }
  iplug::IPlugAPIBase::SetParamFromEditor(paramIdx, normalised);
}

void Ostrel::EndEditGesture(int paramIdx) {
  if (GestureDepth > 0) --GestureDepth;
  iplug::IPlugAPIBase::EndEditGesture(paramIdx);
}

}  // namespace ostrel
