// The editor's graphics context: the canvas plus controls, event dispatch, the frame loop, popup
// menus, tooltips and the resize handle.
//
// Controls. Attached controls are owned by the context and kept in attach order, which is also
// the drawing order (first at the back). A tagged control is found again by ControlByTag; a tag
// is taken once. The background panel is painted first and never hit; the resize handle, the
// open popup menu and the tooltip are painted after every control.
//
// Dispatch. A pointer event goes to the first of: the open popup menu, the resize handle, then
// the controls from last attached to first that are visible, do not ignore the mouse and are hit.
// A press captures the pointer: drags and the release go to the captured control wherever the
// pointer is, and a parameter control's press and release are framed in an edit gesture. A right
// press on a parameter control does not reach it. A second press soon and near enough is a
// double click: a control flagged "double click acts as a press" gets another press, any other
// gets DoubleClickAt and no capture. Wheel turns go to the control under the pointer; hover
// events to the control under the pointer while no button is held, with Leave when it changes.
// A key goes first to the control under the pointer, then to the key handler; what neither takes
// goes back to the host. When a capture is dropped for any other reason than the release
// (ReleaseMouseCapture, RemoveEveryControl, the captured control removed, the context
// destroyed), the control still gets its release and its gesture is closed.
//
// Frames. TickFrame polls NeedsRedraw of every control once, paints the union of the dirty areas
// once in attach order (a control may ask for the next frame from its Paint by MarkDirty(false))
// and presents only the dirty rectangles through the platform window. When the topmost visible
// control whose OpaqueBounds hold the whole repainted area (in device pixels) is found, the
// background and the controls below it are not painted: they could not show.
//
// Coordinates are editor units everywhere; the canvas scale maps them to device pixels.
// Threads: [ui-thread] only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/icontrol.h"
#include "platform/graphics/popup_menu.h"
#include "platform/plug/editor_delegate.h"

namespace iplug::igraphics {

// What a graphics context needs from the window it is shown in. [ui-thread]
class IGraphicsPlatform {
 public:
  virtual ~IGraphicsPlatform() = default;
  // Copies these device-pixel rectangles of the canvas target to the screen.
  virtual void PresentRects(const std::vector<IRECT>& pixelRects) = 0;
  // Hides (and holds in place) or shows the pointer.
  virtual void HideCursor(bool hide) = 0;
  // The screen's pixels per logical pixel.
  virtual float ScreenScale() const = 0;
  // Asks the host to make the window this many device pixels.
  virtual void RequestHostResize(int pixelWidth, int pixelHeight) = 0;
};

// Answers a key; `isUp` for key releases; true when the key was used.
using IKeyHandlerFunction = std::function<bool(const IKeyPress& key, bool isUp)>;

// The context registers itself with its delegate as the plug-in's way to the controls.
class IGraphics : public ICanvas, public IEditorControls {
 public:
  // Double clicks: the second press within this time and distance of the first.
  static constexpr double kDoubleClickSeconds = 0.4;
  static constexpr float kDoubleClickDistance = 4.f;
  // Hover frames before a tooltip shows.
  static constexpr int kTooltipDelayFrames = 40;

  // A context for `delegate` of width x height editor units at `scale`, `fps` frames a second.
  IGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale);
  ~IGraphics() override;

  IGEditorDelegate& GetDelegate() const { return mDelegate; }
  int FPS() const { return mFps; }
  // The platform window (null off-screen). The context does not own it.
  void SetPlatform(IGraphicsPlatform* platform) { mPlatform = platform; }
  IGraphicsPlatform* Platform() const { return mPlatform; }

  // ---- Controls ----
  // Attaches under `tag`; refuses (returning null, the control destroyed) a tag already taken.
  IControl* AttachTaggedControl(std::unique_ptr<IControl> control, int tag);
  IControl* AttachUntaggedControl(std::unique_ptr<IControl> control);
  IControl* ControlByTag(int tag) const;
  int ControlCount() const { return static_cast<int>(mControls.size()); }
  IControl* ControlAt(int index) const;
  // Calls `fn` for every control bound to parameter `paramIdx`, in attach order.
  void ForEachControlOfParam(int paramIdx, const std::function<void(IControl&)>& fn);
  void MarkAllControlsDirty() override;
  // IEditorControls: the tagged control is repainted at the next frame.
  void MarkControlDirty(int ctrlTag) override;
  // Removes one control (its capture, menu and hover are dropped first).
  void RemoveControl(IControl* control);
  // Removes every control, the background panel, the resize handle, the popup-menu style and the
  // key handler; a held capture is released first.
  void RemoveEveryControl() override;
  void InstallBackgroundPanel(const IColor& color);
  // A square handle of `size` units in the bottom-right corner that rescales the editor.
  void InstallResizeHandle(float size = 20.f);
  void SetEditorScaleLimits(float minScale, float maxScale);
  float MinScale() const { return mMinScale; }
  float MaxScale() const { return mMaxScale; }
  void EnableHoverTracking(bool on = true) { mHoverTracking = on; }
  void InstallKeyHandler(IKeyHandlerFunction handler) { mKeyHandler = std::move(handler); }
  // The editor area in editor units: (0, 0, width, height).
  IRECT EditorBounds() const;
  // Makes the editor width x height units at `scale` (clamped to the limits); every control gets
  // ScaleChanged and BoundsChanged and is repainted; with `resizeHost` the host is asked to
  // resize its window to match.
  void ResizeEditorArea(int width, int height, float scale, bool resizeHost);
  // IEditorControls: the plug-in's resize, never passed on to the host.
  void ResizeEditorArea(int width, int height, float scale) override {
    ResizeEditorArea(width, height, scale, false);
  }
  // Hides and holds the pointer during a drag (no effect off-screen). [ui-thread]
  void HideCursorForDrag(bool hide);
  bool IsCursorHidden() const { return mCursorHidden; }
  float ScreenScaleFactor() const override;
  float EditorDrawScale() const override { return GetDrawScale(); }

  // ---- Parameters (through the delegate) ----
  // The parameter object, or null for an index it does not have.
  const IParam* ParamOf(int paramIdx) const;
  // Stores a normalised value into every control bound to the parameter and marks them dirty.
  void SetControlValuesOfParam(int paramIdx, double normalised);
  // Sends a control's value to the plug-in for its parameter.
  void SendControlValue(IControl& control);
  // IEditorControls: the plug-in's pushes and messages. [ui-thread]
  void SetControlsFromParam(int paramIdx, double normalised) override {
    SetControlValuesOfParam(paramIdx, normalised);
  }
  void SendControlMessage(int ctrlTag, int msgTag, int dataSize, const void* data) override;

  // ---- Menus ----
  // Opens `menu` for `owner` anchored at `anchor`; the choice comes back through the owner's
  // MenuChosen. A menu already open is dismissed first.
  void ShowControlMenu(IControl& owner, IPopupMenu& menu, const IRECT& anchor);
  // Replaces the control that shows menus (null installs the plain one).
  void InstallPopupMenuStyle(std::unique_ptr<IPopupMenuControl> style);
  IPopupMenuControl& PopupMenuControl();
  bool IsMenuOpen() const { return mMenu && mMenu->IsOpen(); }

  // ---- Input from the window or a test, in editor units; `timeSeconds` on any steady clock ----
  void OnMouseDown(float x, float y, const MouseMods& mods, double timeSeconds);
  void OnMouseUp(float x, float y, const MouseMods& mods);
  // Motion: a drag while a control holds the capture, else hover. A motion with no button held
  // while a control holds the capture lets go of it first: its release was lost.
  void OnMouseMove(float x, float y, const MouseMods& mods);
  void OnMouseOut();
  void OnMouseWheel(float x, float y, const MouseMods& mods, float delta);
  // True when somebody in the editor used the key (else the host should get it).
  bool OnKeyDown(float x, float y, const IKeyPress& key);
  bool OnKeyUp(float x, float y, const IKeyPress& key);
  // Lets go of a held capture: the control gets its release and its gesture ends; a hidden
  // cursor is shown again.
  void ReleaseMouseCapture() override;
  IControl* CapturedControl() const { return mCaptured; }
  IControl* HoveredControl() const { return mHovered; }
  // The last pointer position seen (editor units).
  float PointerX() const { return mLastX; }
  float PointerY() const { return mLastY; }
  // The topmost control that would take a pointer event at (x, y) (no menu, no handle).
  IControl* ControlUnder(float x, float y) const;

  // ---- Frames ----
  // Adds an area (editor units) to the next frame's dirty region.
  void MarkAreaDirty(const IRECT& r);
  // One frame: poll, paint, present. Returns true when anything was painted.
  bool TickFrame();
  // The device-pixel rectangles the last painted frame presented.
  const std::vector<IRECT>& LastPresentedRects() const { return mLastPresented; }
  // The area (editor units) the last painted frame repainted.
  const IRECT& LastPaintedArea() const { return mLastPainted; }
  // The control whose tooltip is showing, or null.
  IControl* TooltipControl() const { return mTooltipShown ? mTooltipOwner : nullptr; }

 protected:
  IRECT BoundsOfLayerOwner(const IControl* owner, const IRECT& recorded) const override;

 private:
  class ResizeHandle;
  class BackgroundPanel;

  IControl* Attach(std::unique_ptr<IControl> control, int tag);
  void UpdateHover(float x, float y, const MouseMods& mods);
  void SetHovered(IControl* control);
  void HideTooltip();
  void PaintTooltip();
  IRECT TooltipRect();
  void ForgetControl(IControl* control);

  IGEditorDelegate& mDelegate;
  IGraphicsPlatform* mPlatform = nullptr;
  int mFps;
  int mWidth, mHeight;
  float mMinScale = 0.75f, mMaxScale = 2.f;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<BackgroundPanel> mBackground;
  std::unique_ptr<ResizeHandle> mHandle;
  std::unique_ptr<IPopupMenuControl> mMenu;
  IKeyHandlerFunction mKeyHandler;
  bool mHoverTracking = false;

  IControl* mCaptured = nullptr;
  int mGestureParam = -1;
  IControl* mHovered = nullptr;
  float mLastX = 0.f, mLastY = 0.f;
  bool mHaveLastPress = false;
  double mLastPressTime = 0.0;
  float mLastPressX = 0.f, mLastPressY = 0.f;
  bool mLastPressRight = false;
  bool mCursorHidden = false;

  IControl* mTooltipOwner = nullptr;
  int mTooltipFrames = 0;
  bool mTooltipShown = false;
  IRECT mTooltipArea;

  IRECT mPendingDirty;
  IRECT mLastPainted;
  std::vector<IRECT> mDirtyRects;
  std::vector<IRECT> mLastPresented;
};

// Makes the graphics context of an editor: width x height editor units, `fps` frames a second,
// drawn at `scale`. The window comes when the host attaches the view. [ui-thread]
IGraphics* CreateWindowGraphics(IGEditorDelegate& delegate, int width, int height, int fps,
                                float scale);

}  // namespace iplug::igraphics
