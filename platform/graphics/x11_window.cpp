// The editor's X11 child window: presenting the canvas and translating X input.
#include "platform/graphics/x11_window.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/text/utf8.h"

namespace iplug::igraphics {
namespace {

// Shows the canvas in a child window of the host's and feeds X input to IGraphics. Create opens a
// separate X connection and Open makes the window on it; after that the caller runs ProcessEvents,
// which drains the queue through HandleEvent. Pixels go the other way: PresentRects wraps the
// cairo target's memory in an XImage and copies rectangles of it to the window. Window coordinates
// are pixels, and canvas coordinates are pixels divided by the draw scale. While HideCursor has
// locked the pointer, moves are tracked in a virtual position instead of pointerX_ and pointerY_.
Display* Dpy(void* d) {
  return static_cast<Display*>(d);
}

// While alive, X errors on our own connection are ignored (Xlib's default handler would end the
// host's process); errors on other connections go to the handler that was installed before.
// Errors are asynchronous, so the scope syncs before it restores the host's handler.
class XErrorScope {
 public:
  explicit XErrorScope(Display* dpy) : dpy_(dpy) {
    // Live scopes form a stack through outer_, with current_ at the top, so they must end in the
    // reverse order of their creation.
    outer_ = current_;
    current_ = this;
    previous_ = XSetErrorHandler(&Handle);
  }
  ~XErrorScope() {
    XSync(dpy_, False);
    XSetErrorHandler(previous_);
    current_ = outer_;
  }
  XErrorScope(const XErrorScope&) = delete;
  XErrorScope& operator=(const XErrorScope&) = delete;

 private:
  static int Handle(Display* dpy, XErrorEvent* error) {
    // The whole stack is searched because scopes nest: ProcessEvents holds one while PresentRects
    // opens another.
    for (XErrorScope* s = current_; s != nullptr; s = s->outer_)
      if (s->dpy_ == dpy) return 0;
    XErrorScope* innermost = current_;
    return innermost != nullptr && innermost->previous_ != nullptr
               ? innermost->previous_(dpy, error)
               : 0;
  }

  // [ui-thread] only, like every X call here.
  static inline XErrorScope* current_ = nullptr;
  Display* dpy_;
  XErrorScope* outer_ = nullptr;
  XErrorHandler previous_ = nullptr;
};

// X fills state with the buttons and modifiers held just before the event, so a press lacks its
// own button here and a release still has it. HandleEvent therefore sets left and right itself for
// both.
MouseMods ModsFromState(unsigned int state) {
  MouseMods m;
  m.left = (state & Button1Mask) != 0;
  m.right = (state & Button3Mask) != 0;
  m.shift = (state & ShiftMask) != 0;
  m.ctrl = (state & ControlMask) != 0;
  m.alt = (state & Mod1Mask) != 0;
  return m;
}

}  // namespace

char32_t KeysymToCodepoint(unsigned long ks) {
  if ((ks >= 0x20 && ks <= 0x7E) || (ks >= 0xA0 && ks <= 0xFF)) return static_cast<char32_t>(ks);
  // Keysyms of the form 0x01000000 + code point name Unicode characters directly.
  if ((ks & 0xFF000000UL) == 0x01000000UL) return static_cast<char32_t>(ks & 0x00FFFFFFUL);
  // The legacy Cyrillic block: the letters in their Unicode order.
  if (ks >= XK_Cyrillic_yu && ks <= XK_Cyrillic_HARDSIGN) {
    // Neighbouring keysyms are not neighbouring code points (entry 0 is 0x044E, entry 1 is
    // 0x0430), so the order of this table matters and a plain offset would not do.
    static const char32_t kCyrillic[] = {
        0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439,
        0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443,
        0x0436, 0x0432, 0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E,
        0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419, 0x041A,
        0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416,
        0x0412, 0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A};
    static_assert(sizeof kCyrillic / sizeof kCyrillic[0] ==
                  XK_Cyrillic_HARDSIGN - XK_Cyrillic_yu + 1);
    return kCyrillic[ks - XK_Cyrillic_yu];
  }
  if (ks == XK_Cyrillic_io) return 0x0451;
  if (ks == XK_Cyrillic_IO) return 0x0401;
  return 0;
}

// Takes the key code from baseKeysym and the text from typedKeysym. With Shift and the A key these
// are XK_a and XK_A, giving vk 65 and text "A"; without Shift the vk is the same and the text is
// "a".
IKeyPress TranslateXKey(unsigned long baseKeysym, unsigned long typedKeysym, unsigned int state) {
  IKeyPress key;
  key.shift = (state & ShiftMask) != 0;
  key.ctrl = (state & ControlMask) != 0;
  key.alt = (state & Mod1Mask) != 0;
  const unsigned long b = baseKeysym;
  if (b >= XK_a && b <= XK_z) {
    key.vk = static_cast<int>('A' + (b - XK_a));
  } else if (b >= XK_A && b <= XK_Z) {
    key.vk = static_cast<int>('A' + (b - XK_A));
  } else if (b >= XK_0 && b <= XK_9) {
    key.vk = static_cast<int>('0' + (b - XK_0));
  } else {
    switch (b) {
      case XK_Escape:
        key.vk = kVK_ESCAPE;
        break;
      case XK_Return:
      case XK_KP_Enter:
        key.vk = kVK_RETURN;
        break;
      case XK_Tab:
      case XK_ISO_Left_Tab:
        key.vk = kVK_TAB;
        break;
      case XK_BackSpace:
        key.vk = kVK_BACK;
        break;
      case XK_Delete:
      case XK_KP_Delete:
        key.vk = kVK_DELETE;
        break;
      case XK_Left:
        key.vk = kVK_LEFT;
        break;
      case XK_Up:
        key.vk = kVK_UP;
        break;
      case XK_Right:
        key.vk = kVK_RIGHT;
        break;
      case XK_Down:
        key.vk = kVK_DOWN;
        break;
      case XK_Prior:
        key.vk = kVK_PRIOR;
        break;
      case XK_Next:
        key.vk = kVK_NEXT;
        break;
      case XK_Home:
        key.vk = kVK_HOME;
        break;
      case XK_End:
        key.vk = kVK_END;
        break;
      case XK_space:
        key.vk = kVK_SPACE;
        break;
      default:
        key.vk = 0;
        break;
    }
  }
  // Keys that type nothing (arrows, Esc, Backspace...) carry an empty text.
  const char32_t cp = KeysymToCodepoint(typedKeysym);
  if (cp >= 0x20 && cp != 0x7F) {
    // Four bytes is the longest UTF-8 form, so with the terminator key.text needs room for five.
    char bytes[4];
    const int n = iplug::EncodeUtf8(cp, bytes);
    std::memcpy(key.text, bytes, static_cast<size_t>(n));
    key.text[n] = 0;
  }
  return key;
}

// The window's key events looked up the moment they arrive, on a connection and a thread of
// their own. A key's symbols depend on the keyboard mapping at the time of the key, but a client
// can only ask for the mapping as it is now. Tools that type text (xdotool and the like) map a
// spare key code to each character, press it and map it back a few milliseconds later; looked up
// after the editor's thread has painted a frame, the key already means nothing. This thread
// waits on its connection alone, so it reads each key while the mapping still holds; the
// window's own handling then takes the symbols found here for the same event, and looks the key
// up itself only when they are not there.
class KeyDecoder {
 public:
  struct Symbols {
    unsigned long typed = NoSymbol, base = NoSymbol;
  };

  static std::unique_ptr<KeyDecoder> Start(unsigned long window) {
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return nullptr;
    std::unique_ptr<KeyDecoder> d(new KeyDecoder(dpy));
    if (pipe2(d->wake_, O_CLOEXEC) != 0) {
      d->wake_[0] = d->wake_[1] = -1;
      return nullptr;
    }
    {
      XErrorScope errors(dpy);
      // Several clients may listen to one window's keys; each gets every key event.
      XSelectInput(dpy, window, KeyPressMask | KeyReleaseMask);
      // The keyboard description is fetched now, not at the first key, which it would make late.
      int first = 0, last = 0;
      XDisplayKeycodes(dpy, &first, &last);
      d->Refresh(first);
    }
    try {
      d->thread_ = std::thread([raw = d.get()] { raw->Run(); });
    } catch (...) {
      return nullptr;
    }
    return d;
  }

  ~KeyDecoder() {
    if (thread_.joinable()) {
      const char stop = 1;
      while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
      }
      thread_.join();
    }
    for (int fd : wake_)
      if (fd >= 0) close(fd);
    XCloseDisplay(dpy_);
  }
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // The symbols found for this event when it arrived; false when this thread has not seen it
  // (yet). Earlier records that were never asked for go.
  bool Take(const XKeyEvent& ev, Symbols& symbols) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!seen_.empty()) {
      const Seen front = seen_.front();
      const bool same = front.type == ev.type && front.time == ev.time &&
                        front.keycode == ev.keycode && front.state == ev.state;
      if (!same && front.time > ev.time) return false;
      seen_.pop_front();
      if (same) {
        symbols = front.symbols;
        return true;
      }
    }
    return false;
  }

 private:
  struct Seen {
    int type;
    Time time;
    unsigned int keycode, state;
    Symbols symbols;
  };
  static constexpr size_t kMaxSeen = 256;

  explicit KeyDecoder(Display* dpy) : dpy_(dpy) {}

  void Run() {
    const int fd = ConnectionNumber(dpy_);
    for (;;) {
      while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        if (ev.type == MappingNotify) {
          XRefreshKeyboardMapping(&ev.xmapping);
          // Fetched at once: the key that the change was made for follows right behind it.
          Refresh(ev.xmapping.first_keycode);
        } else if (ev.type == KeyPress || ev.type == KeyRelease) {
          Seen seen{ev.type, ev.xkey.time, ev.xkey.keycode, ev.xkey.state, LookUp(ev)};
          std::lock_guard<std::mutex> lock(mutex_);
          if (seen_.size() >= kMaxSeen) seen_.pop_front();
          seen_.push_back(seen);
        }
      }
      pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) return;
      if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) return;
    }
  }

  // Looks a key up, which makes Xlib fetch the mapping it holds as stale.
  void Refresh(int keycode) {
    XKeyEvent probe{};
    probe.type = KeyPress;
    probe.display = dpy_;
    probe.keycode = static_cast<unsigned int>(keycode);
    char buf[16];
    KeySym sym = NoSymbol;
    XLookupString(&probe, buf, sizeof buf, &sym, nullptr);
    XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(keycode), 0, 0);
  }

  Symbols LookUp(XEvent& ev) {
    Symbols s;
    char buf[16];
    KeySym typed = NoSymbol;
    XLookupString(&ev.xkey, buf, sizeof buf, &typed, nullptr);
    s.typed = typed;
    s.base = XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(ev.xkey.keycode), 0, 0);
    return s;
  }

  Display* dpy_;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::mutex mutex_;
  std::deque<Seen> seen_;
};

X11Window::X11Window(void* display, unsigned long parent, IGraphics& graphics)
    : display_(display), parent_(parent), graphics_(graphics) {}

// Each failure returns null. Once the connection is open the X11Window owns it, so when Open
// fails, destroying w closes it and frees whatever was made so far.
std::unique_ptr<X11Window> X11Window::Create(unsigned long parent, IGraphics& graphics) {
  if (parent == 0) return nullptr;
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return nullptr;
  std::unique_ptr<X11Window> w(new X11Window(dpy, parent, graphics));
  if (!w->Open(parent)) return nullptr;
  return w;
}

bool X11Window::Open(unsigned long parent) {
  Display* dpy = Dpy(display_);
  XErrorScope errors(dpy);
  XWindowAttributes parentAttrs;
  // A bad parent id is an X error: found here, before anything is made.
  if (XGetWindowAttributes(dpy, parent, &parentAttrs) == 0) return false;

  const int w = std::max(1, graphics_.TargetPixelWidth());
  const int h = std::max(1, graphics_.TargetPixelHeight());
  XSetWindowAttributes attrs{};
  attrs.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
  attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                     StructureNotifyMask | FocusChangeMask;
  window_ =
      XCreateWindow(dpy, parent, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attrs);
  if (window_ == 0) return false;

  // XEmbed: version 0, mapped. The flag is always set: a host must never see us unmapped.
  const Atom xembedInfo = XInternAtom(dpy, "_XEMBED_INFO", False);
  const long info[2] = {0, 1};
  XChangeProperty(dpy, window_, xembedInfo, xembedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);

  gc_ = XCreateGC(dpy, window_, 0, nullptr);
  // An empty cursor for drags that hide the pointer.
  static const char kEmpty[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(dpy, window_, kEmpty, 1, 1);
  XColor black{};
  blankCursor_ = XCreatePixmapCursor(dpy, blank, blank, &black, &black, 0, 0);
  XFreePixmap(dpy, blank);

  XMapWindow(dpy, window_);
  XFlush(dpy);
  keys_ = KeyDecoder::Start(window_);
  return true;
}

X11Window::~X11Window() {
  keys_.reset();
  Display* dpy = Dpy(display_);
  if (dpy == nullptr) return;
  {
    XErrorScope errors(dpy);
    if (image_ != nullptr) {
      auto* img = static_cast<XImage*>(image_);
      img->data = nullptr;  // the pixels are cairo's
      XDestroyImage(img);
    }
    if (blankCursor_ != 0) XFreeCursor(dpy, blankCursor_);
    if (gc_ != nullptr) XFreeGC(dpy, static_cast<GC>(gc_));
    if (window_ != 0) XDestroyWindow(dpy, window_);
  }
  XCloseDisplay(dpy);
}

// Readable input on this descriptor is a cue for ProcessEvents. Xlib may already have read events
// into its own queue, as the sync at the end of a scope can do, so silence here does not prove the
// queue is empty.
int X11Window::ConnectionFd() const {
  return ConnectionNumber(Dpy(display_));
}

void X11Window::SetPixelSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  XErrorScope errors(Dpy(display_));
  XResizeWindow(Dpy(display_), window_, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
}

void X11Window::RequestHostResize(int pixelWidth, int pixelHeight) {
  SetPixelSize(pixelWidth, pixelHeight);
  if (onHostResizeRequest) onHostResizeRequest(pixelWidth, pixelHeight);
}

void X11Window::PresentRects(const std::vector<IRECT>& pixelRects) {
  Display* dpy = Dpy(display_);
  cairo_surface_t* surface = graphics_.TargetSurface();
  if (surface == nullptr) return;
  XErrorScope errors(dpy);
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  auto* img = static_cast<XImage*>(image_);
  // The target is replaced on every resize: wrap its pixels again.
  if (img == nullptr || imageSurface_ != surface || img->width != w || img->height != h) {
    if (img != nullptr) {
      img->data = nullptr;
      XDestroyImage(img);
    }
    Visual* visual = DefaultVisual(dpy, DefaultScreen(dpy));
    img = XCreateImage(dpy, visual, 24, ZPixmap, 0,
                       reinterpret_cast<char*>(cairo_image_surface_get_data(surface)),
                       static_cast<unsigned>(w), static_cast<unsigned>(h), 32,
                       cairo_image_surface_get_stride(surface));
    image_ = img;
    imageSurface_ = surface;
    // image_ is null now, so the next call tries again.
    if (img == nullptr) return;
  }
  for (const IRECT& r : pixelRects) {
    // Edges round outwards so that partly covered pixels are sent: L 10.6 and R 20.2 give columns
    // 10 to 20, 11 in all. Clamping handles rectangles off the target: with w 400, L 450 and R 500
    // both become 400 and the rectangle is skipped below.
    const int x0 = std::clamp(static_cast<int>(r.L), 0, w);
    const int y0 = std::clamp(static_cast<int>(r.T), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.R)), 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.B)), 0, h);
    if (x1 <= x0 || y1 <= y0) continue;
    XPutImage(dpy, window_, static_cast<GC>(gc_), img, x0, y0, x0, y0,
              static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
  }
}

void X11Window::PresentAll() {
  PresentRects({IRECT(0.f, 0.f, static_cast<float>(graphics_.TargetPixelWidth()),
                      static_cast<float>(graphics_.TargetPixelHeight()))});
}

void X11Window::HideCursor(bool hide) {
  Display* dpy = Dpy(display_);
  // A repeated call must stop here, or hiding twice would reset the virtual position in mid-drag.
  if (hide == cursorLocked_) return;
  XErrorScope errors(dpy);
  cursorLocked_ = hide;
  if (hide) {
    const float s = graphics_.GetDrawScale();
    // Rounding recovers the exact pixel: 101 at scale 1.5 is 67.33, and scaling back can land just
    // under 101, which a plain cast would turn into 100. HandleEvent compares whole pixels with
    // this point.
    lockX_ = static_cast<int>(std::lround(pointerX_ * s));
    lockY_ = static_cast<int>(std::lround(pointerY_ * s));
    virtualX_ = pointerX_;
    virtualY_ = pointerY_;
    XDefineCursor(dpy, window_, blankCursor_);
  } else {
    XUndefineCursor(dpy, window_);
  }
}

void X11Window::PointerAt(int px, int py, float& x, float& y) const {
  const float s = graphics_.GetDrawScale();
  x = static_cast<float>(px) / s;
  y = static_cast<float>(py) / s;
}

void X11Window::ProcessEvents() {
  Display* dpy = Dpy(display_);
  XErrorScope errors(dpy);
  while (XPending(dpy) > 0) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    HandleEvent(&ev);
  }
}

void X11Window::HandleEvent(void* event) {
  XEvent& ev = *static_cast<XEvent*>(event);
  Display* dpy = Dpy(display_);
  switch (ev.type) {
    case Expose: {
      const float s = graphics_.GetDrawScale();
      graphics_.MarkAreaDirty(IRECT(ev.xexpose.x / s, ev.xexpose.y / s,
                                    (ev.xexpose.x + ev.xexpose.width) / s,
                                    (ev.xexpose.y + ev.xexpose.height) / s));
      if (ev.xexpose.count == 0) PresentAll();
      break;
    }
    case ButtonPress: {
      float x, y;
      PointerAt(ev.xbutton.x, ev.xbutton.y, x, y);
      pointerX_ = x;
      pointerY_ = y;
      MouseMods mods = ModsFromState(ev.xbutton.state);
      const unsigned b = ev.xbutton.button;
      if (b == Button4 || b == Button5) {
        graphics_.OnMouseWheel(x, y, mods, b == Button4 ? 1.f : -1.f);
        break;
      }
      if (b != Button1 && b != Button3) break;
      // Keys typed after a click belong to the editor.
      XSetInputFocus(dpy, window_, RevertToParent, ev.xbutton.time);
      mods.left = b == Button1;
      mods.right = b == Button3;
      graphics_.OnMouseDown(x, y, mods, static_cast<double>(ev.xbutton.time) / 1000.0);
      break;
    }
    case ButtonRelease: {
      const unsigned b = ev.xbutton.button;
      if (b != Button1 && b != Button3) break;
      // Where the pointer really is, also after a drag that held it in place: the drag's
      // travel is spent, and what lies under the pointer now is what it hovers.
      float x, y;
      PointerAt(ev.xbutton.x, ev.xbutton.y, x, y);
      MouseMods mods = ModsFromState(ev.xbutton.state);
      mods.left = b == Button1;
      mods.right = b == Button3;
      graphics_.OnMouseUp(x, y, mods);
      pointerX_ = x;
      pointerY_ = y;
      break;
    }
    case MotionNotify: {
      // Only the latest of a burst of motions matters.
      while (XCheckTypedWindowEvent(dpy, window_, MotionNotify, &ev)) {
      }
      float x, y;
      const MouseMods mods = ModsFromState(ev.xmotion.state);
      if (cursorLocked_) {
        const int dx = ev.xmotion.x - lockX_;
        const int dy = ev.xmotion.y - lockY_;
        if (dx == 0 && dy == 0) break;  // our own warp coming back
        const float s = graphics_.GetDrawScale();
        virtualX_ += static_cast<float>(dx) / s;
        virtualY_ += static_cast<float>(dy) / s;
        XWarpPointer(dpy, None, window_, 0, 0, 0, 0, lockX_, lockY_);
        graphics_.OnMouseMove(virtualX_, virtualY_, mods);
        break;
      }
      PointerAt(ev.xmotion.x, ev.xmotion.y, x, y);
      pointerX_ = x;
      pointerY_ = y;
      graphics_.OnMouseMove(x, y, mods);
      break;
    }
    case MappingNotify:
      // The user changed the keyboard layout: look keys up afresh.
      XRefreshKeyboardMapping(&ev.xmapping);
      break;
    case LeaveNotify:
      // The implicit grab of a press ended without a release (the window went away under the
      // pointer, or another client grabbed it): the release will never come.
      if (ev.xcrossing.mode == NotifyUngrab || ev.xcrossing.mode == NotifyGrab)
        graphics_.ReleaseMouseCapture();
      if (ev.xcrossing.mode == NotifyNormal && !cursorLocked_) graphics_.OnMouseOut();
      break;
    case UnmapNotify:
      // An unmapped window gets no release for a press it holds.
      graphics_.ReleaseMouseCapture();
      break;
    case KeyPress:
    case KeyRelease: {
      // The symbols as they were when the key came, where the decoder saw it; as they are now
      // otherwise. XLookupString applies the event's own modifiers and layout group.
      KeyDecoder::Symbols found;
      KeySym typed = NoSymbol, base = NoSymbol;
      if (keys_ != nullptr && keys_->Take(ev.xkey, found)) {
        typed = found.typed;
        base = found.base;
      } else {
        char buf[16];
        XLookupString(&ev.xkey, buf, sizeof buf, &typed, nullptr);
        base = XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(ev.xkey.keycode), 0, 0);
      }
      // Shift, Ctrl and Alt alone are modifiers of other keys, not keys of the editor.
      const bool modifierOnly = IsModifierKey(base);
      const IKeyPress key = TranslateXKey(base, typed, ev.xkey.state);
      const bool used =
          !modifierOnly && (ev.type == KeyPress ? graphics_.OnKeyDown(pointerX_, pointerY_, key)
                                                : graphics_.OnKeyUp(pointerX_, pointerY_, key));
      if (!used && parent_ != 0) {
        // Nobody in the editor took it: hand it back to the host's window.
        XEvent fwd = ev;
        fwd.xkey.window = parent_;
        XSendEvent(dpy, parent_, True, ev.type == KeyPress ? KeyPressMask : KeyReleaseMask, &fwd);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace iplug::igraphics
