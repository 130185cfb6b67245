// The Windows editor host: message loop, top-level window and the IPlugFrame of one editor.
#include "tools/editor-host-win/editor_host_win.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace ostrel::host {

// Hosts a plug-in's editor view in a Win32 popup window, and builds the SendInput records that
// drive it. EditorSession::Open asks the controller for a view, sizes a HostWindow to it, sets
// itself as the frame and then attaches. From then on sizes travel both ways: resizeView serves
// the view's requests, HostResize the host's. Nothing here runs a thread of its own, so painting
// and input reach the windows while the caller is in PumpMessages.
INPUT MouseInput(DWORD flags, DWORD data) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.mouseData = data;
  in.mi.dwFlags = flags;
  return in;
}

INPUT KeyInput(WORD vk, bool up, WORD scan, DWORD flags) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
  return in;
}

// With Ctrl and Shift as mods and S as the key this gives six records: Ctrl down, Shift down, S
// down, S up, Shift up, Ctrl up.
std::vector<INPUT> KeyStroke(WORD vk, const std::vector<WORD>& mods) {
  std::vector<INPUT> in;
  for (WORD m : mods) in.push_back(KeyInput(m, false));
  in.push_back(KeyInput(vk, false));
  in.push_back(KeyInput(vk, true));
  for (auto it = mods.rbegin(); it != mods.rend(); ++it) in.push_back(KeyInput(*it, true));
  return in;
}

std::vector<INPUT> TextInputs(const std::wstring& text) {
  std::vector<INPUT> in;
  // wchar_t is 16 bits on Windows, so a character beyond U+FFFF takes two turns: U+1F600 is D83D
  // then DE00, four records in all. The key code stays 0, as KEYEVENTF_UNICODE requires.
  for (wchar_t u : text) {
    in.push_back(KeyInput(0, false, static_cast<WORD>(u), KEYEVENTF_UNICODE));
    in.push_back(KeyInput(0, true, static_cast<WORD>(u), KEYEVENTF_UNICODE));
  }
  return in;
}
namespace {

using Steinberg::kResultOk;
using Steinberg::tresult;

constexpr wchar_t kHostClass[] = L"OstrelHostWindow";

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// No frame: with no window manager (Xvfb) Wine shows none either, and the client area is the
// whole window, where screenshots look for it.
constexpr DWORD kHostStyle = WS_POPUP | WS_CLIPCHILDREN;

}  // namespace

// Empties the queue before it looks at the clock or at done, so even a call with 0 seconds
// dispatches what is already waiting.
void PumpMessages(double seconds, const std::function<bool()>& done) {
  const double end = NowSeconds() + seconds;
  while (true) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const double now = NowSeconds();
    if (now >= end || (done && done())) return;
    // The 5 ms cap makes an idle loop ask done again soon, though no message arrives. The value is
    // cut to whole milliseconds: with 0.4 ms left the wait is 0 and the loop goes round without
    // sleeping.
    const DWORD wait = static_cast<DWORD>(std::clamp((end - now) * 1000.0, 0.0, 5.0));
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
}

std::unique_ptr<HostWindow> HostWindow::Create(int width, int height, std::string& error) {
  // A window class can be registered once per process under a given name, so the static keeps the
  // first outcome for later windows, a failure included.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // IDC_ARROW is a narrow-string pointer when UNICODE is not defined; the cast lets it go to the
    // W function in either build.
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kHostClass;
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered) {
    error = "cannot register the host's window class";
    return nullptr;
  }
  RECT r{0, 0, width, height};
  // Turns the wanted client size into an outer size. A bare popup has no border, so 800x600 stays
  // 800x600, but the sum still holds if kHostStyle gains a frame.
  AdjustWindowRect(&r, kHostStyle, FALSE);
  HWND hwnd =
      CreateWindowExW(0, kHostClass, L"Ostrel editor host", kHostStyle, 0, 0, r.right - r.left,
                      r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) {
    error = "cannot create the host's window";
    return nullptr;
  }
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Sends the first WM_PAINT directly instead of leaving it for the next pump.
  UpdateWindow(hwnd);
  std::unique_ptr<HostWindow> w(new HostWindow());
  w->hwnd_ = hwnd;
  w->width_ = width;
  w->height_ = height;
  return w;
}

HostWindow::~HostWindow() {
  // Child windows still inside are destroyed along with it, which is why a session removes its
  // view first. DestroyWindow works only on the thread that created the window.
  if (hwnd_ != nullptr) DestroyWindow(static_cast<HWND>(hwnd_));
}

void* HostWindow::Child() const {
  return GetWindow(static_cast<HWND>(hwnd_), GW_CHILD);
}

void HostWindow::Resize(int width, int height) {
  // An empty or negative size is ignored, and the previous one stays in force for Width, Height
  // and Grab.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  RECT r{0, 0, width, height};
  AdjustWindowRect(&r, kHostStyle, FALSE);
  SetWindowPos(static_cast<HWND>(hwnd_), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// Copies the screen area into a DIB and converts that to ARGB. The output arguments are written
// only once the copy has succeeded.
bool HostWindow::Grab(std::vector<uint32_t>& argb, int& width, int& height) const {
  HWND hwnd = static_cast<HWND>(hwnd_);
  // What the screen shows over the client area: the child's pixels included.
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = width_;
  // A negative height asks for rows from the top down, so the first pixel in bits is the top left
  // one, as in argb.
  bmi.bmiHeader.biHeight = -height_;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(mem, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib != nullptr && bits != nullptr) {
    HGDIOBJ old = SelectObject(mem, dib);
    ok = BitBlt(mem, 0, 0, width_, height_, screen, origin.x, origin.y, SRCCOPY) != FALSE;
    // GDI may batch its drawing; the flush makes sure the copy has landed before bits is read
    // directly.
    GdiFlush();
    if (ok) {
      width = width_;
      height = height_;
      argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
      const auto* px = static_cast<const uint32_t*>(bits);
      // The top byte of a BI_RGB pixel carries no alpha, so it is replaced by full opacity:
      // 0x00336699 becomes 0xFF336699. Rows of 32-bit pixels have no padding, so one index runs
      // through them all.
      for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | (px[i] & 0x00FFFFFFu);
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
  }
  if (dib != nullptr) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

std::unique_ptr<EditorSession> EditorSession::Open(HostInstance& instance, std::string& error,
                                                   float scale, HostWindow* into) {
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
  std::unique_ptr<EditorSession> s(new EditorSession());
  // From here the session owns the view's reference: an early return destroys s, and Close
  // releases the view.
  s->view_ = view;
  if (view->isPlatformTypeSupported(Steinberg::kPlatformTypeHWND) != Steinberg::kResultTrue) {
    error = "the view does not take HWND";
    return nullptr;
  }
  if (scale > 0.f) {
    auto* support = Steinberg::QueryInterfaceOf<Steinberg::IPlugViewContentScaleSupport>(view);
    if (support == nullptr) {
      error = "the view has no content scale support";
      return nullptr;
    }
    support->setContentScaleFactor(scale);
    support->release();
  }
  Steinberg::ViewRect size;
  view->getSize(&size);
  if (into != nullptr) {
    // Resize ignores sizes below 1, so without the clamp a borrowed window would keep the size of
    // its last editor.
    into->Resize(std::max(1, size.getWidth()), std::max(1, size.getHeight()));
    s->windowIn_ = into;
  } else {
    s->window_ =
        HostWindow::Create(std::max(1, size.getWidth()), std::max(1, size.getHeight()), error);
    if (!s->window_) return nullptr;
    s->windowIn_ = s->window_.get();
  }
  // The view may call resizeView from inside attached(), so view_ and windowIn_ must be set before
  // the frame is handed over.
  view->setFrame(s.get());
  if (view->attached(s->windowIn_->Handle(), Steinberg::kPlatformTypeHWND) !=
      Steinberg::kResultTrue) {
    error = "attached() failed";
    return nullptr;
  }
  s->attached_ = true;
  // Asks again, because attaching may have changed the size the view reports.
  if (view->getSize(&size) == Steinberg::kResultTrue && size.getWidth() > 0) {
    s->windowIn_->Resize(size.getWidth(), size.getHeight());
    if (view->canResize() == Steinberg::kResultTrue) view->onSize(&size);
  }
  return s;
}

EditorSession::~EditorSession() {
  // Runs before the members are destroyed, so the parent window still exists while the view is
  // removed.
  Close();
}

void EditorSession::Close() {
  // A null view_ marks a closed session, which makes a second call harmless, such as the
  // destructor's after an explicit Close.
  if (view_ == nullptr) return;
  if (attached_) view_->removed();
  attached_ = false;
  view_->setFrame(nullptr);
  view_->release();
  view_ = nullptr;
}

bool EditorSession::HostResize(int width, int height, Steinberg::ViewRect* given) {
  if (view_ == nullptr) return false;
  Steinberg::ViewRect r;
  r.right = width;
  r.bottom = height;
  // The view may alter r here, and the altered size is what the window, onSize and given receive.
  // If it refuses, nothing is resized and given is left as it was.
  if (view_->checkSizeConstraint(&r) != Steinberg::kResultTrue) return false;
  windowIn_->Resize(r.getWidth(), r.getHeight());
  const bool ok = view_->onSize(&r) == Steinberg::kResultTrue;
  if (given != nullptr) *given = r;
  return ok;
}

tresult EditorSession::queryInterface(const Steinberg::TUID iid, void** obj) {
  if (obj == nullptr) return Steinberg::kInvalidArgument;
  *obj = nullptr;
  // The pointer is handed out without counting a reference: addRef and release do nothing here,
  // and the session lives as long as its unique_ptr.
  if (Steinberg::FUnknown::iid.Matches(iid) || Steinberg::IPlugFrame::iid.Matches(iid)) {
    *obj = static_cast<Steinberg::IPlugFrame*>(this);
    return kResultOk;
  }
  return Steinberg::kNoInterface;
}

tresult EditorSession::resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) {
  // After Close view_ is null, so a late request from the old view is turned away here too.
  if (view == nullptr || newSize == nullptr || view != view_) return Steinberg::kInvalidArgument;
  requests_.push_back(*newSize);
  // The window takes the new size before onSize, so the view lays itself out in a parent that
  // already fits.
  windowIn_->Resize(newSize->getWidth(), newSize->getHeight());
  view_->onSize(newSize);
  return kResultOk;
}

}  // namespace ostrel::host
