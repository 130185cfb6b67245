// The header buttons' actions.
#include "editor/header_actions.h"

#include "core/control_tags.h"
#include "core/editor_requests.h"
#include "core/settings.h"
#include "core/undo_state.h"
#include "editor/rear_panel.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

// Carries out the header buttons' actions. Undo and redo go to the plug-in as messages without
// data, while their availability is asked of it directly through UndoAvailability. The toggles
// change shared or control state themselves, and a failed save never stops them.
void SaveUiConfigQuietly() {
  try {
    SaveUiConfig();
  } catch (...) {
    // Out of memory making the path: the file is simply not written.
  }
}

void SendUndo(iplug::igraphics::IGEditorDelegate& plugin) {
  plugin.SendEditorMessage(MsgUndo, -1, 0, nullptr);
}

void SendRedo(iplug::igraphics::IGEditorDelegate& plugin) {
  plugin.SendEditorMessage(MsgRedo, -1, 0, nullptr);
}

bool CanUndo(const iplug::igraphics::IGEditorDelegate& plugin) {
  // A delegate that does not offer UndoAvailability casts to null and counts as having no step.
  const auto* history = dynamic_cast<const UndoAvailability*>(&plugin);
  return history != nullptr && history->HasUndoStep();
}

bool CanRedo(const iplug::igraphics::IGEditorDelegate& plugin) {
  const auto* history = dynamic_cast<const UndoAvailability*>(&plugin);
  return history != nullptr && history->HasRedoStep();
}

void ToggleLettering(iplug::igraphics::IGEditorDelegate& plugin) {
  LatinLettering = !LatinLettering;
  SaveUiConfigQuietly();
  // Only records which plug-in's editor is to be rebuilt; nothing is rebuilt inside this call.
  PendingRebuild = &plugin;
}

void ToggleRearPanel(iplug::igraphics::IGraphics& g) {
  auto* rear = dynamic_cast<TzRear*>(g.ControlByTag(TagRearPanel));
  if (rear == nullptr) return;
  rear->SetHidden(!rear->IsHidden());
  g.MarkAllControlsDirty();
}

}  // namespace ostrel
