// The editor's requests: the process-wide open and rebuild requests, posted and cancelled.
#include "core/editor_requests.h"

#include <algorithm>
#include <cstring>

namespace ostrel {

// Keeps one open request and one rebuild request for the whole process: a post overwrites the
// request before it, and a cancel clears a request only when its owner matches.
DeferredOpenRequest PendingOpen;
const iplug::igraphics::IGEditorDelegate* PendingRebuild = nullptr;

void PostDeferredOpen(const iplug::igraphics::IGEditorDelegate& owner, DeferredOpenKind kind,
                      std::string_view text) {
  const size_t n =
      std::min(text.size(), static_cast<size_t>(DeferredOpenRequest::kTextCapacity - 1));
  std::memcpy(PendingOpen.text, text.data(), n);
  PendingOpen.text[n] = '\0';
  PendingOpen.kind = kind;
  PendingOpen.countdown = kDeferredOpenTicks;
  PendingOpen.owner = &owner;
}

void CancelEditorRequests(const iplug::igraphics::IGEditorDelegate& owner) {
  if (PendingRebuild == &owner) PendingRebuild = nullptr;
  if (PendingOpen.owner == &owner) {
    // The text and countdown may keep their old values, because the idle tick tests the owner
    // before it reads them.
    PendingOpen.owner = nullptr;
    PendingOpen.kind = DeferredOpenKind::None;
  }
}

}  // namespace ostrel
