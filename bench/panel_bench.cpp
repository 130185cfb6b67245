// The instrument panel's editor at 200 %: a full frame with every control dirty (caches warm), a
// hover from one knob onto another (ring and bubble), one knob moved by the host, and the first
// frame after a resize (every cached layer made again).
#include <benchmark/benchmark.h>

#include "core/ostrel.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/panel_controls.h"
#include "module/plugin_entry.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/igraphics.h"

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::MouseMods;

// One instance with its editor open off-screen at 200 %, every cache filled by a first frame.
struct OpenEditor {
  ostrel::Ostrel* plug = nullptr;
  IGraphics* g = nullptr;

  OpenEditor() {
    iplug::igraphics::SetFontFolder(OSTREL_BUNDLE_RESOURCES);
    plug = new ostrel::Ostrel();
    ostrel::InstallEditorHooks(*plug);
    ostrel::LoadUiConfigOnce();
    ostrel::UiScale = 2.f;
    g = plug->OpenEditor();
    g->TickFrame();
  }
  ~OpenEditor() {
    plug->CloseEditor();
    plug->release();
  }
  const ostrel::TzKnob* Knob(int param) const {
    for (int i = 0; i < g->ControlCount(); ++i)
      if (auto* k = dynamic_cast<const ostrel::TzKnob*>(g->ControlAt(i)))
        if (k->ParamIdx() == param) return k;
    return nullptr;
  }
};

void BM_FullFrame200(benchmark::State& state) {
  OpenEditor e;
  for (auto _ : state) {
    e.g->MarkAllControlsDirty();
    benchmark::DoNotOptimize(e.g->TickFrame());
  }
}
BENCHMARK(BM_FullFrame200)->Unit(benchmark::kMillisecond);

void BM_HoverOntoKnob200(benchmark::State& state) {
  OpenEditor e;
  const ostrel::TzKnob* a = e.Knob(ostrel::kCutoff);
  const ostrel::TzKnob* b = e.Knob(ostrel::kResonance);
  bool onA = false;
  for (auto _ : state) {
    const ostrel::TzKnob* k = onA ? b : a;
    onA = !onA;
    e.g->OnMouseMove(k->CentreX(), k->CentreY(), MouseMods{});
    benchmark::DoNotOptimize(e.g->TickFrame());
  }
}
BENCHMARK(BM_HoverOntoKnob200)->Unit(benchmark::kMicrosecond);

void BM_HostMovesAKnob200(benchmark::State& state) {
  OpenEditor e;
  double v = 0.0;
  for (auto _ : state) {
    v = v > 0.5 ? 0.1 : 0.9;
    e.g->SetControlsFromParam(ostrel::kVcfEnv, v);
    benchmark::DoNotOptimize(e.g->TickFrame());
  }
}
BENCHMARK(BM_HostMovesAKnob200)->Unit(benchmark::kMicrosecond);

void BM_FirstFrameAfterResizeTo200(benchmark::State& state) {
  OpenEditor e;
  for (auto _ : state) {
    state.PauseTiming();
    e.g->ResizeEditorArea(1488, 680, 1.5f, false);
    e.g->TickFrame();
    state.ResumeTiming();
    e.g->ResizeEditorArea(1488, 680, 2.f, false);
    benchmark::DoNotOptimize(e.g->TickFrame());
  }
}
BENCHMARK(BM_FirstFrameAfterResizeTo200)->Unit(benchmark::kMillisecond);

}  // namespace
