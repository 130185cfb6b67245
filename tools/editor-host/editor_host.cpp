// The editor host: run loop, top-level window and the IPlugFrame of one open editor.
#include "tools/editor-host/editor_host.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

namespace ostrel::host {
namespace {

using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::tresult;

// Hosts a plug-in's editor in an X11 window and supplies the run loop that a Linux view depends
// on. The view is given the session as its frame, asks that frame for the run loop, and registers
// its descriptors and timers there. Their handlers are called from inside RunFor, on the caller's
// thread, so an open editor stands still whenever RunFor is not running. The session keeps window
// and loop alive until the view has been removed.
double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Display* Dpy(void* d) {
  return static_cast<Display*>(d);
}

// Drops every entry of `handler`, releasing the reference each one held.
template <typename Entry, typename Handler>
tresult RemoveHandler(std::vector<Entry>& entries, Handler* handler) {
  bool found = false;
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->handler == handler) {
      // The entry leaves the list before the release, which may destroy the handler, so no entry
      // is left pointing at a dead object. Later turns compare the pointer's value and do not
      // follow it unless another entry, with its own reference, matches.
      it = entries.erase(it);
      handler->release();
      found = true;
    } else {
      ++it;
    }
  }
  // False tells the caller that the handler was not registered.
  return found ? kResultOk : kResultFalse;
}

}  // namespace

// ---- Run loop ----

tresult HostRunLoop::queryInterface(const Steinberg::TUID iid, void** obj) {
  if (obj == nullptr) return Steinberg::kInvalidArgument;
  *obj = nullptr;
  if (!Steinberg::FUnknown::iid.Matches(iid) && !Steinberg::Linux::IRunLoop::iid.Matches(iid))
    return Steinberg::kNoInterface;
  *obj = static_cast<Steinberg::Linux::IRunLoop*>(this);
  return kResultOk;
}

tresult HostRunLoop::registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                          Steinberg::Linux::FileDescriptor fd) {
  if (handler == nullptr || fd < 0) return Steinberg::kInvalidArgument;
  // The list holds a reference of its own, which RemoveHandler gives back on unregistering.
  handler->addRef();
  fds_.push_back({handler, fd});
  return kResultOk;
}

tresult HostRunLoop::unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) {
  return RemoveHandler(fds_, handler);
}

tresult HostRunLoop::registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                   Steinberg::Linux::TimerInterval milliseconds) {
  // A period of 0 would be due again at once, and RunFor would never sleep.
  if (handler == nullptr || milliseconds == 0) return Steinberg::kInvalidArgument;
  handler->addRef();
  // The first call comes one full period after registration, not at once.
  timers_.push_back(
      {handler, milliseconds, NowSeconds() + static_cast<double>(milliseconds) / 1000.0});
  return kResultOk;
}

tresult HostRunLoop::unregisterTimer(Steinberg::Linux::ITimerHandler* handler) {
  return RemoveHandler(timers_, handler);
}

std::vector<Steinberg::uint64> HostRunLoop::TimerPeriods() const {
  std::vector<Steinberg::uint64> out;
  for (const Timer& t : timers_) out.push_back(t.periodMs);
  return out;
}

// One round checks the end, sleeps until something is due, serves descriptors and then timers. The
// end is checked first, so a call with 0 seconds serves nothing. The wait has no upper cap: done
// is asked once a round, and with no timers or descriptor activity that means not before the time
// is up.
void HostRunLoop::RunFor(double seconds, const std::function<bool()>& done) {
  const double end = NowSeconds() + seconds;
  while (true) {
    const double now = NowSeconds();
    if (now >= end || (done && done())) return;
    double next = end;
    for (const Timer& t : timers_) next = std::min(next, t.due);
    std::vector<pollfd> pfds;
    // Built anew in each round, since handlers may have registered or unregistered descriptors in
    // the last one.
    for (const Fd& f : fds_) pfds.push_back({f.fd, POLLIN, 0});
    // Sleeps until the next timer is due, to the nanosecond: whole milliseconds rounded down
    // would wake up to a millisecond early and spin through the rest.
    const double wait = std::max(0.0, next - now);
    timespec timeout{};
    // Splits the wait into whole seconds and the rest: 1.25 s gives 1 and 250000000.
    timeout.tv_sec = static_cast<time_t>(wait);
    timeout.tv_nsec =
        static_cast<long>(std::ceil((wait - static_cast<double>(timeout.tv_sec)) * 1e9));
    // Rounding up can fill a whole second: a rest of 0.9999999999 s becomes 1000000000 ns. ppoll
    // rejects that value, so it is carried into the seconds.
    if (timeout.tv_nsec >= 1000000000L) {
      ++timeout.tv_sec;
      timeout.tv_nsec -= 1000000000L;
    }
    // The result is not needed: revents starts at 0, so a wait cut short by a signal calls no
    // descriptor handler and the round goes on to the timers.
    ppoll(pfds.data(), pfds.size(), &timeout, nullptr);
    // Handlers may unregister themselves or others: look each one up again before calling.
    for (const pollfd& p : pfds) {
      // Hang-ups and errors are reported without being asked for. They go to the handler as well,
      // since an unserved one would end every later wait at once.
      if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      for (const Fd& f : fds_) {
        if (f.fd == p.fd) {
          f.handler->onFDIsSet(f.fd);
          // The call may have changed fds_ and made this loop's iterator invalid, so the loop must
          // not go on after it.
          break;
        }
      }
    }
    // Read again, so that time spent asleep and in the descriptor handlers counts towards the
    // timers.
    const double after = NowSeconds();
    std::vector<Steinberg::Linux::ITimerHandler*> due;
    for (Timer& t : timers_) {
      if (t.due <= after) {
        due.push_back(t.handler);
        // The next call is counted from now and not from the missed time, so delays do not pile
        // up. A 10 ms timer due at 1.000 s and seen at 1.035 s fires once and is next due at 1.045
        // s.
        t.due = after + static_cast<double>(t.periodMs) / 1000.0;
      }
    }
    for (auto* h : due) {
      // An earlier handler in this round may have unregistered h and dropped its last reference,
      // so h is called only while the list still holds it.
      const bool still = std::any_of(timers_.begin(), timers_.end(),
                                     [h](const Timer& t) { return t.handler == h; });
      if (still) h->onTimer();
    }
  }
}

// ---- Window ----

std::unique_ptr<HostWindow> HostWindow::Create(int width, int height, std::string& error) {
  // Opens a connection of the host's own, to the display named by the environment. The window
  // takes it over and closes it in its destructor.
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    error = "cannot open the X display";
    return nullptr;
  }
  std::unique_ptr<HostWindow> w(new HostWindow());
  w->display_ = dpy;
  w->width_ = width;
  w->height_ = height;
  const int screen = DefaultScreen(dpy);
  w->window_ = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, BlackPixel(dpy, screen),
                                   BlackPixel(dpy, screen));
  XStoreName(dpy, w->window_, "Ostrel editor host");
  XMapWindow(dpy, w->window_);
  // Waits until the server has handled the requests. A plug-in with its own connection could
  // otherwise be given a window id the server does not know yet.
  XSync(dpy, False);
  return w;
}

HostWindow::~HostWindow() {
  if (display_ == nullptr) return;
  // The window goes first, since the request needs the connection that is closed next.
  XDestroyWindow(Dpy(display_), window_);
  XCloseDisplay(Dpy(display_));
}

void HostWindow::Resize(int width, int height) {
  // X answers a zero size with an error, and a negative one would turn into a huge unsigned
  // number.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  XResizeWindow(Dpy(display_), window_, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  // The server has the new size before the caller goes on to onSize.
  XSync(Dpy(display_), False);
}

void HostWindow::RootPosition(int& x, int& y) const {
  Display* dpy = Dpy(display_);
  Window child;
  // Translates the window's own corner into root coordinates, which stays right when a window
  // manager has put the window inside a frame.
  XTranslateCoordinates(dpy, window_, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
}

bool HostWindow::Grab(std::vector<uint32_t>& argb, int& width, int& height) const {
  Display* dpy = Dpy(display_);
  XSync(dpy, False);
  int x = 0, y = 0;
  RootPosition(x, y);
  // From the root window, so the plug-in's child window is in the picture.
  XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), AllPlanes, ZPixmap);
  // Width, height and argb are left untouched when there is no image.
  if (img == nullptr) return false;
  width = width_;
  height = height_;
  argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Rows are stored one after another from the top: in a picture 100 wide, column 5 of row 2 lands
  // at index 205. XGetPixel copes with the image's byte order and padding, and the alpha byte is
  // set to opaque.
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      argb[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] =
          0xFF000000u | (static_cast<uint32_t>(XGetPixel(img, i, j)) & 0x00FFFFFFu);
  XDestroyImage(img);
  return true;
}

// ---- Session ----

std::unique_ptr<EditorSession> EditorSession::Open(HostInstance& instance, std::string& error) {
  Steinberg::Vst::IEditController* controller = instance.Controller();
  if (controller == nullptr) {
    error = "the plug-in has no edit controller";
    return nullptr;
  }
  Steinberg::IPlugView* view = controller->createView(Steinberg::kEditorViewName);
  if (view == nullptr) {
    error = "the plug-in offers no editor view";
    return nullptr;
  }
  // Passes on the view's reference along with the view: OpenView releases it on failure too.
  return OpenView(view, error);
}

std::unique_ptr<EditorSession> EditorSession::OpenView(Steinberg::IPlugView* view,
                                                       std::string& error) {
  if (view == nullptr) {
    error = "no view";
    return nullptr;
  }
  std::unique_ptr<EditorSession> s(new EditorSession());
  // The session now owns the view, so the early returns below release it through Close.
  s->view_ = view;
  if (s->view_->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID) !=
      Steinberg::kResultTrue) {
    error = "the view does not take X11EmbedWindowID";
    return nullptr;
  }
  Steinberg::ViewRect size;
  s->view_->getSize(&size);
  s->window_ =
      HostWindow::Create(std::max(1, size.getWidth()), std::max(1, size.getHeight()), error);
  if (!s->window_) return nullptr;
  // The view can ask the frame for the run loop or a new size while it is attaching, so the frame
  // is set before attached(), and window_ before the frame.
  s->view_->setFrame(s.get());
  if (s->view_->attached(reinterpret_cast<void*>(s->window_->Id()),
                         Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultTrue) {
    error = "attached() failed";
    return nullptr;
  }
  // Set only after success, so that Close does not call removed() on a view that was never
  // attached.
  s->attached_ = true;
  // As Ardour: the size once attached, and onSize when the view can resize.
  if (s->view_->getSize(&size) == Steinberg::kResultTrue && size.getWidth() > 0) {
    s->window_->Resize(size.getWidth(), size.getHeight());
    if (s->view_->canResize() == Steinberg::kResultTrue) s->view_->onSize(&size);
  }
  return s;
}

EditorSession::~EditorSession() {
  // The body runs before the members are destroyed, so the view can still reach window and loop
  // while it is taken down.
  Close();
}

void EditorSession::Close() {
  if (view_ == nullptr) return;
  // The frame stays set during removed(), which lets the view look up the run loop there and
  // unregister its handlers. Only then is it cleared and the view released.
  if (attached_) view_->removed();
  attached_ = false;
  view_->setFrame(nullptr);
  view_->release();
  view_ = nullptr;
}

tresult EditorSession::queryInterface(const Steinberg::TUID iid, void** obj) {
  if (obj == nullptr) return Steinberg::kInvalidArgument;
  *obj = nullptr;
  if (Steinberg::FUnknown::iid.Matches(iid) || Steinberg::IPlugFrame::iid.Matches(iid)) {
    *obj = static_cast<Steinberg::IPlugFrame*>(this);
    return kResultOk;
  }
  // The run loop is a separate object, reached through the frame, and the same loop_ is returned
  // for each query.
  if (Steinberg::Linux::IRunLoop::iid.Matches(iid)) {
    *obj = static_cast<Steinberg::Linux::IRunLoop*>(&loop_);
    return kResultOk;
  }
  return Steinberg::kNoInterface;
}

tresult EditorSession::resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr || view != view_) return Steinberg::kInvalidArgument;
  // Recorded as asked, before Resize, which ignores sizes below 1.
  requests_.push_back(*newSize);
  window_->Resize(newSize->getWidth(), newSize->getHeight());
  // Ardour calls onSize back before resizeView returns.
  view_->onSize(newSize);
  return kResultOk;
}

}  // namespace ostrel::host
