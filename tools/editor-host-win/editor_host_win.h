// The host side of a plug-in editor on Windows: a top-level window, an IPlugFrame that resizes
// it, and the message loop a Windows host runs on its GUI thread (no run loop is offered).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/plug_view.h"
#include "tools/editor-host/png_argb.h"
#include "tools/host/plugin_host.h"

namespace ostrel::host {

// Dispatches the thread's window messages (translated, as a host's loop does) for `seconds`,
// or until `done` answers true.
void PumpMessages(double seconds, const std::function<bool()>& done = nullptr);

// SendInput records: a mouse event where the pointer is, with `data` the wheel's amount; a key,
// with `scan` a UTF-16 unit when `flags` holds KEYEVENTF_UNICODE.
INPUT MouseInput(DWORD flags, DWORD data = 0);
INPUT KeyInput(WORD vk, bool up, WORD scan = 0, DWORD flags = 0);
// A key pressed and released inside its modifiers (released in reverse order).
std::vector<INPUT> KeyStroke(WORD vk, const std::vector<WORD>& mods);
// Text as an input method types it: VK_PACKET and UTF-16 units, surrogate pairs included.
std::vector<INPUT> TextInputs(const std::wstring& text);

// The plug-in's window on screen: a top-level window whose client area is width x height.
class HostWindow {
 public:
  static std::unique_ptr<HostWindow> Create(int width, int height, std::string& error);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  void* Handle() const { return hwnd_; }
  // The plug-in's child window, or null.
  void* Child() const;
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The client area's pixels as they are on screen (the child included), as ARGB32.
  bool Grab(std::vector<uint32_t>& argb, int& width, int& height) const;

 private:
  HostWindow() = default;
  void* hwnd_ = nullptr;
  int width_ = 0, height_ = 0;
};

// One open editor: the view from createView("editor") attached to a HostWindow, with a frame
// that resizes the window and calls onSize back at once.
class EditorSession final : public Steinberg::IPlugFrame {
 public:
  // Creates the view, checks "HWND", gives the content scale when `scale` > 0, sets the frame,
  // attaches and sizes the window: a new one, or `into` (borrowed, kept after the session) as a
  // host that keeps its frame window does. Under Wine without a window manager a top-level
  // window takes two seconds to go, so tests that open many editors keep one.
  static std::unique_ptr<EditorSession> Open(HostInstance& instance, std::string& error,
                                             float scale = 0.f, HostWindow* into = nullptr);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return 1; }  // owned by the caller
  Steinberg::uint32 release() override { return 1; }
  Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  Steinberg::IPlugView* View() const { return view_; }
  HostWindow& Window() { return *windowIn_; }
  const std::vector<Steinberg::ViewRect>& ResizeRequests() const { return requests_; }
  // The host resizing its window: checkSizeConstraint, then onSize with what the view allowed.
  bool HostResize(int width, int height, Steinberg::ViewRect* given = nullptr);
  // Removes and releases the view (the destructor does it too).
  void Close();

 private:
  EditorSession() = default;
  Steinberg::IPlugView* view_ = nullptr;
  std::unique_ptr<HostWindow> window_;  // owned, when the session made it
  HostWindow* windowIn_ = nullptr;      // the one in use
  std::vector<Steinberg::ViewRect> requests_;
  bool attached_ = false;
};

}  // namespace ostrel::host
