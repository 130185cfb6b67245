// Editor benchmarks: the built bundle's editor opened in our editor host under Xvfb (from the
// view's attach to its first presented frame) at 100 and 200 %, an instance created through the
// built module's factory, and a repaint of the open rear panel at 200 % off-screen.
//
// Run from the build tree: OSTREL_BUILD_DIR=build/release build/release/bench/bench_editor
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "editor/header_actions.h"
#include "editor/rear_panel.h"
#include "editor/welcome_card.h"
#include "module/plugin_entry.h"
#include "platform/graphics/igraphics.h"
#include "tests/support/built_bundle.h"
#include "tests/support/xvfb_server.h"
#include "tools/editor-host/editor_host.h"
#include "tools/host/plugin_host.h"

namespace {

using Clock = std::chrono::steady_clock;
using ostrel::host::EditorSession;
using ostrel::host::HostInstance;
using ostrel::host::HostModule;

// A scratch profile (so no user's "ui.cfg" decides the scale) and an X server of our own.
bool Environment() {
  static ostrel::test::XvfbServer server;
  static const bool up = [] {
    char tmpl[] = "/tmp/ostrel-bench-home-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return false;
    setenv("HOME", tmpl, 1);
    setenv("USERPROFILE", tmpl, 1);
    // The editor as a returning user opens it: no welcome card over the panel.
    ostrel::SetOnboarded(false);
    return server.Start();
  }();
  return up;
}

struct Bundle {
  std::unique_ptr<HostModule> module;
  Steinberg::PClassInfo2 info{};
  std::string error;
  Bundle() {
    module = HostModule::Load(ostrel::test::BuiltBundlePath(), error);
    if (module && !module->FirstAudioClass(info)) module.reset();
  }
};

Bundle& TheBundle() {
  static Bundle bundle;
  return bundle;
}

void BM_CreateInstance(benchmark::State& state) {
  Bundle& b = TheBundle();
  if (!b.module) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  for (auto _ : state) {
    std::string error;
    const auto start = Clock::now();
    auto instance = HostInstance::Create(*b.module, b.info.cid, error);
    const auto end = Clock::now();
    if (!instance) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_CreateInstance)->UseManualTime()->Unit(benchmark::kMillisecond);

// Leaves the module's editor scale at `percent`: the host sizes the open editor, and closing it
// keeps that scale for the next open.
bool SetEditorScale(HostInstance& instance, int percent) {
  std::string error;
  auto session = EditorSession::Open(instance, error);
  if (!session) return false;
  Steinberg::ViewRect r{0, 0, 1488 * percent / 100, 680 * percent / 100};
  session->View()->onSize(&r);
  session->Close();
  return true;
}

void BM_OpenEditor(benchmark::State& state) {
  const int percent = static_cast<int>(state.range(0));
  Bundle& b = TheBundle();
  if (!Environment() || !b.module) {
    state.SkipWithError("no X server or no bundle");
    return;
  }
  std::string error;
  auto instance = HostInstance::Create(*b.module, b.info.cid, error);
  if (!instance || !instance->Prepare(48000.0, 512, false) || !SetEditorScale(*instance, percent)) {
    state.SkipWithError("the editor did not open");
    return;
  }
  int width = 0;
  for (auto _ : state) {
    // The view's attach lays the editor out and presents its first frame before it returns.
    const auto start = Clock::now();
    auto session = EditorSession::Open(*instance, error);
    const auto end = Clock::now();
    if (!session) {
      state.SkipWithError(error.c_str());
      return;
    }
    width = session->Window().Width();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    session->Close();
  }
  state.counters["width"] = width;
}
BENCHMARK(BM_OpenEditor)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The parts of an open at `percent`, in this process and off-screen: the graphics and the
// layout, then the first full frame.
void BM_OpenEditorParts(benchmark::State& state) {
  Environment();
  ostrel::Ostrel* plug = new ostrel::Ostrel();
  ostrel::InstallEditorHooks(*plug);
  ostrel::UiScale = static_cast<float>(state.range(0)) / 100.f;
  double layout = 0.0, frame = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    iplug::igraphics::IGraphics* g = plug->OpenEditor();
    const auto laidOut = Clock::now();
    g->TickFrame();
    const auto painted = Clock::now();
    layout += std::chrono::duration<double, std::milli>(laidOut - start).count();
    frame += std::chrono::duration<double, std::milli>(painted - laidOut).count();
    plug->CloseEditor();
  }
  state.counters["layout_ms"] = layout / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frame / static_cast<double>(state.iterations());
  plug->release();
}
BENCHMARK(BM_OpenEditorParts)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// An instance in this process with its editor open off-screen at 200 % and the rear panel shown.
struct OpenRearPanel {
  ostrel::Ostrel* plug = new ostrel::Ostrel();
  iplug::igraphics::IGraphics* g = nullptr;
  ostrel::TzRear* rear = nullptr;
  OpenRearPanel() {
    Environment();
    ostrel::InstallEditorHooks(*plug);
    ostrel::UiScale = 2.f;
    g = plug->OpenEditor();
    if (g == nullptr) return;
    ostrel::ToggleRearPanel(*g);
    g->TickFrame();
    rear = dynamic_cast<ostrel::TzRear*>(g->ControlByTag(ostrel::TagRearPanel));
  }
  ~OpenRearPanel() {
    plug->CloseEditor();
    plug->release();
  }
};

// The whole open rear panel repainted.
void BM_RearPanelRepaint(benchmark::State& state) {
  OpenRearPanel e;
  if (e.rear == nullptr) {
    state.SkipWithError("no rear panel");
    return;
  }
  for (auto _ : state) {
    e.rear->MarkDirty(false);
    benchmark::DoNotOptimize(e.g->TickFrame());
  }
}
BENCHMARK(BM_RearPanelRepaint)->Unit(benchmark::kMillisecond);

// The pointer moving from one rear-panel knob to the next: only the two cells repaint.
void BM_RearPanelHover(benchmark::State& state) {
  OpenRearPanel e;
  if (e.rear == nullptr) {
    state.SkipWithError("no rear panel");
    return;
  }
  const iplug::igraphics::IRECT a = e.rear->Entries()[1].cell;
  const iplug::igraphics::IRECT b = e.rear->Entries()[2].cell;
  bool onA = false;
  for (auto _ : state) {
    onA = !onA;
    const iplug::igraphics::IRECT& c = onA ? a : b;
    e.g->OnMouseMove(c.MW(), c.T + 34.f, {});
    benchmark::DoNotOptimize(e.g->TickFrame());
  }
}
BENCHMARK(BM_RearPanelHover)->Unit(benchmark::kMillisecond);

}  // namespace
