// The host's editor view over the X11 window and the graphics context.
#include "platform/graphics/plug_view.h"

#include <cstring>

#include "platform/graphics/igraphics.h"
#ifdef _WIN32
#include "platform/graphics/win32_window.h"
#else
#include "platform/graphics/x11_window.h"
#endif
#include "platform/text/utf8.h"
#include "platform/vst3/edit_controller.h"

namespace iplug::igraphics {
namespace {

// The view's size before it opens when the delegate declares none (SetEditorSize).
constexpr int kUndeclaredEditorWidth = 400;
constexpr int kUndeclaredEditorHeight = 300;

#ifdef _WIN32
constexpr const char* kOwnPlatformType = Steinberg::kPlatformTypeHWND;
#else
constexpr const char* kOwnPlatformType = Steinberg::kPlatformTypeX11EmbedWindowID;
#endif

using Steinberg::kResultFalse;
using Steinberg::kResultTrue;
using Steinberg::tresult;

// queryInterface of a run-loop handler that offers one interface besides FUnknown.
template <typename Interface>
tresult QueryHandler(Interface* self, const Steinberg::TUID iid, void** obj) {
  // A null obj is refused before anything is written. After that *obj starts as null, so a refused
  // interface leaves the caller with null and not with an old pointer.
  if (obj == nullptr) return Steinberg::kInvalidArgument;
  *obj = nullptr;
  if (!Steinberg::FUnknown::iid.Matches(iid) && !Interface::iid.Matches(iid))
    return Steinberg::kNoInterface;
  *obj = self;
  // Both handler classes forward addRef to the view, so a run loop that keeps this reference also
  // keeps alive the view that contains the handler.
  self->addRef();
  return Steinberg::kResultOk;
}

// The host's key codes (VST 3 virtual keys) the editor answers, as Windows virtual keys.
int VirtualKeyFromHost(Steinberg::int16 keyCode) {
  // Codes 4 and 19 both become kVK_RETURN. A code outside the table gives 0, which makes
  // KeyFromHost derive the key from the character instead.
  switch (keyCode) {
    case 1:
      return kVK_BACK;
    case 2:
      return kVK_TAB;
    case 4:
      return kVK_RETURN;
    case 6:
      return kVK_ESCAPE;
    case 7:
      return kVK_SPACE;
    case 11:
      return kVK_LEFT;
    case 12:
      return kVK_UP;
    case 13:
      return kVK_RIGHT;
    case 14:
      return kVK_DOWN;
    case 15:
      return kVK_PRIOR;
    case 16:
      return kVK_NEXT;
    case 19:
      return kVK_RETURN;
    case 22:
      return kVK_DELETE;
    default:
      return 0;
  }
}

IKeyPress KeyFromHost(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) {
  IKeyPress k;
  k.vk = VirtualKeyFromHost(keyCode);
  const char32_t c = key;
  if (k.vk == 0) {
    // Windows virtual keys for letters and digits equal their upper-case ASCII codes: 'c' (99)
    // becomes 99 - 97 + 65 = 67, which is 'C'. Other characters leave vk at 0.
    if (c >= 'a' && c <= 'z')
      k.vk = static_cast<int>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      k.vk = static_cast<int>(c);
  }
  // Control characters, DEL and surrogates leave text as IKeyPress sets it up. A char16 is one
  // UTF-16 unit, and half of a surrogate pair has no UTF-8 form of its own.
  if (c >= 0x20 && c != 0x7F && (c < 0xD800 || c > 0xDFFF)) {
    char bytes[4];
    // A single UTF-16 unit needs at most 3 bytes in UTF-8, so the buffer of 4 is large enough.
    const int n = iplug::EncodeUtf8(c, bytes);
    std::memcpy(k.text, bytes, static_cast<size_t>(n));
  }
  // Shift 1, Alt 2, Command 4 (Ctrl on Linux), Control 8.
  k.shift = (modifiers & 1) != 0;
  k.alt = (modifiers & 2) != 0;
  // Either bit sets ctrl, so modifiers 5 (1 + 4) reads as Shift with Ctrl, and 8 alone reads as
  // Ctrl.
  k.ctrl = (modifiers & (4 | 8)) != 0;
  return k;
}

}  // namespace

PlugView::PlugView(IGEditorDelegate& delegate)
    : delegate_(delegate), owner_(dynamic_cast<Steinberg::Vst::IEditController*>(&delegate)) {
  // The cast gives null when the delegate is not also an edit controller. The view then holds no
  // reference, and the delegate must outlive it by other means.
  if (owner_ != nullptr) owner_->addRef();
}

PlugView::~PlugView() {
  // Detach calls into delegate_, so it has to run before the owner's reference is given up: that
  // release may be the last one.
  Detach();
  if (owner_ != nullptr) owner_->release();
}

tresult PlugView::queryInterface(const Steinberg::TUID iid, void** obj) {
  if (obj == nullptr) return Steinberg::kInvalidArgument;
  *obj = nullptr;
  // The view has two interface bases, and each cast selects the matching one. FUnknown is answered
  // with the IPlugView side, so repeated queries for it give the same pointer.
  if (Steinberg::FUnknown::iid.Matches(iid) || Steinberg::IPlugView::iid.Matches(iid)) {
    *obj = static_cast<Steinberg::IPlugView*>(this);
  } else if (Steinberg::IPlugViewContentScaleSupport::iid.Matches(iid)) {
    *obj = static_cast<Steinberg::IPlugViewContentScaleSupport*>(this);
  } else {
    return Steinberg::kNoInterface;
  }
  addRef();
  return Steinberg::kResultOk;
}

Steinberg::uint32 PlugView::addRef() {
  return ++refs_;
}

Steinberg::uint32 PlugView::release() {
  // The new count is kept in a local because refs_ no longer exists once the view has deleted
  // itself.
  const Steinberg::uint32 left = --refs_;
  if (left == 0) delete this;
  return left;
}

tresult PlugView::isPlatformTypeSupported(Steinberg::FIDString type) {
  return type != nullptr && std::strcmp(type, kOwnPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult PlugView::attached(void* parent, Steinberg::FIDString type) {
  if (graphics_ != nullptr || parent == nullptr || isPlatformTypeSupported(type) != kResultTrue)
    return kResultFalse;
  IGraphics* g = delegate_.OpenEditor();
  if (g == nullptr) return kResultFalse;
  // Called by the host: nothing may escape. A throw part-way (the first frame, say) closes what
  // was opened, so the host may attach again.
  try {
    return Attach(parent, g);
  } catch (...) {
    try {
      if (graphics_ != nullptr) {
        Detach();
      } else {
        window_.reset();
        delegate_.CloseEditor();
      }
    } catch (...) {
    }
    return kResultFalse;
  }
}

tresult PlugView::Attach(void* parent, IGraphics* g) {
  const int fps = g->FPS() > 0 ? g->FPS() : 60;
#ifdef _WIN32
  // Windows hosts have no run loop: the window ticks its own frames.
  window_ = Win32Window::Create(parent, *g, fps);
#else
  window_ = X11Window::Create(reinterpret_cast<unsigned long>(parent), *g);
#endif
  if (!window_) {
    delegate_.CloseEditor();  // the returned graphics are destroyed here
    return kResultFalse;
  }
  graphics_ = g;
  delegate_.SetEditorView(this);
  window_->onHostResizeRequest = [this](int w, int h) { ResizeHostTo(w, h); };
  g->SetPlatform(window_.get());
  g->MarkAllControlsDirty();
#ifdef _WIN32
  g->TickFrame();
  return kResultTrue;
#else

  if (frame_ != nullptr && runLoop_ == nullptr)
    runLoop_ = Steinberg::QueryInterfaceOf<Steinberg::Linux::IRunLoop>(frame_);
  if (runLoop_ != nullptr) {
    runLoop_->registerEventHandler(&fdHandler_, window_->ConnectionFd());
    runLoop_->registerTimer(&frameTimer_, static_cast<Steinberg::uint64>(1000 / fps));
    delegate_.AttachIdleRunLoop(runLoop_);
  }
  g->TickFrame();
  return kResultTrue;
#endif
}

void PlugView::Detach() {
  // Makes a second call harmless: the destructor runs Detach again after removed() has already
  // done the work.
  if (graphics_ == nullptr) return;
  if (runLoop_ != nullptr) {
    // The callbacks stop before the window and its connection go away. Releasing the run loop
    // comes last, since the three calls before it still need it.
    delegate_.DetachIdleRunLoop(runLoop_);
    runLoop_->unregisterTimer(&frameTimer_);
    runLoop_->unregisterEventHandler(&fdHandler_);
    runLoop_->release();
    runLoop_ = nullptr;
  }
  // The mouse is let go while every control still exists: no gesture or note outlives the editor.
  graphics_->ReleaseMouseCapture();
  // Another view may have been installed in the meantime, and its registration must stay.
  if (delegate_.EditorView() == this) delegate_.SetEditorView(nullptr);
  GraphicsPtr closed = delegate_.CloseEditor();
  // If the delegate hands nothing back, the pointer kept since attach is wrapped instead, so
  // closed is non-null for the next call.
  if (!closed) closed.reset(graphics_);
  // The graphics drop their pointer to the window first and are then destroyed, while the window
  // still exists; window_ goes last.
  closed->SetPlatform(nullptr);
  closed.reset();
  graphics_ = nullptr;
  window_.reset();
}

tresult PlugView::removed() {
  if (graphics_ == nullptr) return kResultFalse;
  Detach();
  return kResultTrue;
}

// The host's wheel and keys: an exception from the editor answers "not handled".
tresult PlugView::onWheel(float distance) {
  if (graphics_ == nullptr) return kResultFalse;
  try {
    graphics_->OnMouseWheel(graphics_->PointerX(), graphics_->PointerY(), MouseMods{}, distance);
  } catch (...) {
    return kResultFalse;
  }
  return kResultTrue;
}

tresult PlugView::onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                            Steinberg::int16 modifiers) {
  return KeyToEditor(key, keyCode, modifiers, false);
}

tresult PlugView::onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                          Steinberg::int16 modifiers) {
  return KeyToEditor(key, keyCode, modifiers, true);
}

tresult PlugView::KeyToEditor(Steinberg::char16 key, Steinberg::int16 keyCode,
                              Steinberg::int16 modifiers, bool up) {
  if (graphics_ == nullptr) return kResultFalse;
  try {
    const IKeyPress k = KeyFromHost(key, keyCode, modifiers);
    const float x = graphics_->PointerX(), y = graphics_->PointerY();
    return (up ? graphics_->OnKeyUp(x, y, k) : graphics_->OnKeyDown(x, y, k)) ? kResultTrue
                                                                              : kResultFalse;
  } catch (...) {
    return kResultFalse;
  }
}

tresult PlugView::getSize(Steinberg::ViewRect* size) {
  if (size == nullptr) return Steinberg::kInvalidArgument;
  int w = kUndeclaredEditorWidth, h = kUndeclaredEditorHeight;
  if (graphics_ != nullptr) {
    w = graphics_->TargetPixelWidth();
    h = graphics_->TargetPixelHeight();
  } else if (delegate_.EditorWidth() > 0 && delegate_.EditorHeight() > 0) {
    // Not open yet: the base size (the saved scale is known only once the editor opens).
    w = delegate_.EditorWidth();
    h = delegate_.EditorHeight();
  }
  size->left = 0;
  size->top = 0;
  size->right = w;
  size->bottom = h;
  return kResultTrue;
}

tresult PlugView::onSize(Steinberg::ViewRect* newSize) {
  if (newSize == nullptr) return Steinberg::kInvalidArgument;
  const int w = newSize->getWidth();
  const int h = newSize->getHeight();
  if (w <= 0 || h <= 0) return kResultFalse;
  // Before attach there is nothing to resize. The size is accepted but not stored.
  if (graphics_ == nullptr) return kResultTrue;
  // Called by the host, also from inside our own resizeView: nothing may escape.
  try {
    // The host answering our own resize request at once: the editor already has this size.
    const bool ownRequest = inResizeView_ && w == requestedW_ && h == requestedH_;
    // If ResizeHostTo asked for 800 x 600 and the host answers with 800 x 600 during that call,
    // the delegate is skipped. An answer of 780 x 600 differs and goes through it.
    if (!ownRequest) delegate_.HandleHostWindowResize(w, h);
    if (window_) window_->SetPixelSize(w, h);
    graphics_->TickFrame();
  } catch (...) {
    return kResultFalse;
  }
  return kResultTrue;
}

tresult PlugView::onFocus(Steinberg::TBool) {
  return kResultTrue;
}

tresult PlugView::setFrame(Steinberg::IPlugFrame* frame) {
  frame_ = frame;
#ifndef _WIN32
  if (frame_ != nullptr && graphics_ != nullptr && runLoop_ == nullptr && window_) {
    runLoop_ = Steinberg::QueryInterfaceOf<Steinberg::Linux::IRunLoop>(frame_);
    if (runLoop_ != nullptr) {
      runLoop_->registerEventHandler(&fdHandler_, window_->ConnectionFd());
      runLoop_->registerTimer(&frameTimer_, 16);
      delegate_.AttachIdleRunLoop(runLoop_);
    }
  }
#endif
  return kResultTrue;
}

tresult PlugView::canResize() {
  return kResultTrue;
}

tresult PlugView::checkSizeConstraint(Steinberg::ViewRect* rect) {
  if (rect == nullptr) return Steinberg::kInvalidArgument;
  int w = rect->getWidth();
  int h = rect->getHeight();
  // The delegate adjusts w and h in place. The top left corner stays fixed: a rectangle from 10 to
  // 810 whose width is snapped to 780 ends at 790.
  delegate_.SnapEditorSize(w, h);
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
  return kResultTrue;
}

tresult PlugView::setContentScaleFactor(float factor) {
  if (!(factor > 0.f)) return kResultFalse;
  // The editor draws in the host's device pixels at the size it is given (and the size the user
  // picks): a desktop's scale changes no size of ours.
  return kResultTrue;
}

void PlugView::ResizeHostTo(int pixelWidth, int pixelHeight) {
  // The host may call onSize from inside resizeView, and that may lead to another request; the
  // flag stops such nesting.
  if (frame_ == nullptr || inResizeView_) return;
  Steinberg::ViewRect r;
  r.right = pixelWidth;
  r.bottom = pixelHeight;
  inResizeView_ = true;
  requestedW_ = pixelWidth;
  requestedH_ = pixelHeight;
  frame_->resizeView(this, &r);
  // From here on an onSize counts as the host's own, even with the requested size, and goes
  // through the delegate.
  inResizeView_ = false;
}

tresult PlugView::FdHandler::queryInterface(const Steinberg::TUID iid, void** obj) {
  return QueryHandler<Steinberg::Linux::IEventHandler>(this, iid, obj);
}

void PlugView::FdHandler::onFDIsSet(Steinberg::Linux::FileDescriptor) {
#ifndef _WIN32
  // [ui-thread] (the host's run loop): nothing may escape into the host.
  try {
    if (view_.window_) view_.window_->ProcessEvents();
  } catch (...) {
  }
#endif
}

tresult PlugView::FrameTimer::queryInterface(const Steinberg::TUID iid, void** obj) {
  return QueryHandler<Steinberg::Linux::ITimerHandler>(this, iid, obj);
}

void PlugView::FrameTimer::onTimer() {
  // [ui-thread] (the host's run loop), once per frame: input first, then the frame. Nothing may
  // escape into the host.
  try {
#ifndef _WIN32
    if (view_.window_) view_.window_->ProcessEvents();
#endif
    if (view_.graphics_ != nullptr) view_.graphics_->TickFrame();
  } catch (...) {
  }
}

Steinberg::IPlugView* MakePlugView(IGEditorDelegate& delegate) {
  // The new view starts with a count of 1, which belongs to the caller and is given back through
  // release().
  return new PlugView(delegate);
}

}  // namespace iplug::igraphics
