// The editor's requests to the plug-in: a link or folder to open and an editor to rebuild, posted
// by controls inside a mouse event and carried out by the idle tick a few ticks later.
//
// [ui-thread] throughout. The requests are plain process-wide variables shared by every instance
// in the module; they name the instance whose editor posted them.
#pragma once

#include <cstdint>
#include <string_view>

namespace iplug::igraphics {
class IGEditorDelegate;
}

namespace ostrel {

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

// [ui-thread] The one pending open request of the process; a later post replaces it.
extern DeferredOpenRequest PendingOpen;
// [ui-thread] The instance whose editor is rebuilt at its next idle tick, or null.
extern const iplug::igraphics::IGEditorDelegate* PendingRebuild;

// Idle ticks between posting an open request and carrying it out.
inline constexpr int kDeferredOpenTicks = 5;

// Posts `text` (cut to 1023 bytes) for `owner`'s editor to open after kDeferredOpenTicks ticks,
// replacing any earlier request. [ui-thread]
void PostDeferredOpen(const iplug::igraphics::IGEditorDelegate& owner, DeferredOpenKind kind,
                      std::string_view text);

// Drops the rebuild and the open request this instance holds (its editor closes or it goes
// away). [ui-thread]
void CancelEditorRequests(const iplug::igraphics::IGEditorDelegate& owner);

}  // namespace ostrel
