// The host side of a plug-in editor: a top-level X window, an IPlugFrame that resizes it, and an
// IRunLoop of file descriptors and timers driven by poll() on the calling thread, as a Linux host
// runs its UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/plug_view.h"
#include "platform/vst3/run_loop.h"
#include "tools/editor-host/png_argb.h"
#include "tools/host/plugin_host.h"

namespace ostrel::host {

// Handlers registered by the plug-in, called from RunFor on the thread that runs it.
class HostRunLoop final : public Steinberg::Linux::IRunLoop {
 public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return 1; }  // owned by the session
  Steinberg::uint32 release() override { return 1; }
  Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                          Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                   Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

  // Runs handlers and timers for `seconds`, or until `done` answers true.
  void RunFor(double seconds, const std::function<bool()>& done = nullptr);
  int HandlerCount() const { return static_cast<int>(fds_.size()); }
  int TimerCount() const { return static_cast<int>(timers_.size()); }
  // Timer periods registered so far, in milliseconds (for checks).
  std::vector<Steinberg::uint64> TimerPeriods() const;

 private:
  struct Fd {
    Steinberg::Linux::IEventHandler* handler;
    int fd;
  };
  struct Timer {
    Steinberg::Linux::ITimerHandler* handler;
    Steinberg::uint64 periodMs;
    double due;
  };
  std::vector<Fd> fds_;
  std::vector<Timer> timers_;
};

// The plug-in's window on screen: a top-level window on the host's own X connection.
class HostWindow {
 public:
  // A window of width x height pixels on the default display; null without a display.
  static std::unique_ptr<HostWindow> Create(int width, int height, std::string& error);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  unsigned long Id() const { return window_; }
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The window's pixels as they are on screen (children included), as ARGB32; false on failure.
  bool Grab(std::vector<uint32_t>& argb, int& width, int& height) const;
  // The window's top-left corner on the root window.
  void RootPosition(int& x, int& y) const;

 private:
  HostWindow() = default;
  void* display_ = nullptr;
  unsigned long window_ = 0;
  int width_ = 0, height_ = 0;
};

// One open editor: the view from createView("editor") attached to a HostWindow, with a frame
// that resizes the window and calls onSize back at once (as Ardour does).
class EditorSession final : public Steinberg::IPlugFrame {
 public:
  // Creates the view, checks the platform type, sets the frame, attaches, sizes the window.
  static std::unique_ptr<EditorSession> Open(HostInstance& instance, std::string& error);
  // The same for a view made some other way; the session takes over the reference.
  static std::unique_ptr<EditorSession> OpenView(Steinberg::IPlugView* view, std::string& error);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return 1; }  // owned by the caller
  Steinberg::uint32 release() override { return 1; }
  Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  Steinberg::IPlugView* View() const { return view_; }
  HostRunLoop& Loop() { return loop_; }
  HostWindow& Window() { return *window_; }
  // Every size the plug-in asked for through resizeView.
  const std::vector<Steinberg::ViewRect>& ResizeRequests() const { return requests_; }
  // Removes and releases the view (the destructor does it too).
  void Close();

 private:
  EditorSession() = default;
  Steinberg::IPlugView* view_ = nullptr;
  std::unique_ptr<HostWindow> window_;
  HostRunLoop loop_;
  std::vector<Steinberg::ViewRect> requests_;
  bool attached_ = false;
};

}  // namespace ostrel::host
