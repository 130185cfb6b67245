// The editor's Win32 child window: presenting the canvas and translating window messages.
#include "platform/graphics/win32_window.h"

#include <cairo.h>
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/os/this_module_win32.h"

namespace iplug::igraphics {
namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr wchar_t kClassName[] = L"OstrelEditorWindow";

// The window class belongs to this module. A class a DLL registers outlives the DLL's
// unloading, with a procedure in freed code, so it is taken back when the last window goes.
int& LiveWindows() {
  static int count = 0;  // UI thread
  return count;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The host's message loop is no place for an exception from the editor.
  try {
    return static_cast<LRESULT>(self->HandleMessage(hwnd, message, wParam, lParam));
  } catch (...) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

bool RegisterWindowClass() {
  if (LiveWindows() > 0) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &WindowProc;
  wc.hInstance = win32::ThisModule();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kClassName;
  // A class left behind by an earlier load of the module (its procedure gone) is replaced.
  UnregisterClassW(kClassName, wc.hInstance);
  return RegisterClassExW(&wc) != 0;
}

bool KeyHeld(int vk) {
  return GetKeyState(vk) < 0;
}

}  // namespace

std::unique_ptr<Win32Window> Win32Window::Create(void* parent, IGraphics& graphics, int fps) {
  if (parent == nullptr || !IsWindow(static_cast<HWND>(parent))) return nullptr;
  std::unique_ptr<Win32Window> w(new Win32Window(graphics));
  if (!w->Open(parent, fps)) return nullptr;
  return w;
}

bool Win32Window::Open(void* parent, int fps) {
  if (!RegisterWindowClass()) return false;
  const int w = std::max(1, graphics_.TargetPixelWidth());
  const int h = std::max(1, graphics_.TargetPixelHeight());
  HWND hwnd = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, w,
                              h, static_cast<HWND>(parent), nullptr, win32::ThisModule(), this);
  if (hwnd == nullptr) {
    if (LiveWindows() == 0) UnregisterClassW(kClassName, win32::ThisModule());
    return false;
  }
  ++LiveWindows();
  hwnd_ = hwnd;
  SetTimer(hwnd, kFrameTimer, static_cast<UINT>(1000 / std::max(1, fps)), nullptr);
  return true;
}

Win32Window::~Win32Window() {
  if (hwnd_ == nullptr) return;
  HWND hwnd = static_cast<HWND>(hwnd_);
  KillTimer(hwnd, kFrameTimer);
  if (GetCapture() == hwnd) {
    releasing_ = true;
    ReleaseCapture();
  }
  if (cursorLocked_) ShowCursor(TRUE);
  // No message reaches this object once it is gone.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  DestroyWindow(hwnd);
  if (--LiveWindows() == 0) UnregisterClassW(kClassName, win32::ThisModule());
}

void Win32Window::SetPixelSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SetWindowPos(static_cast<HWND>(hwnd_), nullptr, 0, 0, width, height,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

float Win32Window::ScreenScale() const {
  // The canvas draws in device pixels: the editor's draw scale already counts them, and the
  // host sizes its window in them too.
  return 1.f;
}

void Win32Window::RequestHostResize(int pixelWidth, int pixelHeight) {
  SetPixelSize(pixelWidth, pixelHeight);
  if (onHostResizeRequest) onHostResizeRequest(pixelWidth, pixelHeight);
}

void Win32Window::PresentRects(const std::vector<IRECT>& pixelRects) {
  HWND hwnd = static_cast<HWND>(hwnd_);
  bool any = false;
  for (const IRECT& r : pixelRects) {
    RECT rc{static_cast<LONG>(std::floor(r.L)), static_cast<LONG>(std::floor(r.T)),
            static_cast<LONG>(std::ceil(r.R)), static_cast<LONG>(std::ceil(r.B))};
    if (rc.right <= rc.left || rc.bottom <= rc.top) continue;
    InvalidateRect(hwnd, &rc, FALSE);
    any = true;
  }
  // Painted now, not when the queue gets to it: the frame is ready.
  if (any) UpdateWindow(hwnd);
}

void Win32Window::Paint() {
  HWND hwnd = static_cast<HWND>(hwnd_);
  // The update region's rectangles, read before BeginPaint validates them.
  std::vector<RECT> rects;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (region != nullptr && GetUpdateRgn(hwnd, region, FALSE) > NULLREGION) {
    const DWORD bytes = GetRegionData(region, 0, nullptr);
    std::vector<unsigned char> data(bytes);
    auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
    if (bytes > 0 && GetRegionData(region, bytes, rgn) == bytes) {
      const auto* r = reinterpret_cast<const RECT*>(rgn->Buffer);
      rects.assign(r, r + rgn->rdh.nCount);
    }
  }
  if (region != nullptr) DeleteObject(region);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (rects.empty()) rects.push_back(ps.rcPaint);
  cairo_surface_t* surface = graphics_.TargetSurface();
  if (dc != nullptr && surface != nullptr) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    for (const RECT& r : rects) {
      const int x0 = std::clamp(static_cast<int>(r.left), 0, w);
      const int y0 = std::clamp(static_cast<int>(r.top), 0, h);
      const int x1 = std::clamp(static_cast<int>(r.right), 0, w);
      const int y1 = std::clamp(static_cast<int>(r.bottom), 0, h);
      if (x1 <= x0 || y1 <= y0) continue;
      // The rectangle's rows as a bitmap of their own, drawn whole: where a source row lies in
      // a top-down bitmap drawn in part is counted from its bottom, which is easy to get wrong.
      BITMAPINFO bmi{};
      bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
      bmi.bmiHeader.biWidth = stride / 4;
      bmi.bmiHeader.biHeight = -(y1 - y0);  // top-down, as cairo keeps its rows
      bmi.bmiHeader.biPlanes = 1;
      bmi.bmiHeader.biBitCount = 32;
      bmi.bmiHeader.biCompression = BI_RGB;
      SetDIBitsToDevice(dc, x0, y0, static_cast<DWORD>(x1 - x0), static_cast<DWORD>(y1 - y0), x0, 0,
                        0, static_cast<UINT>(y1 - y0), pixels + static_cast<ptrdiff_t>(y0) * stride,
                        &bmi, DIB_RGB_COLORS);
    }
  }
  EndPaint(hwnd, &ps);
}

void Win32Window::HideCursor(bool hide) {
  if (hide == cursorLocked_) return;
  cursorLocked_ = hide;
  if (hide) {
    const float s = graphics_.GetDrawScale();
    lockX_ = static_cast<int>(std::lround(pointerX_ * s));
    lockY_ = static_cast<int>(std::lround(pointerY_ * s));
    virtualX_ = pointerX_;
    virtualY_ = pointerY_;
    SetCursor(nullptr);
  } else {
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  }
}

void Win32Window::PointerAt(long long lParam, float& x, float& y) const {
  const float s = graphics_.GetDrawScale();
  x = static_cast<float>(GET_X_LPARAM(lParam)) / s;
  y = static_cast<float>(GET_Y_LPARAM(lParam)) / s;
}

MouseMods Win32Window::Mods(unsigned long long wParam) const {
  MouseMods m;
  m.left = (wParam & MK_LBUTTON) != 0;
  m.right = (wParam & MK_RBUTTON) != 0;
  m.shift = (wParam & MK_SHIFT) != 0;
  m.ctrl = (wParam & MK_CONTROL) != 0;
  m.alt = KeyHeld(VK_MENU);
  return m;
}

void Win32Window::Press(long long lParam, unsigned long long wParam, bool right) {
  HWND hwnd = static_cast<HWND>(hwnd_);
  float x, y;
  PointerAt(lParam, x, y);
  pointerX_ = x;
  pointerY_ = y;
  // Keys typed after a click belong to the editor; drags outside the window stay ours.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  ++buttonsHeld_;
  if (GetCapture() != hwnd) SetCapture(hwnd);
  MouseMods mods = Mods(wParam);
  mods.left = !right;
  mods.right = right;
  graphics_.OnMouseDown(x, y, mods, static_cast<double>(GetMessageTime()) / 1000.0);
}

void Win32Window::Release(long long lParam, unsigned long long wParam, bool right) {
  HWND hwnd = static_cast<HWND>(hwnd_);
  float x, y;
  PointerAt(lParam, x, y);
  if (cursorLocked_) {
    x = virtualX_;
    y = virtualY_;
  }
  MouseMods mods = Mods(wParam);
  mods.left = !right;
  mods.right = right;
  buttonsHeld_ = std::max(0, buttonsHeld_ - 1);
  if (buttonsHeld_ == 0 && GetCapture() == hwnd) {
    releasing_ = true;
    ReleaseCapture();
    releasing_ = false;
  }
  graphics_.OnMouseUp(x, y, mods);
  if (!cursorLocked_) {
    pointerX_ = x;
    pointerY_ = y;
  }
}

void Win32Window::Move(long long lParam, unsigned long long wParam) {
  HWND hwnd = static_cast<HWND>(hwnd_);
  if (!tracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
    tracking_ = TrackMouseEvent(&track) != FALSE;
  }
  const MouseMods mods = Mods(wParam);
  if (cursorLocked_) {
    const int dx = GET_X_LPARAM(lParam) - lockX_;
    const int dy = GET_Y_LPARAM(lParam) - lockY_;
    if (dx == 0 && dy == 0) return;  // our own warp coming back
    const float s = graphics_.GetDrawScale();
    virtualX_ += static_cast<float>(dx) / s;
    virtualY_ += static_cast<float>(dy) / s;
    POINT p{lockX_, lockY_};
    ClientToScreen(hwnd, &p);
    SetCursorPos(p.x, p.y);
    graphics_.OnMouseMove(virtualX_, virtualY_, mods);
    return;
  }
  float x, y;
  PointerAt(lParam, x, y);
  pointerX_ = x;
  pointerY_ = y;
  graphics_.OnMouseMove(x, y, mods);
}

void Win32Window::LoseCapture() {
  buttonsHeld_ = 0;
  graphics_.ReleaseMouseCapture();
}

bool Win32Window::SendKey(const IKeyPress& key, bool up) {
  return up ? graphics_.OnKeyUp(pointerX_, pointerY_, key)
            : graphics_.OnKeyDown(pointerX_, pointerY_, key);
}

void Win32Window::Forward(unsigned message, unsigned long long wParam, long long lParam) {
  // Nobody in the editor took it: the host's window gets it, as if we had no focus. A host that
  // hands keys on to its focused child sends it straight back: that one is not passed on again.
  HWND parent = GetParent(static_cast<HWND>(hwnd_));
  if (parent == nullptr || forwarding_) return;
  forwarding_ = true;
  SendMessageW(parent, message, wParam, lParam);
  forwarding_ = false;
}

bool Win32Window::Key(unsigned message, unsigned long long wParam, long long lParam) {
  const unsigned vk = static_cast<unsigned>(wParam);
  const bool shift = KeyHeld(VK_SHIFT);
  const bool ctrl = KeyHeld(VK_CONTROL);
  const bool alt = KeyHeld(VK_MENU);
  // Windows reports AltGr as Ctrl+Alt; such a key types a character and is no shortcut.
  const bool shortcut = ctrl != alt;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (vk == VK_PACKET || vk == VK_PROCESSKEY) return true;  // WM_CHAR brings the text
      const bool typesNothing = WinKeyTypesNothing(vk) || MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) == 0;
      if (typesNothing || shortcut) {
        pendingVk_ = 0;
        if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return false;
        const bool used = SendKey(TranslateWinKey(vk, 0, shift, ctrl, alt), false);
        if (!used) Forward(message, wParam, lParam);
        return true;
      }
      // The character comes in the WM_CHAR that TranslateMessage queued behind this key.
      pendingVk_ = vk;
      pendingLParam_ = lParam;
      return true;
    }
    case WM_CHAR: {
      const char32_t cp = joiner_.Push(static_cast<char16_t>(wParam));
      if (cp == 0) return true;
      const unsigned keyVk = pendingVk_;
      pendingVk_ = 0;
      // Shortcuts went at their key-down, and a key that types nothing has no character.
      if (shortcut || (keyVk == 0 && cp < 0x20)) return true;
      const bool used = SendKey(TranslateWinKey(keyVk, cp, shift, ctrl, alt), false);
      if (!used) {
        if (keyVk != 0) Forward(WM_KEYDOWN, keyVk, pendingLParam_);
        Forward(WM_CHAR, wParam, lParam);
      }
      return true;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      if (vk == VK_PACKET || vk == VK_PROCESSKEY || vk == VK_SHIFT || vk == VK_CONTROL ||
          vk == VK_MENU)
        return false;
      const bool used = SendKey(TranslateWinKey(vk, 0, shift, ctrl, alt), true);
      if (!used) Forward(message, wParam, lParam);
      return true;
    }
    default:
      return false;
  }
}

long long Win32Window::HandleMessage(void* window, unsigned message, unsigned long long wParam,
                                     long long lParam) {
  if (hwnd_ == nullptr) hwnd_ = window;
  HWND hwnd = static_cast<HWND>(hwnd_);
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is ours
    case WM_TIMER:
      if (wParam == kFrameTimer) {
        graphics_.TickFrame();
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      // The editor tells a double click by its own timing: the second press is a press.
      Press(lParam, wParam, message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      Release(lParam, wParam, message == WM_RBUTTONUP);
      return 0;
    case WM_MOUSEMOVE:
      Move(lParam, wParam);
      return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      if (!cursorLocked_ && buttonsHeld_ == 0) graphics_.OnMouseOut();
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel's position is on the screen, and one notch is WHEEL_DELTA.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd, &p);
      const float s = graphics_.GetDrawScale();
      const float delta =
          static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / static_cast<float>(WHEEL_DELTA);
      graphics_.OnMouseWheel(static_cast<float>(p.x) / s, static_cast<float>(p.y) / s,
                             Mods(GET_KEYSTATE_WPARAM(wParam)), delta);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Somebody else took the mouse while a button was held: its release goes to them.
      if (!releasing_ && buttonsHeld_ > 0 && reinterpret_cast<HWND>(lParam) != hwnd) LoseCapture();
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) {
        releasing_ = true;
        ReleaseCapture();
        releasing_ = false;
      }
      LoseCapture();
      break;
    case WM_SHOWWINDOW:
      if (wParam == FALSE) LoseCapture();
      break;
    case WM_WINDOWPOSCHANGED:
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0) LoseCapture();
      break;
    case WM_KILLFOCUS:
      pendingVk_ = 0;
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(cursorLocked_ ? nullptr
                                : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
        return TRUE;
      }
      break;
    case WM_GETDLGCODE:
      // Arrows, Tab and Return are the editor's keys too.
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
      if (Key(message, wParam, lParam)) return 0;
      break;
    case WM_SYSCHAR:
      return 0;  // Alt shortcuts went at their key-down
    default:
      break;
  }
  return static_cast<long long>(DefWindowProcW(hwnd, message, wParam, lParam));
}

}  // namespace iplug::igraphics
