// The editor view the host embeds ("X11EmbedWindowID"): an IPlugView that opens the editor's
// graphics in an X11 child window of the host's and drives it from the host's run loop.
//
// Lifetime: the host creates the view through createView("editor") (reference count 1), may
// attach and remove it, and releases it. Attach opens the editor through the delegate's hooks
// (make graphics, layout, opened), creates the window, registers the X connection and a 60 Hz
// frame timer with the IRunLoop of the host's frame and hands that run loop to the plug-in's idle
// timer. Removal undoes all of it in reverse: the capture is released, the closing hook runs,
// the graphics and the window are destroyed.
//
// Threads: [ui-thread], every slot is called on the host's UI thread, and the run-loop callbacks
// come on that thread; nothing here runs on the audio thread, so the view may allocate and draw,
// but it never waits on the audio thread. Every slot that reaches the editor (attached, onSize, the
// wheel and the keys) and the run-loop callbacks (the fd handler and the frame timer) catch
// everything, so no exception from the editor reaches the host; an attach that throws part-way
// closes what it opened and answers kResultFalse.
//
// Ownership: the view owns its X11 window and, from attach to removal, the editor's graphics
// (handed back by the delegate's CloseEditor); it holds one reference on the plug-in (its edit
// controller) and, while attached, one on the frame's run loop. The frame is only borrowed.
#pragma once

#include <atomic>
#include <memory>

#include "platform/plug/editor_delegate.h"
#include "platform/vst3/plug_view.h"
#include "platform/vst3/run_loop.h"

namespace iplug::igraphics {

class IGraphics;
#ifdef _WIN32
class Win32Window;
using EditorWindow = Win32Window;
#else
class X11Window;
using EditorWindow = X11Window;
#endif

class PlugView final : public Steinberg::IPlugView, public Steinberg::IPlugViewContentScaleSupport {
 public:
  explicit PlugView(IGEditorDelegate& delegate);
  ~PlugView();

  // FUnknown. On kResultOk *obj holds one new reference, which the caller releases; the last
  // release deletes the view (removing it first when still attached).
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // IPlugView. [ui-thread] `parent` is the host's X window (an XID, borrowed), on Windows its
  // HWND; attach answers kResultFalse and opens nothing when the type is not
  // "X11EmbedWindowID" ("HWND" on Windows) or no window can be made. Rectangles are the
  // caller's, read or filled during the call; sizes are in
  // physical pixels. setFrame borrows the frame until the next setFrame.
  Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString type) override;
  Steinberg::tresult attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult removed() override;
  Steinberg::tresult onWheel(float distance) override;
  Steinberg::tresult onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                               Steinberg::int16 modifiers) override;
  Steinberg::tresult onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                             Steinberg::int16 modifiers) override;
  Steinberg::tresult getSize(Steinberg::ViewRect* size) override;
  Steinberg::tresult onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult onFocus(Steinberg::TBool state) override;
  Steinberg::tresult setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult canResize() override;
  Steinberg::tresult checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // IPlugViewContentScaleSupport. [ui-thread]
  Steinberg::tresult setContentScaleFactor(float factor) override;

  // The open graphics, null while not attached; lent, valid until removal. [ui-thread]
  IGraphics* Graphics() const { return graphics_; }

 private:
  // Run-loop handlers, called by the host's run loop. [ui-thread] their reference counts
  // are the view's (a run loop that holds a handler holds the view).
  class FdHandler final : public Steinberg::Linux::IEventHandler {
   public:
    explicit FdHandler(PlugView& view) : view_(view) {}
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 addRef() override { return view_.addRef(); }
    Steinberg::uint32 release() override { return view_.release(); }
    void onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

   private:
    PlugView& view_;
  };
  class FrameTimer final : public Steinberg::Linux::ITimerHandler {
   public:
    explicit FrameTimer(PlugView& view) : view_(view) {}
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 addRef() override { return view_.addRef(); }
    Steinberg::uint32 release() override { return view_.release(); }
    void onTimer() override;

   private:
    PlugView& view_;
  };

  // The rest of attached once the editor is open; may throw.
  Steinberg::tresult Attach(void* parent, IGraphics* g);
  // A host key, down or up, to the editor at the pointer; kResultTrue when it was taken.
  Steinberg::tresult KeyToEditor(Steinberg::char16 key, Steinberg::int16 keyCode,
                                 Steinberg::int16 modifiers, bool up);
  void Detach();
  void ResizeHostTo(int pixelWidth, int pixelHeight);

  std::atomic<Steinberg::uint32> refs_{1};
  IGEditorDelegate& delegate_;
  // The plug-in is kept alive while its view exists: a host may release it before the view.
  Steinberg::FUnknown* owner_ = nullptr;
  Steinberg::IPlugFrame* frame_ = nullptr;
  Steinberg::Linux::IRunLoop* runLoop_ = nullptr;
  IGraphics* graphics_ = nullptr;
  std::unique_ptr<EditorWindow> window_;
  FdHandler fdHandler_{*this};
  FrameTimer frameTimer_{*this};
  bool inResizeView_ = false;
  int requestedW_ = 0, requestedH_ = 0;
};

// The view maker the plug-in installs as its delegate's MakeEditorView. [ui-thread]
Steinberg::IPlugView* MakePlugView(IGEditorDelegate& delegate);

}  // namespace iplug::igraphics
