// The idle timer on Windows: hosts there offer no run loop, so each timer ticks on a Win32
// timer of a hidden message-only window, on the thread that made the plug-in (the host's UI
// thread, whose message loop delivers the ticks).
#include <windows.h>

#include <mutex>

#include "platform/os/this_module_win32.h"
#include "platform/plug/idle_timer.h"

namespace iplug {

namespace {

constexpr wchar_t kWindowClass[] = L"OstrelIdleTimer";
int gWindows = 0;  // guarded by ClassLock

// Its own lock: instances are made under the process-wide one.
std::mutex& ClassLock() {
  static std::mutex lock;
  return lock;
}

LRESULT CALLBACK IdleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    auto* timer = reinterpret_cast<PeriodicTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (timer != nullptr) timer->onTimer();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The class is the module's: registered with the first window, unregistered with the last, so
// a module unloaded and loaded again finds no class of a gone window procedure.
HWND MakeIdleWindow(PeriodicTimer* timer) {
  const HINSTANCE module = win32::ThisModule();
  std::lock_guard<std::mutex> lock(ClassLock());
  if (gWindows == 0) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &IdleWindowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      return nullptr;
  }
  HWND window =
      CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
  if (window == nullptr) {
    if (gWindows == 0) UnregisterClassW(kWindowClass, module);
    return nullptr;
  }
  ++gWindows;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(timer));
  return window;
}

void DestroyIdleWindow(HWND window) {
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  KillTimer(window, 1);
  DestroyWindow(window);
  std::lock_guard<std::mutex> lock(ClassLock());
  if (--gWindows == 0) UnregisterClassW(kWindowClass, win32::ThisModule());
}

}  // namespace

void PeriodicTimer::UpdateSystemTimer() {
  const bool wanted = !detached_ && active_ == nullptr;
  HWND window = static_cast<HWND>(systemTimer_);
  if (wanted == (window != nullptr)) return;
  if (!wanted) {
    DestroyIdleWindow(window);
    systemTimer_ = nullptr;
    return;
  }
  window = MakeIdleWindow(this);
  if (window == nullptr) return;
  if (SetTimer(window, 1, static_cast<UINT>(intervalMs_), nullptr) == 0) {
    DestroyIdleWindow(window);
    return;
  }
  systemTimer_ = window;
}

}  // namespace iplug
