// The editor side of the plug-in: what controls call, what the plug-in overrides, and the hooks
// through which the graphics layer creates, lays out and shows the editor.
//
// How the graphics layer plugs in ([ui-thread] throughout):
//  - it installs `MakeEditorView`; createView("editor") calls it and hands its view to the host;
//  - on attach the view calls OpenEditor(): the make-graphics hook creates the graphics, the
//    layout hook builds the controls, then HandleEditorOpened runs. The graphics register their
//    IEditorControls with SetEditorControls when they are made (inside the make-graphics hook),
//    so the plug-in side reaches the controls from HandleEditorOpened on;
//  - on removal the view calls CloseEditor(), which runs HandleEditorClosing, forgets the
//    graphics and hands them back in a GraphicsPtr: whoever holds that destroys them.
//
// Threads: [ui-thread], every call here is made on the host's UI thread, the one that runs its run
// loop, unless it says otherwise; none of it may be called from the audio thread. They may
// allocate; what they hand to the audio thread goes through lock-free rings and atomics, never
// through a lock the audio thread would wait on.
#pragma once

#include <functional>
#include <memory>

#include "platform/plug/iparam.h"
#include "platform/plug/midi_message.h"

namespace Steinberg {
class IPlugView;
namespace Linux {
class IRunLoop;
}
}  // namespace Steinberg

namespace iplug::igraphics {
class IGraphics;

// Destroys graphics that CloseEditor handed back. Defined beside IGraphics in the graphics
// layer, the only place where the type is complete.
struct GraphicsDeleter {
  void operator()(IGraphics* graphics) const;
};
// Graphics owned by whoever holds the pointer.
using GraphicsPtr = std::unique_ptr<IGraphics, GraphicsDeleter>;
}  // namespace iplug::igraphics

namespace iplug {

// Where a parameter change came from, for the change notifications.
enum class EParamSource { Reset, Host, Preset, UI, EditorDelegate, Recompile, Unknown };

// Offered by the open editor's graphics; the plug-in side reaches the controls only through it.
// [ui-thread] Pointers passed in (`data`) are read during the call only.
class IEditorControls {
 public:
  // Every control bound to `paramIdx` shows the normalised value.
  virtual void SetControlsFromParam(int paramIdx, double normalised) = 0;
  // The control tagged `ctrlTag` receives a message (ReceiveMessage); none such: nothing.
  virtual void SendControlMessage(int ctrlTag, int msgTag, int dataSize, const void* data) = 0;
  // The editor window's screen scale factor (physical pixels per logical pixel).
  virtual float ScreenScaleFactor() const = 0;
  // Resizes the editor to width x height base units drawn at `scale`, without asking the host
  // to resize its window.
  virtual void ResizeEditorArea(int width, int height, float scale) = 0;
  // The scale the editor draws at; 0 when it has none to tell.
  virtual float EditorDrawScale() const { return 0.f; }
  // Lets go of a held mouse capture: the control gets its release and its gesture ends.
  virtual void ReleaseMouseCapture() {}
  // Removes every control (before the layout hook runs again for a full re-layout).
  virtual void RemoveEveryControl() {}
  // Repaints every control, or the one tagged `ctrlTag` (none such: nothing), at the next frame.
  virtual void MarkAllControlsDirty() {}
  virtual void MarkControlDirty(int /*ctrlTag*/) {}

 protected:
  ~IEditorControls() = default;
};

class IEditorDelegate {
 public:
  IEditorDelegate() = default;
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;
  virtual ~IEditorDelegate() = default;

  // Parameters, for controls. [ui-thread] (values: [any-thread]).
  virtual IParam* GetParam(int paramIdx) = 0;
  virtual int NParams() const = 0;

  // Called by controls. [ui-thread]
  virtual void BeginEditGesture(int paramIdx) = 0;
  virtual void SetParamFromEditor(int paramIdx, double normalised) = 0;
  virtual void EndEditGesture(int paramIdx) = 0;
  // Reaches HandleEditorMessage at once; its answer. `data` is read during the call only.
  virtual bool SendEditorMessage(int msgTag, int ctrlTag, int dataSize, const void* data);
  // Queued for the audio thread through a lock-free ring (no lock, no allocation); reaches
  // AcceptMidiMessage before the next block. False when full.
  virtual bool SendMidiFromEditor(const IMidiMsg& msg) = 0;

  // Overridden by the plug-in. [ui-thread]; each is reached from a host call or the host's run
  // loop, so an override lets no exception escape.
  virtual bool HandleEditorMessage(int msgTag, int ctrlTag, int dataSize, const void* data);
  virtual void HandleEditorOpened() {}
  virtual void HandleEditorClosing() {}
  // A proposed editor size (in and out); true when it was accepted unchanged.
  virtual bool SnapEditorSize(int& width, int& height);
  // The host resized the editor's parent window.
  virtual void HandleHostWindowResize(int width, int height);
  // The editor-side change notification. Nothing in the framework acts on it.
  virtual void OnParamChangeUI(int paramIdx, EParamSource source);
  // A right press on a parameter's control: the host's context menu for that parameter at
  // (x, y), device pixels of the editor view, where the host offers one. True when a menu was
  // shown. [ui-thread]
  virtual bool OpenParamContextMenu(int /*paramIdx*/, float /*x*/, float /*y*/) { return false; }

  // The idle timer follows the editor view's run loop (from its IPlugFrame) while the view
  // exists: the view attaches it once it has a frame and detaches it on removal. The loop is
  // the view's (it holds the reference); the timer borrows it until the detach. [ui-thread]
  virtual void AttachIdleRunLoop(Steinberg::Linux::IRunLoop*) {}
  virtual void DetachIdleRunLoop(Steinberg::Linux::IRunLoop*) {}

  // Editor size in base units and its limits. [ui-thread]
  int EditorWidth() const { return editorWidth_; }
  int EditorHeight() const { return editorHeight_; }
  void SetEditorSize(int width, int height) {
    editorWidth_ = width;
    editorHeight_ = height;
  }
  void SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight) {
    minWidth_ = minWidth;
    maxWidth_ = maxWidth;
    minHeight_ = minHeight;
    maxHeight_ = maxHeight;
  }
  int EditorMinWidth() const { return minWidth_; }
  int EditorMaxWidth() const { return maxWidth_; }
  int EditorMinHeight() const { return minHeight_; }
  int EditorMaxHeight() const { return maxHeight_; }

 private:
  int editorWidth_ = 0;
  int editorHeight_ = 0;
  int minWidth_ = 0;
  int maxWidth_ = 0;
  int minHeight_ = 0;
  int maxHeight_ = 0;
};

namespace igraphics {

// Who owns the graphics: the make-graphics hook creates them and gives them to the delegate,
// which owns them while the editor is open (GetUI and OpenEditor only lend them); CloseEditor
// hands them to its caller. The host's view holds this plug-in alive while it exists, so open
// graphics never outlive their delegate.
class IGEditorDelegate : public IEditorDelegate {
 public:
  // Creates the graphics for this instance (the plug-in installs it): new graphics, owned by
  // the delegate from then on, or null. [ui-thread]
  std::function<IGraphics*()> MakeGraphicsHook;
  // Builds the controls on new graphics, and again for a full re-layout; the graphics are lent
  // for the call. [ui-thread]
  std::function<void(IGraphics*)> LayoutHook;
  // Makes the host view for this delegate (the graphics layer installs it); unset: no view.
  // The view comes with one reference, which createView hands to the host. [ui-thread]
  std::function<Steinberg::IPlugView*(IGEditorDelegate&)> MakeEditorView;

  // The open editor's graphics, null while closed; lent, valid until CloseEditor.
  IGraphics* GetUI() const { return ui_; }
  bool EditorIsOpen() const { return ui_ != nullptr; }

  // The view's attach: make-graphics hook, layout hook, HandleEditorOpened; no exception
  // escapes. The open graphics, lent (see GetUI); null when none came out (nothing is then
  // open). [ui-thread]
  IGraphics* OpenEditor();
  // The view's removal: HandleEditorClosing, then the graphics are forgotten and handed to the
  // caller, who owns them from then on; empty while closed. [ui-thread]
  GraphicsPtr CloseEditor();
  // Runs the layout hook again on the open graphics. [ui-thread]
  void RunLayoutHook();
  // The open graphics' controls, set from inside the make-graphics hook; borrowed (they live
  // in the graphics). [ui-thread]
  void SetEditorControls(IEditorControls* controls) { controls_ = controls; }
  // The open editor's controls, null while closed; lent, valid until CloseEditor.
  IEditorControls* EditorControls() const { return ui_ != nullptr ? controls_ : nullptr; }
  // The host view showing the editor, while it is attached (set by the view); borrowed: no
  // reference is held. [ui-thread]
  void SetEditorView(Steinberg::IPlugView* view) { view_ = view; }
  Steinberg::IPlugView* EditorView() const { return view_; }

  // To the controls; nothing while no editor is open. [ui-thread]
  void PushParamToControls(int paramIdx);
  void PushAllParamsToControls();
  void SendControlMessage(int ctrlTag, int msgTag, int dataSize, const void* data);

 private:
  IGraphics* ui_ = nullptr;
  IEditorControls* controls_ = nullptr;
  Steinberg::IPlugView* view_ = nullptr;
};

}  // namespace igraphics
}  // namespace iplug
