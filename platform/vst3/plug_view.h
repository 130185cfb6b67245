// The editor window interfaces: IPlugView (plug-in side), IPlugFrame (host side), content scale.
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg {

// A rectangle in physical pixels on Linux.
struct ViewRect {
  int32 left = 0;
  int32 top = 0;
  int32 right = 0;
  int32 bottom = 0;
  int32 getWidth() const { return right - left; }
  int32 getHeight() const { return bottom - top; }
};
static_assert(sizeof(ViewRect) == 16);

// The platform type our view accepts and the name of the one view we offer.
inline constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr FIDString kPlatformTypeHWND = "HWND";
inline constexpr FIDString kEditorViewName = "editor";

class IPlugFrame;

// [ui-thread] for every slot.
class IPlugView : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};

// Host side. resizeView may call the view's onSize back before it returns.
class IPlugFrame : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
  virtual tresult setContentScaleFactor(float factor) = 0;
};

}  // namespace Steinberg
