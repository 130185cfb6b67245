// The editor's X11 window: a child of the host's window on our own display connection, showing
// the graphics context's image surface and turning X events into editor input.
//
// Threads: [ui-thread], everything here runs on the host's UI thread, driven by the host's run loop
// (the connection's file descriptor and the frame timer), except the key decoder: a thread of its
// own on a second connection that looks each key event up the moment it arrives (see the .cpp).
#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/icontrol.h"
#include "platform/graphics/igraphics.h"

namespace iplug::igraphics {

// The editor key record for an X key event. `baseKeysym` is the key's symbol in the first group
// without modifiers (so letters keep their Latin code on any layout), `typedKeysym` the symbol the
// layout types with the current modifiers, `state` the X modifier mask.
IKeyPress TranslateXKey(unsigned long baseKeysym, unsigned long typedKeysym, unsigned int state);

// The Unicode code point a keysym types, or 0 when it types none we know.
char32_t KeysymToCodepoint(unsigned long keysym);

class KeyDecoder;

class X11Window : public IGraphicsPlatform {
 public:
  // Opens a connection to the default display and creates a mapped child window of `parent` the
  // size of the graphics target. Null when there is no display or no such parent.
  static std::unique_ptr<X11Window> Create(unsigned long parent, IGraphics& graphics);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // The connection's file descriptor, for the host's run loop.
  int ConnectionFd() const;
  unsigned long WindowId() const { return window_; }
  // Handles every queued X event (input goes to the graphics context). [ui-thread]
  void ProcessEvents();
  // Sizes the window in device pixels.
  void SetPixelSize(int width, int height);
  // Called with the wanted device-pixel size when the editor asks the host to resize.
  std::function<void(int, int)> onHostResizeRequest;

  // IGraphicsPlatform
  void PresentRects(const std::vector<IRECT>& pixelRects) override;
  void HideCursor(bool hide) override;
  // The canvas draws in device pixels: the editor's draw scale already counts them, and the
  // host sizes its window in them too.
  float ScreenScale() const override { return 1.f; }
  void RequestHostResize(int pixelWidth, int pixelHeight) override;

 private:
  X11Window(void* display, unsigned long parent, IGraphics& graphics);
  bool Open(unsigned long parent);
  void HandleEvent(void* event);
  void PointerAt(int px, int py, float& x, float& y) const;
  void PresentAll();

  void* display_ = nullptr;  // Display*, kept opaque so X's macros stay out of this header
  unsigned long parent_ = 0;
  unsigned long window_ = 0;
  void* gc_ = nullptr;
  void* image_ = nullptr;  // XImage* over the cairo surface's pixels
  const void* imageSurface_ = nullptr;
  unsigned long blankCursor_ = 0;
  IGraphics& graphics_;
  bool cursorLocked_ = false;
  int lockX_ = 0, lockY_ = 0;
  float virtualX_ = 0.f, virtualY_ = 0.f;  // editor units while the pointer is held in place
  float pointerX_ = 0.f, pointerY_ = 0.f;
  std::unique_ptr<KeyDecoder> keys_;  // null when its connection or thread could not start
};

}  // namespace iplug::igraphics
