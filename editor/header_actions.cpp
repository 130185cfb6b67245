// The header buttons' actions.
#include "editor/header_actions.h"

#include "core/control_tags.h"
#include "core/idle_tick.h"
#include "core/settings.h"
#include "core/undo_state.h"
#include "editor/rear_panel.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

void SendUndo(iplug::igraphics::IGEditorDelegate& plugin) {
  plugin.SendEditorMessage(MsgUndo, -1, 0, nullptr);
}

void SendRedo(iplug::igraphics::IGEditorDelegate& plugin) {
  plugin.SendEditorMessage(MsgRedo, -1, 0, nullptr);
}

bool CanUndo(const iplug::igraphics::IGEditorDelegate& plugin) {
  const auto* history = dynamic_cast<const UndoAvailability*>(&plugin);
  return history != nullptr && history->HasUndoStep();
}

bool CanRedo(const iplug::igraphics::IGEditorDelegate& plugin) {
  const auto* history = dynamic_cast<const UndoAvailability*>(&plugin);
  return history != nullptr && history->HasRedoStep();
}

void ToggleLettering(iplug::igraphics::IGEditorDelegate& plugin) {
  LatinLettering = !LatinLettering;
  try {
    SaveUiConfig();
  } catch (...) {
    // The lettering stays changed for the rest of the process.
  }
  PendingRebuild = &plugin;
}

void ToggleRearPanel(iplug::igraphics::IGraphics& g) {
  auto* rear = dynamic_cast<TzRear*>(g.ControlByTag(TagRearPanel));
  if (rear == nullptr) return;
  rear->SetHidden(!rear->IsHidden());
  g.MarkAllControlsDirty();
}

}  // namespace ostrel
