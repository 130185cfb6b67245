// The editor's Win32 window: a child of the host's window showing the graphics context's image
// surface, turning window messages into editor input, and ticking the frames on its own timer
// (Windows hosts offer no run loop).
//
// Threads: everything here runs on the thread that made the window (the host's UI thread); the
// window's messages come on it through the host's message loop; there is no thread of our own.
#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/icontrol.h"
#include "platform/graphics/igraphics.h"
#include "platform/graphics/win32_keys.h"

namespace iplug::igraphics {

class Win32Window : public IGraphicsPlatform {
 public:
  // Creates a visible WS_CHILD window of `parent` (an HWND) the size of the graphics target, and
  // starts its frame timer at `fps`. Null when `parent` is no window or none can be made.
  static std::unique_ptr<Win32Window> Create(void* parent, IGraphics& graphics, int fps);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void* Handle() const { return hwnd_; }
  // Sizes the window in device pixels.
  void SetPixelSize(int width, int height);
  // Called with the wanted device-pixel size when the editor asks the host to resize.
  std::function<void(int, int)> onHostResizeRequest;

  // IGraphicsPlatform
  void PresentRects(const std::vector<IRECT>& pixelRects) override;
  void HideCursor(bool hide) override;
  float ScreenScale() const override;
  void RequestHostResize(int pixelWidth, int pixelHeight) override;

  // The window procedure's work; public for the procedure only. `window` is this object's
  // window, handed over from its first message on (before CreateWindowExW returns).
  long long HandleMessage(void* window, unsigned message, unsigned long long wParam,
                          long long lParam);

 private:
  explicit Win32Window(IGraphics& graphics) : graphics_(graphics) {}
  bool Open(void* parent, int fps);
  void Paint();
  void PointerAt(long long lParam, float& x, float& y) const;
  MouseMods Mods(unsigned long long wParam) const;
  void Press(long long lParam, unsigned long long wParam, bool right);
  void Release(long long lParam, unsigned long long wParam, bool right);
  void Move(long long lParam, unsigned long long wParam);
  // A held press whose release will not come (capture taken away, mode cancelled, hidden).
  void LoseCapture();
  bool Key(unsigned message, unsigned long long wParam, long long lParam);
  bool SendKey(const IKeyPress& key, bool up);
  void Forward(unsigned message, unsigned long long wParam, long long lParam);

  void* hwnd_ = nullptr;  // HWND, kept opaque so windows.h stays out of this header
  IGraphics& graphics_;
  bool cursorLocked_ = false;
  bool tracking_ = false;    // asked for WM_MOUSELEAVE
  bool releasing_ = false;   // our own ReleaseCapture is running
  bool forwarding_ = false;  // a key is on its way to the host's window
  int buttonsHeld_ = 0;
  int lockX_ = 0, lockY_ = 0;  // client pixels the hidden pointer is held at
  float virtualX_ = 0.f, virtualY_ = 0.f;
  float pointerX_ = 0.f, pointerY_ = 0.f;
  // The key-down whose character WM_CHAR will bring, with its lParam for the host.
  unsigned pendingVk_ = 0;
  long long pendingLParam_ = 0;
  Utf16Joiner joiner_;
};

}  // namespace iplug::igraphics
