// The control base of the editor (`IControl`) and the knob base (`IKnobControlBase`).
//
// A control owns a rectangle in editor units, optionally one parameter (its normalised value is
// kept in the control), an action, a tag and a tooltip. The graphics context (IGraphics) calls
// the virtual slots below on the UI thread ([ui-thread]); every slot has a harmless default, so a
// control overrides only what it answers. Coordinates passed to the slots are editor units.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/graphics/canvas_types.h"

namespace iplug {

// A key as the editor sees it: the Windows virtual-key code (letters always 'A'..'Z', digits
// '0'..'9', Esc 27, Enter 13, Tab 9, Backspace 8, Delete 46, arrows 37..40, page keys 33/34,
// Home 36, End 35, Space 32), the UTF-8 text the keyboard layout types for it (empty for keys that
// type nothing) and the modifiers.
struct IKeyPress {
  int vk = 0;
  char text[8] = {};
  bool shift = false;
  bool ctrl = false;
  bool alt = false;

  IKeyPress() = default;
  IKeyPress(int virtualKey, const char* utf8, bool s = false, bool c = false, bool a = false);
};

// Virtual-key codes the editor uses.
enum EVirtualKey : int {
  kVK_BACK = 8,
  kVK_TAB = 9,
  kVK_RETURN = 13,
  kVK_ESCAPE = 27,
  kVK_SPACE = 32,
  kVK_PRIOR = 33,
  kVK_NEXT = 34,
  kVK_END = 35,
  kVK_HOME = 36,
  kVK_LEFT = 37,
  kVK_UP = 38,
  kVK_RIGHT = 39,
  kVK_DOWN = 40,
  kVK_DELETE = 46,
};

}  // namespace iplug

namespace iplug::igraphics {

class IGraphics;
class IPopupMenu;
class IControl;

// Pointer buttons and modifier keys held during a pointer event.
struct MouseMods {
  bool left = false;
  bool right = false;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

inline constexpr int kNoParameter = -1;
inline constexpr int kNoTag = -1;

using IActionFunction = std::function<void(IControl*)>;

class IControl {
 public:
  // ConstructControlBase: bounds in editor units, the bound parameter or kNoParameter, an action
  // run by MarkDirty(true).
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter,
                    IActionFunction action = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // ---- Event slots, in slot order. [ui-thread] ----
  // A press; for a parameter control it falls inside an edit gesture the framework opens.
  virtual void PressAt(float x, float y, const MouseMods& mods);
  // The release of the press this control received, wherever the pointer is now.
  virtual void ReleaseAt(float x, float y, const MouseMods& mods);
  // Pointer motion while this control holds the capture; (dx, dy) since the last event.
  virtual void DragBy(float x, float y, float dx, float dy, const MouseMods& mods);
  // A double click on a control not flagged "double click acts as a press". Default: back to the
  // parameter's default value.
  virtual void DoubleClickAt(float x, float y, const MouseMods& mods);
  // Wheel over this control; delta in notches, positive away from the user.
  virtual void WheelAt(float x, float y, const MouseMods& mods, float delta);
  // A key-down while the pointer is over this control; true when it was used.
  virtual bool AcceptKey(float x, float y, const IKeyPress& key);
  // The pointer moved over this control (no button held). Default: the mouse-over flag.
  virtual void HoverAt(float x, float y, const MouseMods& mods);
  // The pointer left this control. Default: the mouse-over flag.
  virtual void Leave();
  // The editor scale changed (also sent at attach).
  virtual void ScaleChanged() {}
  // The bounds or the editor size changed (also sent at attach).
  virtual void BoundsChanged() {}
  // Once, right after the control was attached to a graphics context.
  virtual void Initialise() {}
  // A message from the plug-in (by tag).
  virtual void ReceiveMessage(int msgTag, int dataSize, const void* data);
  // The choice from a menu this control opened: the (sub)menu holding the chosen item and its
  // index, or null and -1 when the menu was dismissed.
  virtual void MenuChosen(IPopupMenu* menu, int index);
  // Draws the control in editor units.
  virtual void Paint(IGraphics& g);
  // Whether (x, y) is on the control. Default: inside the bounds (left/top inclusive).
  virtual bool Hits(float x, float y);
  // A rectangle (editor units) whose every device pixel Paint covers fully with opaque colour,
  // whatever lies below: a frame that repaints only inside it starts painting at this control.
  // Default: none.
  virtual IRECT OpaqueBounds() const { return IRECT(); }
  // Polled once per frame; true asks for a repaint of the bounds this frame. Default: the dirty
  // flag set by MarkDirty.
  virtual bool NeedsRedraw();

  // ---- Value, parameter and action. ----
  // Stores a normalised value (clamped to 0..1) without telling anybody.
  void StoreControlValue(double value);
  double Value() const { return mValue; }
  int ParamIdx() const { return mParamIdx; }
  // Stores the parameter's default value and marks dirty with trigger.
  void ResetControlToDefault();
  // Asks for a repaint; with `trigger` the value also goes to the plug-in (parameter controls)
  // and the action runs.
  void MarkDirty(bool trigger = true);
  void SetAction(IActionFunction action) { mAction = std::move(action); }

  // ---- Geometry and flags. ----
  const IRECT& Bounds() const { return mBounds; }
  // Moves the control; calls BoundsChanged and repaints old and new area.
  void SetBounds(const IRECT& bounds);
  // Hidden controls are neither drawn nor hit.
  void SetHidden(bool hidden);
  bool IsHidden() const { return mHidden; }
  void SetDoubleClickAsPress(bool on) { mDoubleClickAsPress = on; }
  bool DoubleClickActsAsPress() const { return mDoubleClickAsPress; }
  void SetIgnoresMouse(bool on) { mIgnoresMouse = on; }
  bool IgnoresMouse() const { return mIgnoresMouse; }
  bool IsMouseOver() const { return mMouseOver; }

  void SetTooltip(std::string text) { mTooltip = std::move(text); }
  const std::string& Tooltip() const { return mTooltip; }

  int Tag() const { return mTag; }
  // The graphics context after attach, else null.
  IGraphics* Graphics() const { return mGraphics; }

 protected:
  // For NeedsRedraw overrides that keep the default's answer.
  bool IsDirty() const { return mDirty; }
  void SetMouseOver(bool over);

 private:
  friend class IGraphics;
  void AttachTo(IGraphics* graphics, int tag);
  void ClearDirty() { mDirty = false; }

  IRECT mBounds;
  int mParamIdx;
  IActionFunction mAction;
  double mValue = 0.0;
  int mTag = kNoTag;
  IGraphics* mGraphics = nullptr;
  std::string mTooltip;
  bool mDirty = true;
  bool mHidden = false;
  bool mDoubleClickAsPress = false;
  bool mIgnoresMouse = false;
  bool mMouseOver = false;
};

enum class EDirection { Vertical, Horizontal };

// A control that turns by dragging. The base's press records the value, sets the mouse-down flag
// and hides and locks the cursor when asked; the base's drag moves the value by the distance
// over the drag rectangle's length and the gearing; the base's release shows the cursor again.
class IKnobControlBase : public IControl {
 public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter,
                   EDirection direction = EDirection::Vertical, double gearing = 4.0);

  void PressAt(float x, float y, const MouseMods& mods) override;
  void ReleaseAt(float x, float y, const MouseMods& mods) override;
  void DragBy(float x, float y, float dx, float dy, const MouseMods& mods) override;

  // The rectangle whose length one gearing step of travel spans: the bounds.
  virtual IRECT DragRect() const { return Bounds(); }

 protected:
  bool mHideCursorOnDrag = true;
  EDirection mDirection;
  double mGearing;
  bool mMouseDown = false;
  double mDragValue = 0.0;
  bool mCursorHidden = false;
};

}  // namespace iplug::igraphics
