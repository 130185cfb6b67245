// The idle tick and the editor's open and close hooks: they carry out the editor's requests
// (core/editor_requests.h) outside any mouse event, hand the held keys to the editor's keyboard
// (core/held_keys_display.h) and keep the A/B buttons and the preset field in step.
//
// Threads: [ui-thread] everything here; the only data taken from another thread is the audio
// thread's meter snapshot, copied under its sequence counter.
#pragma once

#include <functional>
#include <string>

#include "core/editor_requests.h"

namespace ostrel {

class Ostrel;

// Carries out a due request. By default the desktop opener (OpenWebLink, ShowInFileExplorer);
// tests install a recorder. [ui-thread]
using DeferredOpener = std::function<void(DeferredOpenKind kind, const std::string& text)>;
// Replaces the opener; an empty function restores the desktop opener. [ui-thread]
void SetDeferredOpener(DeferredOpener opener);

// The keyboard's copy of the meter snapshot is refreshed at most this often.
inline constexpr double kSnapshotCopyIntervalSeconds = 0.03;

// Sends the current slot to the A/B buttons and the preset name to the preset field; nothing
// while the editor is closed. [ui-thread]
void SyncEditorControls(Ostrel& plug);

}  // namespace ostrel
