// End to end under Xvfb: our host embeds the built bundle's editor in an X window, sees it draw
// what the off-screen editor draws, and drives it through XTest.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "editor/layout.h"
#include "platform/graphics/igraphics.h"
#include "tests/editor/editor_harness.h"
#include "tools/editor-host/editor_host.h"

// X's headers last: their macros (Bool, None, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace ostrel::test {
namespace {

using ostrel::host::EditorSession;
using ostrel::host::HostInstance;
using ostrel::host::HostModule;

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// An Xvfb server of our own on a free display, for the whole test program.
class XvfbServer {
 public:
  bool Start() {
    for (int n = 71; n < 120; ++n) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (Exists(lock) || Exists(socket)) continue;
      const std::string display = ":" + std::to_string(n);
      pid_ = fork();
      if (pid_ == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 100 && !Exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!Exists(socket)) {
        Stop();
        continue;
      }
      setenv("DISPLAY", display.c_str(), 1);
      return true;
    }
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~XvfbServer() { Stop(); }

 private:
  pid_t pid_ = -1;
};

class EditorInXvfb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new XvfbServer();
    serverUp_ = server_->Start();
    // Settings files go to a scratch profile, never the real one.
    char tmpl[] = "/tmp/ostrel-xvfb-home-XXXXXX";
    if (mkdtemp(tmpl) != nullptr) {
      setenv("HOME", tmpl, 1);
      setenv("USERPROFILE", tmpl, 1);
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!serverUp_) GTEST_SKIP() << "Xvfb could not be started";
    const char* build = std::getenv("OSTREL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    std::string error;
    module_ = HostModule::Load(std::string(build) + "/Ostrel.vst3", error);
    ASSERT_TRUE(module_) << error;
    Steinberg::PClassInfo2 info{};
    ASSERT_TRUE(module_->FirstAudioClass(info));
    instance_ = HostInstance::Create(*module_, info.cid, error);
    ASSERT_TRUE(instance_) << error;
    ASSERT_TRUE(instance_->Prepare(48000.0, 512, false));
    session_ = EditorSession::Open(*instance_, error);
    if (!session_ && error == "the plug-in offers no editor view")
      GTEST_SKIP() << "the built plug-in does not offer its editor yet";
    ASSERT_TRUE(session_) << error;
    test_ = XOpenDisplay(nullptr);
    ASSERT_NE(test_, nullptr);
  }
  void TearDown() override {
    if (test_ != nullptr) XCloseDisplay(test_);
    session_.reset();
    instance_.reset();
    module_.reset();
  }

  // Moves the real pointer to (x, y) pixels of the host window.
  void PointerTo(int x, int y) {
    int wx = 0, wy = 0;
    session_->Window().RootPosition(wx, wy);
    XTestFakeMotionEvent(test_, DefaultScreen(test_), wx + x, wy + y, CurrentTime);
    XFlush(test_);
    session_->Loop().RunFor(0.05);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(test_, 1, down ? True : False, CurrentTime);
    XFlush(test_);
    session_->Loop().RunFor(0.05);
  }

  static XvfbServer* server_;
  static bool serverUp_;
  std::unique_ptr<HostModule> module_;
  std::unique_ptr<HostInstance> instance_;
  std::unique_ptr<EditorSession> session_;
  Display* test_ = nullptr;
};

XvfbServer* EditorInXvfb::server_ = nullptr;
bool EditorInXvfb::serverUp_ = false;

TEST_F(EditorInXvfb, EmbeddedEditorDrawsWhatTheOffscreenEditorDraws) {
  session_->Loop().RunFor(0.5);
  std::vector<uint32_t> shot;
  int w = 0, h = 0;
  ASSERT_TRUE(session_->Window().Grab(shot, w, h));
  ostrel::host::WritePngArgb(TestOutputFolder() + "/xvfb-editor.png", shot, w, h);

  // The same layout off-screen, at the same (default) scale.
  EditorHarness offscreen([](iplug::igraphics::IGraphics& g) { BuildEditorLayout(g.GetDelegate(), g); });
  offscreen.Frames(1);
  cairo_surface_t* s = offscreen.G().TargetSurface();
  cairo_surface_flush(s);
  ASSERT_EQ(w, cairo_image_surface_get_width(s));
  ASSERT_EQ(h, cairo_image_surface_get_height(s));
  int differing = 0;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                        y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < w; ++x) {
      const uint32_t a = row[x], b = shot[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 2 || d < -2) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_LT(differing, w * h / 1000) << "pixels differing from the off-screen render";
}

TEST_F(EditorInXvfb, ChildWindowAnnouncesItselfMappedAndUsesTheHostsRunLoop) {
  Display* d = test_;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(d, session_->Window().Id(), &root, &parent, &children, &count));
  ASSERT_EQ(count, 1u);
  const Window child = children[0];
  XFree(children);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  const Atom info = XInternAtom(d, "_XEMBED_INFO", False);
  ASSERT_EQ(XGetWindowProperty(d, child, info, 0, 2, False, info, &type, &format, &items, &after, &data),
            Success);
  ASSERT_EQ(items, 2u);
  const long* fields = reinterpret_cast<const long*>(data);
  EXPECT_EQ(fields[1] & 1, 1) << "mapped flag";
  XFree(data);
  // The X connection and a frame timer of about 60 Hz live on the host's loop.
  EXPECT_EQ(session_->Loop().HandlerCount(), 1);
  bool frameTimer = false;
  for (auto ms : session_->Loop().TimerPeriods()) frameTimer = frameTimer || (ms >= 15 && ms <= 17);
  EXPECT_TRUE(frameTimer);
  // Closing the editor takes everything off the loop again.
  session_->Close();
  EXPECT_EQ(session_->Loop().HandlerCount(), 0);
  EXPECT_EQ(session_->Loop().TimerCount(), 0);
}

TEST_F(EditorInXvfb, DraggingTheResizeHandleAsksTheHostToResize) {
  session_->Loop().RunFor(0.2);
  PointerTo(1482, 674);
  Button(true);
  for (int i = 1; i <= 6; ++i) PointerTo(1482 - 61 * i, 674 - 27 * i);
  Button(false);
  session_->Loop().RunFor(0.2);
  const auto& requests = session_->ResizeRequests();
  ASSERT_FALSE(requests.empty());
  // Dragged to (1116, 512): the editor keeps its proportions at 75 %.
  EXPECT_EQ(requests.back().getWidth(), 1116);
  EXPECT_EQ(requests.back().getHeight(), 510);
  EXPECT_EQ(session_->Window().Width(), 1116);
  std::vector<uint32_t> shot;
  int w = 0, h = 0;
  ASSERT_TRUE(session_->Window().Grab(shot, w, h));
  EXPECT_EQ(w, 1116);
}

// Needs the panel's power button (parameter 50 at (1387, 388)-(1405, 412)): enable once the
// panel controls are in the layout.
TEST_F(EditorInXvfb, DISABLED_ClickingThePowerButtonChangesItsParameter) {
  session_->Loop().RunFor(0.2);
  instance_->Handler().calls.clear();
  PointerTo(1396, 400);
  Button(true);
  Button(false);
  session_->Loop().RunFor(0.2);
  bool performed = false;
  for (const auto& c : instance_->Handler().calls) performed = performed || (c.what == "perform" && c.id == 50);
  EXPECT_TRUE(performed);
}

}  // namespace
}  // namespace ostrel::test
