// What the header tests share: a stand-in plug-in that records the editor's messages and tells
// the undo buttons what it is told, the header's controls found on a built editor, and a
// recorder in place of the desktop opener.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/idle_tick.h"
#include "core/undo_state.h"
#include "editor/gen_button.h"
#include "editor/head_strip.h"
#include "editor/header_buttons.h"
#include "editor/layout.h"
#include "editor/settings_menu.h"
#include "editor/welcome_card.h"
#include "platform/graphics/igraphics.h"
#include "tests/editor/editor_harness.h"

namespace ostrel::test {

// The real layout on a recording plug-in: every editor message becomes a line ("msg 114 1" for
// a 4-byte int, "msg 117" without data); the undo buttons ask `undo` and `redo`.
class MessageDelegate : public RecordingDelegate, public UndoAvailability {
 public:
  MessageDelegate() : RecordingDelegate(55) {
    MakeGraphicsHook = [this] {
      return iplug::igraphics::CreateWindowGraphics(*this, 1488, 680, 60, 1.f);
    };
    LayoutHook = [this](iplug::igraphics::IGraphics* g) { BuildEditorLayout(*this, *g); };
  }
  bool HandleEditorMessage(int msgTag, int, int dataSize, const void* data) override {
    std::string line = "msg " + std::to_string(msgTag);
    if (dataSize == 4 && data != nullptr) {
      int32_t v = 0;
      std::memcpy(&v, data, 4);
      line += " " + std::to_string(v);
    }
    messages.push_back(line);
    return true;
  }
  bool HasUndoStep() const override { return undo; }
  bool HasRedoStep() const override { return redo; }

  std::vector<std::string> messages;
  bool undo = false, redo = false;
};

// The first control of type T on the editor, or null.
template <class T>
T* FindControl(iplug::igraphics::IGraphics& g) {
  for (int i = 0; i < g.ControlCount(); ++i)
    if (auto* c = dynamic_cast<T*>(g.ControlAt(i))) return c;
  return nullptr;
}

// Every opened link or folder, as "web <text>" or "folder <text>"; the desktop opener is put
// back afterwards.
class OpenRecorder {
 public:
  OpenRecorder() {
    SetDeferredOpener([this](DeferredOpenKind kind, const std::string& text) {
      opened.push_back((kind == DeferredOpenKind::Folder ? "folder " : "web ") + text);
    });
  }
  ~OpenRecorder() {
    SetDeferredOpener(nullptr);
    PendingOpen = DeferredOpenRequest{};
  }
  OpenRecorder(const OpenRecorder&) = delete;
  OpenRecorder& operator=(const OpenRecorder&) = delete;

  std::vector<std::string> opened;
};

}  // namespace ostrel::test
