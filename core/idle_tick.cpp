// The idle tick and the editor's open and close hooks, which carry out the editor's requests.
#include "core/idle_tick.h"

#include <cmath>

#include "core/audio_driver.h"
#include "core/control_tags.h"
#include "core/editor_size.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "platform/os/desktop_open.h"
#include "platform/os/steady_clock.h"

namespace ostrel {

namespace {

DeferredOpener& InstalledOpener() {
  static DeferredOpener opener;
  return opener;
}

void OpenNow(DeferredOpenKind kind, const std::string& text) {
  if (const DeferredOpener& opener = InstalledOpener()) {
    opener(kind, text);
    return;
  }
  if (kind == DeferredOpenKind::WebLink)
    iplug::OpenWebLink(text);
  else if (kind == DeferredOpenKind::Folder)
    iplug::ShowInFileExplorer(text);
}

void ClearPendingOpen() {
  PendingOpen.kind = DeferredOpenKind::None;
  PendingOpen.text[0] = '\0';
  PendingOpen.countdown = 0;
  PendingOpen.owner = nullptr;
}

void SendCurrentSlot(Ostrel& plug) {
  const int32_t slot = plug.CurrentSlot;
  plug.SendControlMessage(TagSlotA, MsgCurrentSlot, sizeof slot, &slot);
  plug.SendControlMessage(TagSlotB, MsgCurrentSlot, sizeof slot, &slot);
}

// The request runs at the tick whose countdown was 1 or less before it went down.
void TickPendingOpen(Ostrel& plug) {
  if (PendingOpen.owner != &plug || !plug.EditorIsOpen()) return;
  const int before = PendingOpen.countdown--;
  if (before > 1) return;
  const DeferredOpenKind kind = PendingOpen.kind;
  const std::string text = PendingOpen.text;
  ClearPendingOpen();
  // The opener may take the focus away: no control may stay held by the press that asked.
  if (iplug::IEditorControls* editor = plug.EditorControls()) editor->ReleaseMouseCapture();
  OpenNow(kind, text);
}

// The settings an editor's panel was drawn with.
void RememberBuildSettings(Ostrel& plug) {
  plug.EditorBuiltLatin = LatinLettering;
  plug.EditorBuiltTheme = ThemeSetting;
}

// The lettering and theme are process-wide but a rebuild request names one instance: another
// open editor finds out here that its panel shows old settings.
bool BuiltWithOldSettings(const Ostrel& plug) {
  return plug.EditorBuiltLatin != LatinLettering || plug.EditorBuiltTheme != ThemeSetting;
}

void TickPendingRebuild(Ostrel& plug) {
  if (!plug.EditorIsOpen()) return;
  if (PendingRebuild != &plug && !BuiltWithOldSettings(plug)) return;
  if (PendingRebuild == &plug) PendingRebuild = nullptr;
  iplug::IEditorControls* editor = plug.EditorControls();
  if (editor == nullptr) return;
  RememberBuildSettings(plug);
  editor->RemoveEveryControl();
  plug.RunLayoutHook();
  plug.PushAllParamsToControls();
  editor->MarkAllControlsDirty();
  SyncEditorControls(plug);
}

void TickHeldKeys(Ostrel& plug) {
  iplug::IEditorControls* editor = plug.EditorControls();
  if (editor == nullptr || !plug.HeldKeysHook) return;
  HeldKeysDisplay* keyboard = plug.HeldKeysHook();
  if (keyboard == nullptr) return;
  const double now = iplug::SteadyClockSeconds();
  if (now - plug.LastSnapshotCopyTime > kSnapshotCopyIntervalSeconds) {
    // A writer mid-block makes an attempt fail; after eight the previous copy stays.
    for (int attempt = 0; attempt < 8; ++attempt)
      if (CopyMeterSnapshot(plug, plug.MeterSnapshotCopy)) break;
    plug.LastSnapshotCopyTime = now;
  }
  bool changed = false;
  for (int word = 0; word < 4; ++word) {
    const uint32_t held = plug.MeterSnapshotCopy.heldKeys[word];
    if (keyboard->HeldKeyWord(word) == held) continue;
    keyboard->StoreHeldKeyWord(word, held);
    changed = true;
  }
  if (changed) editor->MarkControlDirty(TagKeyboard);
}

}  // namespace

void SetDeferredOpener(DeferredOpener opener) {
  InstalledOpener() = std::move(opener);
}

void SyncEditorControls(Ostrel& plug) {
  if (!plug.EditorIsOpen()) return;
  SendCurrentSlot(plug);
  plug.SendControlMessage(TagPresetField, MsgPresetName,
                          static_cast<int>(plug.PresetName.size() + 1), plug.PresetName.c_str());
}

// [ui-thread], every 20 ms whether the editor is open or not. Called from the host's run loop:
// nothing may escape.
void Ostrel::TickIdle() {
  try {
    FinishGeneration();
    TickPendingOpen(*this);
    TickPendingRebuild(*this);
    TickHeldKeys(*this);
    if (SlotChanged.exchange(false) && EditorIsOpen()) SendCurrentSlot(*this);
  } catch (...) {
  }
}

// [ui-thread] the editor was created and laid out.
void Ostrel::HandleEditorOpened() {
  RememberBuildSettings(*this);
  PushAllParamsToControls();
  SyncEditorControls(*this);
}

// [ui-thread] the editor is about to close; its graphics still exist.
void Ostrel::HandleEditorClosing() {
  if (const iplug::IEditorControls* editor = EditorControls()) {
    const float scale = editor->EditorDrawScale();
    if (std::fabs(scale - UiScale) > 0.004f && scale >= kEditorMinScale &&
        scale <= kEditorMaxScale) {
      UiScale = scale;
      try {
        SaveUiConfig();
      } catch (...) {
        // The scale stays in memory for the rest of the process.
      }
    }
  }
  CancelEditorRequests(*this);
}

}  // namespace ostrel
