// The editor's speed on Windows (run under Wine beside the Linux benchmarks): the view's attach
// to its first presented frame at 100 and 200 % in a Win32 host window, a full repaint at 200 %
// presented to the window, and a hover from one knob onto another at 200 %. The editor is this
// process's own instrument, as in the Linux panel benchmark; the medians of many runs print.
//   bench_editor_win [--runs N]   (in the build tree, on a screen: tests/windows/wine-in-xvfb.sh)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/ostrel.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/panel_controls.h"
#include "editor/welcome_card.h"
#include "module/plugin_entry.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/igraphics.h"
#include "platform/graphics/plug_view.h"
#include "tools/editor-host-win/editor_host_win.h"

namespace {

using Clock = std::chrono::steady_clock;
using iplug::igraphics::IGraphics;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The instrument's view attached to `frame` at `percent`; null when it does not open.
Steinberg::IPlugView* Attach(ostrel::Ostrel& plug, ostrel::host::HostWindow& frame, int percent,
                             double& ms) {
  ostrel::UiScale = static_cast<float>(percent) / 100.f;
  Steinberg::IPlugView* view = plug.createView(Steinberg::kEditorViewName);
  if (view == nullptr) return nullptr;
  frame.Resize(1488 * percent / 100, 680 * percent / 100);
  // The view's attach lays the editor out and presents its first frame before it returns.
  const auto start = Clock::now();
  const bool ok =
      view->attached(frame.Handle(), Steinberg::kPlatformTypeHWND) == Steinberg::kResultTrue;
  ms = Ms(start, Clock::now());
  if (!ok) {
    view->release();
    return nullptr;
  }
  return view;
}

void Detach(Steinberg::IPlugView* view) {
  view->removed();
  view->release();
}

const ostrel::TzKnob* Knob(IGraphics& g, int param) {
  for (int i = 0; i < g.ControlCount(); ++i)
    if (auto* k = dynamic_cast<const ostrel::TzKnob*>(g.ControlAt(i)))
      if (k->ParamIdx() == param) return k;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 40;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  // A scratch profile, so no user's settings decide the scale, and no welcome card.
  char profile[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, profile);
  std::strcat(profile, "ostrel-bench-profile");
  CreateDirectoryA(profile, nullptr);
  SetEnvironmentVariableA("USERPROFILE", profile);
  _putenv_s("USERPROFILE", profile);
  ostrel::SetOnboarded(false);
  const char* build = std::getenv("OSTREL_BUILD_DIR");
  iplug::igraphics::SetFontFolder(std::string(build != nullptr ? build : ".") +
                                  "/Ostrel.vst3/Contents/Resources");

  std::string error;
  auto frame = ostrel::host::HostWindow::Create(1488, 680, error);
  if (!frame) {
    std::fprintf(stderr, "no host window: %s\n", error.c_str());
    return 1;
  }
  auto* plug = new ostrel::Ostrel();
  ostrel::InstallEditorHooks(*plug);
  ostrel::LoadUiConfigOnce();

  for (int percent : {100, 200}) {
    std::vector<double> opens;
    for (int r = 0; r < runs; ++r) {
      double ms = 0.0;
      Steinberg::IPlugView* view = Attach(*plug, *frame, percent, ms);
      if (view == nullptr) {
        std::fprintf(stderr, "the editor did not open\n");
        return 1;
      }
      opens.push_back(ms);
      ostrel::host::PumpMessages(0.005);
      Detach(view);
    }
    std::printf("open_editor_%d_ms %.2f\n", percent, Median(opens));
  }

  double ignored = 0.0;
  Steinberg::IPlugView* view = Attach(*plug, *frame, 200, ignored);
  if (view == nullptr) return 1;
  IGraphics* g = static_cast<iplug::igraphics::PlugView*>(view)->Graphics();
  g->TickFrame();
  std::vector<double> full, hover;
  for (int r = 0; r < runs * 5; ++r) {
    g->MarkAllControlsDirty();
    const auto start = Clock::now();
    g->TickFrame();  // painted, then presented to the window (SetDIBitsToDevice)
    full.push_back(Ms(start, Clock::now()));
  }
  const ostrel::TzKnob* a = Knob(*g, ostrel::kCutoff);
  const ostrel::TzKnob* b = Knob(*g, ostrel::kResonance);
  for (int r = 0; r < runs * 25; ++r) {
    const ostrel::TzKnob* k = (r % 2 == 0) ? a : b;
    const auto start = Clock::now();
    g->OnMouseMove(k->CentreX(), k->CentreY(), iplug::igraphics::MouseMods{});
    g->TickFrame();
    hover.push_back(Ms(start, Clock::now()));
  }
  std::printf("full_repaint_200_presented_ms %.2f\n", Median(full));
  std::printf("hover_onto_knob_200_presented_ms %.3f\n", Median(hover));
  Detach(view);
  plug->release();
  return 0;
}
