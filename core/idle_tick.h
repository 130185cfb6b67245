// The idle tick and the editor's open and close hooks: the process-wide open and rebuild
// requests that controls post, carried out a few ticks later outside any mouse event.
//
// Threads: everything here runs on the host's UI thread. The requests are plain process-wide
// variables shared by every instance in the module; the only data taken from another thread is
// the audio thread's meter snapshot, copied under its sequence counter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace iplug::igraphics {
class IGEditorDelegate;
}

namespace ostrel {

class Ostrel;

enum class DeferredOpenKind : int32_t {
  None = 0,
  WebLink = 1,  // a web or mail address, handed to the desktop opener
  Folder = 2,   // a folder, shown in the file manager
};

// A link or folder to open once the mouse event that asked for it is long over.
struct DeferredOpenRequest {
  static constexpr int kTextCapacity = 1024;  // 1023 bytes and the terminating zero
  DeferredOpenKind kind = DeferredOpenKind::None;
  char text[kTextCapacity] = {};
  int countdown = 0;  // idle ticks still to wait
  // The instance whose editor carries it out; compared only, never called through.
  const iplug::igraphics::IGEditorDelegate* owner = nullptr;
};

// UI thread: the one pending open request of the process; a later post replaces it.
extern DeferredOpenRequest PendingOpen;
// UI thread: the instance whose editor is rebuilt at its next idle tick, or null.
extern const iplug::igraphics::IGEditorDelegate* PendingRebuild;

// Idle ticks between posting an open request and carrying it out.
inline constexpr int kDeferredOpenTicks = 5;

// Posts `text` (cut to 1023 bytes) for `owner`'s editor to open after kDeferredOpenTicks ticks,
// replacing any earlier request. UI thread.
void PostDeferredOpen(const iplug::igraphics::IGEditorDelegate& owner, DeferredOpenKind kind,
                      std::string_view text);

// Carries out a due request. By default the desktop opener (OpenWebLink, ShowInFileExplorer);
// tests install a recorder. UI thread.
using DeferredOpener = std::function<void(DeferredOpenKind kind, const std::string& text)>;
// Replaces the opener; an empty function restores the desktop opener. UI thread.
void SetDeferredOpener(DeferredOpener opener);

// Drops the rebuild and the open request this instance holds (its editor closes or it goes
// away). UI thread.
void CancelEditorRequests(const iplug::igraphics::IGEditorDelegate& owner);

// The on-screen keyboard as the idle tick sees it: the four words of held MIDI notes it shows,
// bit (k mod 32) of word k / 32 for note k. The control tagged TagKeyboard offers it; the tick
// finds it through Ostrel::HeldKeysHook and repaints it through IEditorControls.
class HeldKeysDisplay {
 public:
  virtual uint32_t HeldKeyWord(int word) const = 0;
  // Stores a word without redrawing; the tick marks the control dirty once afterwards.
  virtual void StoreHeldKeyWord(int word, uint32_t bits) = 0;

 protected:
  ~HeldKeysDisplay() = default;
};

// The keyboard's copy of the meter snapshot is refreshed at most this often.
inline constexpr double kSnapshotCopyIntervalSeconds = 0.03;

// Sends the current slot to the A/B buttons and the preset name to the preset field; nothing
// while the editor is closed. UI thread.
void SyncEditorControls(Ostrel& plug);

}  // namespace ostrel
