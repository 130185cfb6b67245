// ostrel-editor-host: opens a bundle's editor in an X window and runs it like a host's UI thread.
//   ostrel-editor-host --bundle PATH [--seconds S] [--screenshot OUT.png]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/editor-host/editor_host.h"

// Builds a chain in which each object rests on the one before: module, prepared instance, editor
// session. It then drives the session's run loop on this thread, which is where the plug-in's file
// descriptor and timer handlers get called. Bad arguments return 2 and any later failure returns
// 1, with the reason on stderr. A run with a time limit can end by grabbing the window's pixels
// into a PNG.
int main(int argc, char** argv) {
  std::string bundle, screenshot;
  double seconds = 0.0;
  bool forever = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--bundle" && i + 1 < argc) {
      bundle = argv[++i];
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
      // One timed pass through the loop below; without this option hour-long passes repeat until
      // the process is ended from outside.
      forever = false;
    } else if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s --bundle PATH [--seconds S] [--screenshot OUT.png]\n",
                   argv[0]);
      return 2;
    }
  }
  if (bundle.empty()) {
    std::fprintf(stderr, "no --bundle given\n");
    return 2;
  }
  std::string error;
  auto module = ostrel::host::HostModule::Load(bundle, error);
  if (!module) {
    std::fprintf(stderr, "load failed: %s\n", error.c_str());
    return 1;
  }
  auto instance = ostrel::host::HostInstance::CreateFirstAudio(*module, error);
  if (!instance || !instance->Prepare(48000.0, 512, false)) {
    std::fprintf(stderr, "instance failed: %s\n", error.c_str());
    return 1;
  }
  auto session = ostrel::host::EditorSession::Open(*instance, error);
  if (!session) {
    std::fprintf(stderr, "editor failed: %s\n", error.c_str());
    return 1;
  }
  std::printf("editor open: %dx%d, %d fd handlers, %d timers\n", session->Window().Width(),
              session->Window().Height(), session->Loop().HandlerCount(),
              session->Loop().TimerCount());
  // Pushes the line out before the long loop, so a reader on a pipe sees it at once.
  std::fflush(stdout);
  do {
    session->Loop().RunFor(forever ? 3600.0 : seconds);
  } while (forever);
  if (!screenshot.empty()) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!session->Window().Grab(px, w, h) || !ostrel::host::WritePngArgb(screenshot, px, w, h)) {
      std::fprintf(stderr, "screenshot failed\n");
      return 1;
    }
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  // The view goes before the instance whose code it uses; the module, declared first, is destroyed
  // last on return.
  session.reset();
  instance.reset();
  return 0;
}
