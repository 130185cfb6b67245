// The graphics context: controls, dispatch, frames, menus, tooltips and the resize handle.
#include "platform/graphics/igraphics.h"

#include <algorithm>
#include <cmath>

#include "platform/plug/iparam.h"

namespace iplug::igraphics {
namespace {

// Controls may draw a little outside their bounds (hover rings, strokes on the edge).
constexpr float kDirtyPad = 3.f;
// Above this many separate dirty rectangles a frame presents their union instead.
constexpr size_t kMaxDirtyRects = 24;

// Rounds outward, so a pixel that is only partly covered still counts, then clamps to the target.
// At scale 1.5, edges 3 and 5 become 4.5 and 7.5, hence pixels 4 to 8. A rectangle wholly outside
// the target collapses to an empty one.
IRECT ToPixels(const IRECT& r, float scale, int maxW, int maxH) {
  const float l = std::clamp(std::floor(r.L * scale), 0.f, static_cast<float>(maxW));
  const float t = std::clamp(std::floor(r.T * scale), 0.f, static_cast<float>(maxH));
  const float rr = std::clamp(std::ceil(r.R * scale), 0.f, static_cast<float>(maxW));
  const float b = std::clamp(std::ceil(r.B * scale), 0.f, static_cast<float>(maxH));
  return IRECT(l, t, rr, b);
}

// Strict comparisons: rectangles that merely share an edge do not overlap, so MarkAreaDirty keeps
// neighbours separate.
bool Overlaps(const IRECT& a, const IRECT& b) {
  return a.L < b.R && b.L < a.R && a.T < b.B && b.T < a.B;
}

}  // namespace

// The editor's background: one colour over the whole editor, painted before every control.
class IGraphics::BackgroundPanel : public IControl {
 public:
  BackgroundPanel(const IRECT& bounds, const IColor& color) : IControl(bounds), mColor(color) {}
  // Fills the current editor bounds, not the panel's own, so ResizeEditorArea has no need to move
  // the panel.
  void Paint(IGraphics& g) override { g.FillBox(mColor, g.EditorBounds()); }

 private:
  IColor mColor;
};

// The corner handle: dragging it rescales the whole editor about the top-left corner.
class IGraphics::ResizeHandle : public IControl {
 public:
  // Starts with empty bounds, which hit nothing, until Place puts it in the corner.
  explicit ResizeHandle(float size) : IControl(IRECT()), mSize(size) {}

  void Place(const IRECT& editor) {
    SetBounds(IRECT(editor.R - mSize, editor.B - mSize, editor.R, editor.B));
  }
  bool Hits(float x, float y) override {
    // The lower-right triangle of the square.
    const IRECT& r = Bounds();
    // Offsets from the top-left corner are summed: in a 20-unit square (15, 5) gives 20 and hits,
    // (5, 5) gives 10 and falls through to the controls below. The test relies on width and height
    // being equal.
    return r.Contains(x, y) && (x - r.L) + (y - r.T) >= r.W();
  }
  // Nothing to record: DragBy works from the absolute pointer position, not from where the press
  // began.
  void PressAt(float, float, const MouseMods&) override {}
  void DragBy(float x, float y, float, float, const MouseMods&) override {
    IGraphics* g = Graphics();
    if (g == nullptr) return;
    // The pointer in device pixels decides the new scale; the editor keeps its proportions.
    const float scale = g->GetDrawScale();
    const IRECT editor = g->EditorBounds();
    // The scale at which the editor's corner would meet the pointer, the smaller axis winning. For
    // a 600 by 400 editor at scale 1, a pointer at (900, 500) gives min(1.5, 1.25) = 1.25.
    // Multiplying by the current scale makes the result independent of it, so a rescale during the
    // drag does not feed back into the next step.
    const float wanted = std::min(x * scale / editor.W(), y * scale / editor.H());
    const float clamped = std::clamp(wanted, g->MinScale(), g->MaxScale());
    // Changes too small to matter are dropped, sparing a target resize and a host request for each
    // tiny movement.
    if (std::fabs(clamped - scale) < 0.002f) return;
    g->ResizeEditorArea(static_cast<int>(editor.W()), static_cast<int>(editor.H()), clamped, true);
  }
  void Paint(IGraphics& g) override {
    const IRECT& r = Bounds();
    const IColor grip(150, 128, 128, 128);
    for (int i = 1; i <= 3; ++i) {
      // Three diagonals at a quarter, a half and three quarters of the size: 4, 8 and 12 units
      // from the corner for a handle of 16.
      const float d = mSize * 0.25f * static_cast<float>(i);
      g.StrokeLine(grip, r.R - d, r.B - 2.f, r.R - 2.f, r.B - d, nullptr, 1.f);
    }
  }

 private:
  float mSize;
};

IGraphics::IGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
    : ICanvas(static_cast<float>(width), static_cast<float>(height), scale),
      mDelegate(delegate),
      mFps(fps),
      mWidth(width),
      mHeight(height) {
  // Done in the body, once the members are initialised, because the delegate receives a pointer to
  // this object; the destructor takes it back with null. Marking the whole editor makes the first
  // tick paint everything.
  mDelegate.SetEditorControls(this);
  MarkAreaDirty(EditorBounds());
}

void GraphicsDeleter::operator()(IGraphics* graphics) const {
  delete graphics;
}

IGraphics::~IGraphics() {
  // Comes first, while the captured control and the delegate can still take the release and the
  // end of an open edit gesture.
  ReleaseMouseCapture();
  if (mMenu) mMenu->Dismiss(false);
  mHovered = nullptr;
  mTooltipOwner = nullptr;
  // Controls go before the rest of the context, which their destructors may still reach.
  mControls.clear();
  mHandle.reset();
  mBackground.reset();
  mMenu.reset();
  if (mCursorHidden && mPlatform != nullptr) mPlatform->HideCursor(false);
  // Last, since the steps above may still call the delegate, for example to end a gesture.
  mDelegate.SetEditorControls(nullptr);
}

// ---- Controls ----

IControl* IGraphics::Attach(std::unique_ptr<IControl> control, int tag) {
  if (!control) return nullptr;
  IControl* c = control.get();
  // The order matters to the slots below: the context is set, the parameter's value stored and the
  // control listed before Initialise runs, so Initialise can read its value and find itself by
  // tag. MarkDirty(false) then asks for a paint without sending that value back.
  c->AttachTo(this, tag);
  if (const IParam* param = ParamOf(c->ParamIdx())) c->StoreControlValue(param->NormalisedValue());
  mControls.push_back(std::move(control));
  c->Initialise();
  c->ScaleChanged();
  c->BoundsChanged();
  c->MarkDirty(false);
  return c;
}

IControl* IGraphics::AttachTaggedControl(std::unique_ptr<IControl> control, int tag) {
  // A tag already in use is refused with null, and the control passed in is destroyed with the
  // parameter. Untagged controls skip the test because many may share kNoTag.
  if (tag != kNoTag && ControlByTag(tag) != nullptr) return nullptr;
  return Attach(std::move(control), tag);
}

IControl* IGraphics::AttachUntaggedControl(std::unique_ptr<IControl> control) {
  return Attach(std::move(control), kNoTag);
}

IControl* IGraphics::ControlByTag(int tag) const {
  // Untagged controls carry kNoTag themselves; without this test the first of them would be
  // returned.
  if (tag == kNoTag) return nullptr;
  for (const auto& c : mControls)
    if (c->Tag() == tag) return c.get();
  return nullptr;
}

IControl* IGraphics::ControlAt(int index) const {
  if (index < 0 || index >= ControlCount()) return nullptr;
  return mControls[static_cast<size_t>(index)].get();
}

void IGraphics::ForEachControlOfParam(int paramIdx, const std::function<void(IControl&)>& fn) {
  // Unbound controls hold -1 as their parameter, so a negative index would match all of them. `fn`
  // runs while mControls is being iterated and must not attach or remove controls.
  if (paramIdx < 0) return;
  for (const auto& c : mControls)
    if (c->ParamIdx() == paramIdx) fn(*c);
}

void IGraphics::MarkControlDirty(int ctrlTag) {
  if (IControl* c = ControlByTag(ctrlTag)) c->MarkDirty(false);
}

void IGraphics::MarkAllControlsDirty() {
  for (const auto& c : mControls) c->MarkDirty(false);
  // The controls' flags reach no further than their padded bounds; this also repaints the
  // background between them.
  MarkAreaDirty(EditorBounds());
}

// Call this while the control is still alive: it may receive ReleaseAt here, and its bounds are
// read at the end to repaint the place it leaves.
void IGraphics::ForgetControl(IControl* control) {
  if (control == nullptr) return;
  if (control == mCaptured) ReleaseMouseCapture();
  if (mMenu) mMenu->ForgetOwner(control);
  if (control == mHovered) mHovered = nullptr;
  if (control == mTooltipOwner) HideTooltip();
  MarkAreaDirty(control->Bounds().GetPadded(kDirtyPad));
}

void IGraphics::RemoveControl(IControl* control) {
  // Compares addresses without dereferencing `control`, so null or an unknown pointer is ignored.
  // `it` is used again after ForgetControl, so a release handler run there must not change the
  // control list.
  auto it = std::find_if(mControls.begin(), mControls.end(),
                         [control](const auto& c) { return c.get() == control; });
  if (it == mControls.end()) return;
  ForgetControl(control);
  mControls.erase(it);
}

void IGraphics::RemoveEveryControl() {
  // Releases capture before anything is destroyed. Background, handle, menu and key handler go too
  // and must be installed again, except the menu, which PopupMenuControl recreates on demand.
  ReleaseMouseCapture();
  if (mMenu) mMenu->Dismiss(false);
  HideTooltip();
  mHovered = nullptr;
  mControls.clear();
  mBackground.reset();
  mHandle.reset();
  mMenu.reset();
  mKeyHandler = nullptr;
  MarkAreaDirty(EditorBounds());
}

void IGraphics::InstallBackgroundPanel(const IColor& color) {
  // The panel stays out of mControls, so hit tests, tag lookups and parameter updates do not see
  // it.
  mBackground = std::make_unique<BackgroundPanel>(EditorBounds(), color);
  mBackground->AttachTo(this, kNoTag);
  MarkAreaDirty(EditorBounds());
}

void IGraphics::InstallResizeHandle(float size) {
  // The assignment below destroys the old handle, which mCaptured must not still point to.
  if (mHandle && mHandle.get() == mCaptured) ReleaseMouseCapture();
  mHandle = std::make_unique<ResizeHandle>(std::max(size, 1.f));
  mHandle->AttachTo(this, kNoTag);
  mHandle->Place(EditorBounds());
  MarkAreaDirty(mHandle->Bounds());
}

void IGraphics::SetEditorScaleLimits(float minScale, float maxScale) {
  // Written as negations so that NaN is refused as well. Bad limits leave the old ones in place;
  // good ones take effect at the next ResizeEditorArea, not at once. Equal limits pin the scale.
  if (!(minScale > 0.f) || !(maxScale >= minScale)) return;
  mMinScale = minScale;
  mMaxScale = maxScale;
}

IRECT IGraphics::EditorBounds() const {
  return IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight));
}

void IGraphics::ResizeEditorArea(int width, int height, float scale, bool resizeHost) {
  if (width <= 0 || height <= 0 || !(scale > 0.f)) return;
  scale = std::clamp(scale, mMinScale, mMaxScale);
  // Compared after clamping: asking for scale 3 with a limit of 2 while already at 2 changes
  // nothing, so no control is disturbed.
  const bool changed = width != mWidth || height != mHeight || scale != GetDrawScale();
  if (changed) {
    mWidth = width;
    mHeight = height;
    // Size, target and scale are updated before the handle and the controls are told, because
    // their slots may read EditorBounds and GetDrawScale.
    ResizeTarget(static_cast<float>(width), static_cast<float>(height), scale);
    if (mHandle) mHandle->Place(EditorBounds());
    for (const auto& c : mControls) {
      c->ScaleChanged();
      c->BoundsChanged();
    }
    if (mMenu) mMenu->Dismiss(true);
    HideTooltip();
    MarkAllControlsDirty();
  }
  // Sent even when nothing changed here, with the pixel size read after any resize.
  if (resizeHost && mPlatform != nullptr)
    mPlatform->RequestHostResize(TargetPixelWidth(), TargetPixelHeight());
}

void IGraphics::HideCursorForDrag(bool hide) {
  // The flag filters out repeated requests, so the platform sees hides and shows in alternation.
  if (hide == mCursorHidden) return;
  mCursorHidden = hide;
  if (mPlatform != nullptr) mPlatform->HideCursor(hide);
}

float IGraphics::ScreenScaleFactor() const {
  return mPlatform != nullptr ? mPlatform->ScreenScale() : 1.f;
}

// ---- Parameters ----

const IParam* IGraphics::ParamOf(int paramIdx) const {
  // Also rejects kNoParameter. Callers treat null as "this control has no parameter".
  if (paramIdx < 0 || paramIdx >= mDelegate.NParams()) return nullptr;
  return mDelegate.GetParam(paramIdx);
}

void IGraphics::SetControlValuesOfParam(int paramIdx, double normalised) {
  ForEachControlOfParam(paramIdx, [normalised](IControl& c) {
    // Stores and repaints without a trigger, so a value arriving from the plug-in is not sent back
    // to it.
    c.StoreControlValue(normalised);
    c.MarkDirty(false);
  });
}

void IGraphics::SendControlValue(IControl& control) {
  if (ParamOf(control.ParamIdx()) == nullptr) return;
  mDelegate.SetParamFromEditor(control.ParamIdx(), control.Value());
}

void IGraphics::SendControlMessage(int ctrlTag, int msgTag, int dataSize, const void* data) {
  if (IControl* c = ControlByTag(ctrlTag)) c->ReceiveMessage(msgTag, dataSize, data);
}

// ---- Menus ----

IPopupMenuControl& IGraphics::PopupMenuControl() {
  if (!mMenu) InstallPopupMenuStyle(nullptr);
  return *mMenu;
}

void IGraphics::InstallPopupMenuStyle(std::unique_ptr<IPopupMenuControl> style) {
  // The old menu is destroyed below, so it must lose the capture and be dismissed first. A null
  // style installs the default menu, which is why PopupMenuControl can dereference mMenu after
  // calling this.
  if (mMenu && mMenu.get() == mCaptured) ReleaseMouseCapture();
  if (mMenu) mMenu->Dismiss(true);
  mMenu = style ? std::move(style) : std::make_unique<IPopupMenuControl>();
  mMenu->AttachTo(this, kNoTag);
}

void IGraphics::ShowControlMenu(IControl& owner, IPopupMenu& menu, const IRECT& anchor) {
  HideTooltip();
  PopupMenuControl().Open(menu, &owner, anchor, EditorBounds());
}

// ---- Input ----

IControl* IGraphics::ControlUnder(float x, float y) const {
  // Walks backwards because later controls are painted on top. Hidden and mouse-ignoring controls
  // let the pointer through to what lies beneath. Menu and handle are not in this list; callers
  // that care test them first.
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl* c = it->get();
    if (c->IsHidden() || c->IgnoresMouse()) continue;
    if (c->Hits(x, y)) return c;
  }
  return nullptr;
}

void IGraphics::OnMouseDown(float x, float y, const MouseMods& mods, double timeSeconds) {
  HideTooltip();
  mLastX = x;
  mLastY = y;
  // A second button while one is held changes nothing.
  if (mCaptured != nullptr) return;

  const bool right = mods.right && !mods.left;
  // Needs the same button, within the time limit and the distance on each axis. Four quick presses
  // on one spot count as single, double, single, double. The press is recorded before it is
  // routed, so one on the menu or the handle counts as well.
  const bool isDouble = mHaveLastPress && right == mLastPressRight &&
                        timeSeconds - mLastPressTime <= kDoubleClickSeconds &&
                        std::fabs(x - mLastPressX) <= kDoubleClickDistance &&
                        std::fabs(y - mLastPressY) <= kDoubleClickDistance;
  // The press after a double click starts a new count.
  mHaveLastPress = !isDouble;
  mLastPressTime = timeSeconds;
  mLastPressX = x;
  mLastPressY = y;
  mLastPressRight = right;

  // An open menu takes every press, even outside its own area, then the handle, then the topmost
  // control.
  if (IsMenuOpen()) {
    mCaptured = mMenu.get();
    mMenu->PressAt(x, y, mods);
    return;
  }
  if (mHandle && mHandle->Hits(x, y)) {
    SetHovered(nullptr);
    mCaptured = mHandle.get();
    mHandle->PressAt(x, y, mods);
    return;
  }
  IControl* c = ControlUnder(x, y);
  if (c == nullptr) return;
  const bool hasParam = ParamOf(c->ParamIdx()) != nullptr;
  // The host owns the right button on parameters (its context menu); the control never sees it.
  if (right && hasParam) {
    // The delegate gets device pixels. Nothing is captured, so the matching release merely updates
    // the hover.
    mDelegate.OpenParamContextMenu(c->ParamIdx(), x * GetDrawScale(), y * GetDrawScale());
    return;
  }
  // A double click takes no capture and opens no edit gesture here, so the control gets no
  // ReleaseAt for it.
  if (isDouble && !c->DoubleClickActsAsPress()) {
    c->DoubleClickAt(x, y, mods);
    return;
  }
  // Capture and gesture are set up before PressAt, so a value changed by the press itself already
  // lies inside the gesture.
  mCaptured = c;
  if (hasParam) {
    mGestureParam = c->ParamIdx();
    mDelegate.BeginEditGesture(mGestureParam);
  }
  c->PressAt(x, y, mods);
}

void IGraphics::OnMouseUp(float x, float y, const MouseMods& mods) {
  mLastX = x;
  mLastY = y;
  if (mCaptured != nullptr) {
    IControl* c = mCaptured;
    const int gesture = mGestureParam;
    // Cleared before the callback: if ReleaseAt leads to ReleaseMouseCapture, nothing is captured
    // and the release is not delivered twice. The gesture ends after ReleaseAt, so a last value
    // change still belongs to it. The release of either button ends the capture.
    mCaptured = nullptr;
    mGestureParam = -1;
    c->ReleaseAt(x, y, mods);
    if (gesture >= 0) mDelegate.EndEditGesture(gesture);
    if (mCursorHidden) HideCursorForDrag(false);
  }
  // Hover was frozen during the drag, so the control now under the pointer is looked up afresh,
  // with no buttons reported.
  MouseMods none = mods;
  none.left = none.right = false;
  UpdateHover(x, y, none);
}

void IGraphics::ReleaseMouseCapture() {
  if (mCaptured == nullptr) {
    if (mCursorHidden) HideCursorForDrag(false);
    return;
  }
  IControl* c = mCaptured;
  const int gesture = mGestureParam;
  mCaptured = nullptr;
  mGestureParam = -1;
  // Ends the drag as OnMouseUp does, but at the last known position, without modifiers and without
  // updating the hover.
  c->ReleaseAt(mLastX, mLastY, MouseMods{});
  if (gesture >= 0) mDelegate.EndEditGesture(gesture);
  if (mCursorHidden) HideCursorForDrag(false);
}

void IGraphics::OnMouseMove(float x, float y, const MouseMods& mods) {
  const float dx = x - mLastX;
  const float dy = y - mLastY;
  mLastX = x;
  mLastY = y;
  if (mCaptured != nullptr) {
    if (mods.left || mods.right) {
      // Events without movement are not passed on, and no hover changes while a button holds the
      // capture.
      if (dx != 0.f || dy != 0.f) mCaptured->DragBy(x, y, dx, dy, mods);
      return;
    }
    // No button is held any more: the release went somewhere else and will never come.
    ReleaseMouseCapture();
  }
  // With nothing hovered the lookup still runs, so a control that appeared under a resting pointer
  // is found.
  if (dx == 0.f && dy == 0.f && mHovered != nullptr) return;
  UpdateHover(x, y, mods);
}

void IGraphics::SetHovered(IControl* control) {
  if (control == mHovered) return;
  IControl* old = mHovered;
  // Updated before Leave is called, so code run from Leave already sees the new state. The tooltip
  // count restarts for the new control.
  mHovered = control;
  HideTooltip();
  mTooltipOwner = control;
  if (old != nullptr) old->Leave();
}

void IGraphics::UpdateHover(float x, float y, const MouseMods& mods) {
  if (IsMenuOpen()) {
    SetHovered(nullptr);
    mMenu->HoverAt(x, y, mods);
    return;
  }
  // With tracking off the hovered control stays as it was; an open menu, handled above, still
  // follows the pointer.
  if (!mHoverTracking) return;
  if (mHandle && mHandle->Hits(x, y)) {
    SetHovered(nullptr);
    return;
  }
  IControl* c = ControlUnder(x, y);
  SetHovered(c);
  if (c != nullptr) c->HoverAt(x, y, mods);
}

void IGraphics::OnMouseOut() {
  SetHovered(nullptr);
  // SetHovered returns early when nothing was hovered, leaving the owner untouched, so it is
  // cleared here as well.
  mTooltipOwner = nullptr;
}

void IGraphics::OnMouseWheel(float x, float y, const MouseMods& mods, float delta) {
  HideTooltip();
  // An open menu swallows the wheel. Otherwise it goes to the control under the pointer, even
  // while another one holds the capture, and no edit gesture is opened around it.
  if (IsMenuOpen()) return;
  if (IControl* c = ControlUnder(x, y)) c->WheelAt(x, y, mods, delta);
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key) {
  HideTooltip();
  // The menu's answer is final while it is open. After that the control under the pointer is
  // asked, then the key handler, whose second argument is true for a key-up.
  if (IsMenuOpen()) return mMenu->AcceptKey(x, y, key);
  if (IControl* c = ControlUnder(x, y))
    if (c->AcceptKey(x, y, key)) return true;
  return mKeyHandler && mKeyHandler(key, false);
}

bool IGraphics::OnKeyUp(float, float, const IKeyPress& key) {
  if (IsMenuOpen()) return true;
  return mKeyHandler && mKeyHandler(key, true);
}

// ---- Tooltips ----

void IGraphics::HideTooltip() {
  // Repaints only if a tooltip was visible; either way the waiting count starts again from zero.
  if (mTooltipShown) MarkAreaDirty(mTooltipArea);
  mTooltipShown = false;
  mTooltipFrames = 0;
}

IRECT IGraphics::TooltipRect() {
  const std::string& text = mTooltipOwner->Tooltip();
  const TextStyle style(12.f, IColor(255, 240, 240, 240), "Roboto-Regular", EAlign::Near);
  // The 12 extra units are the 6-unit insets PaintTooltip leaves at both sides; the two text
  // styles must stay alike or the text no longer fits.
  const float w = std::ceil(MeasureTextBox(style, text)) + 12.f;
  const float h = 20.f;
  const IRECT editor = EditorBounds();
  float l = mLastX + 12.f;
  float t = mLastY + 18.f;
  // Near the right edge the box shifts left, near the bottom it flips above the pointer. In a 400
  // by 300 editor with the pointer at (350, 290), a box 100 wide moves from 362 to 300 and its top
  // from 308 to 264.
  if (l + w > editor.R) l = std::max(editor.L, editor.R - w);
  if (t + h > editor.B) t = std::max(editor.T, mLastY - h - 6.f);
  return IRECT(l, t, l + w, t + h);
}

void IGraphics::PaintTooltip() {
  if (!mTooltipShown || mTooltipOwner == nullptr) return;
  const TextStyle style(12.f, IColor(255, 240, 240, 240), "Roboto-Regular", EAlign::Near);
  // Uses the rectangle stored when the tooltip appeared, so it stays within the area marked dirty
  // even if the pointer has moved since.
  FillRoundedBox(IColor(235, 28, 28, 30), mTooltipArea, 3.f);
  DrawTextInBox(style, mTooltipOwner->Tooltip(),
                IRECT(mTooltipArea.L + 6.f, mTooltipArea.T, mTooltipArea.R - 6.f, mTooltipArea.B));
}

// ---- Frames ----

void IGraphics::MarkAreaDirty(const IRECT& r) {
  IRECT area = r.Intersect(EditorBounds());
  if (area.Empty()) return;
  // Merge with every rectangle it touches, until it touches none.
  bool merged = true;
  // A union can reach rectangles the area missed before, so the scan restarts after each merge.
  // With (12,8,20,12) and (0,0,10,10) listed, adding (8,0,14,5) misses the first, joins the second
  // to (0,0,14,10), and then meets the first. Each merge removes one entry, so the loop ends, and
  // the listed rectangles never overlap.
  while (merged) {
    merged = false;
    for (auto it = mDirtyRects.begin(); it != mDirtyRects.end(); ++it) {
      if (Overlaps(*it, area)) {
        area = area.Union(*it);
        mDirtyRects.erase(it);
        merged = true;
        break;
      }
    }
  }
  mDirtyRects.push_back(area);
  // The twenty-fifth rectangle collapses the list into one.
  if (mDirtyRects.size() > kMaxDirtyRects) {
    IRECT all;
    for (const IRECT& d : mDirtyRects) all = all.Union(d);
    mDirtyRects.assign(1, all);
  }
}

IRECT IGraphics::BoundsOfLayerOwner(const IControl* owner, const IRECT& recorded) const {
  return owner != nullptr ? owner->Bounds() : recorded;
}

bool IGraphics::TickFrame() {
  // Poll every control exactly once.
  for (const auto& c : mControls) {
    if (c->NeedsRedraw()) {
      MarkAreaDirty(c->Bounds().GetPadded(kDirtyPad));
      // Cleared before painting, so a control that marks itself dirty inside Paint is drawn again
      // next frame. Hidden controls are polled too.
      c->ClearDirty();
    }
  }
  if (mBackground && mBackground->NeedsRedraw()) {
    MarkAreaDirty(EditorBounds());
    mBackground->ClearDirty();
  }
  if (mHandle && mHandle->NeedsRedraw()) {
    MarkAreaDirty(mHandle->Bounds());
    mHandle->ClearDirty();
  }
  if (mMenu) {
    // The menu marks its own area when it changes.
    mMenu->NeedsRedraw();
    mMenu->ClearDirty();
  }
  // Tooltips wait for the pointer to rest on one control.
  if (mTooltipOwner != nullptr && !mTooltipShown && mCaptured == nullptr && !IsMenuOpen() &&
      !mTooltipOwner->Tooltip().empty() && !mTooltipOwner->IsHidden()) {
    // Counted in ticks, so the delay follows the frame rate. Moving within the same control does
    // not restart the count.
    if (++mTooltipFrames >= kTooltipDelayFrames) {
      mTooltipShown = true;
      mTooltipArea = TooltipRect();
      MarkAreaDirty(mTooltipArea);
    }
  }
  if (mDirtyRects.empty()) return false;

  // What a paint marks from here on belongs to the next frame.
  std::vector<IRECT> dirty;
  dirty.swap(mDirtyRects);
  IRECT area;
  // Painting is clipped to this single union, while the separate rectangles are kept for
  // presenting.
  for (const IRECT& d : dirty) area = area.Union(d);
  BeginFrame();
  SetFrameClip(area);
  auto paint = [this](IControl& c) {
    // Each control starts with an identity matrix and an empty path, whatever the previous one
    // left behind.
    SetPathMatrix(IMatrix());
    PathReset();
    c.Paint(*this);
  };
  // What lies below a control that covers the whole repainted area opaquely is never seen, nor
  // are the old pixels there.
  const float scale = GetDrawScale();
  const IRECT px = ToPixels(area, scale, TargetPixelWidth(), TargetPixelHeight());
  // The area widened to whole pixels, back in editor units. At scale 1.5 a right edge of 5 becomes
  // pixel 8, or 5.33 units, so a control ending at 5 does not count as covering it.
  const IRECT repainted(px.L / scale, px.T / scale, px.R / scale, px.B / scale);
  size_t first = 0;
  bool covered = false;
  // Searches from the top down for the highest visible control that covers everything; painting
  // starts there, skipping the clear and the background.
  for (size_t i = mControls.size(); i-- > 0 && !covered;) {
    const IControl& c = *mControls[i];
    covered = !c.IsHidden() && c.OpaqueBounds().Contains(repainted);
    if (covered) first = i;
  }
  if (!covered) {
    ClearRect(area);
    if (mBackground) paint(*mBackground);
  }
  for (size_t i = first; i < mControls.size(); ++i) {
    IControl& c = *mControls[i];
    // The same padding as when marking, so a neighbour's ring or edge stroke reaching into the
    // area is redrawn rather than cut off.
    if (c.IsHidden() || !Overlaps(c.Bounds().GetPadded(kDirtyPad), area)) continue;
    paint(c);
  }
  // From here on the order is the stacking: menu above the controls, tooltip above the menu,
  // handle on top.
  if (mMenu && mMenu->IsOpen()) paint(*mMenu);
  if (mTooltipShown) {
    SetPathMatrix(IMatrix());
    PaintTooltip();
  }
  if (mHandle) paint(*mHandle);
  ClearFrameClip();
  EndFrame();

  mLastPresented.clear();
  for (const IRECT& d : dirty) {
    // Each dirty rectangle is rounded outward separately; one with no pixels on the target is left
    // out.
    const IRECT px = ToPixels(d, scale, TargetPixelWidth(), TargetPixelHeight());
    if (!px.Empty()) mLastPresented.push_back(px);
  }
  mLastPainted = area;
  if (mPlatform != nullptr) mPlatform->PresentRects(mLastPresented);
  return true;
}

IGraphics* CreateWindowGraphics(IGEditorDelegate& delegate, int width, int height, int fps,
                                float scale) {
  // Returns null for an empty size or for a scale that is zero, negative or NaN. The caller owns
  // the result, and the scale is not held to the editor's limits here.
  if (width <= 0 || height <= 0 || !(scale > 0.f)) return nullptr;
  return new IGraphics(delegate, width, height, fps, scale);
}

}  // namespace iplug::igraphics
