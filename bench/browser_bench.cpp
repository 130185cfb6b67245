// The preset browser over many user presets (both trailers on every file, warm file cache), at
// 100 % off-screen: one search keystroke (the key, the new rows, the next frame) with 10 000
// presets, and opening (the rescan, the rows, the first frame) with 1 000 and with 10 000; the
// NewText cells draw every text of the frame anew (no glyph run drawn before).
#include <benchmark/benchmark.h>

#include "bench/preset_profile.h"
#include "browser/preset_browser.h"
#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "editor/welcome_card.h"
#include "module/plugin_entry.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/canvas_backend.h"
#include "platform/graphics/igraphics.h"

namespace {

using iplug::igraphics::IGraphics;

using ostrel::bench::PresetProfile;

// One instance with its editor open off-screen at 100 %, first frame painted. The profile is
// past its first start: the welcome card is dismissed, as for anyone with a preset library.
struct OpenEditor {
  ostrel::Ostrel* plug = nullptr;
  IGraphics* g = nullptr;
  ostrel::OstrelBrowser* browser = nullptr;

  explicit OpenEditor(const PresetProfile& profile) {
    iplug::igraphics::SetFontFolder(OSTREL_BUNDLE_RESOURCES);
    profile.Use();
    ostrel::SetOnboarded(false);
    plug = new ostrel::Ostrel();
    ostrel::InstallEditorHooks(*plug);
    ostrel::LoadUiConfigOnce();
    ostrel::UiScale = 1.f;
    g = plug->OpenEditor();
    browser = dynamic_cast<ostrel::OstrelBrowser*>(g->ControlByTag(ostrel::TagBrowser));
    g->TickFrame();
  }
  ~OpenEditor() {
    plug->CloseEditor();
    plug->release();
  }
};

const PresetProfile& Presets(int count) {
  static const PresetProfile thousand(10, 100);
  static const PresetProfile tenThousand(100, 100);
  return count == 1000 ? thousand : tenThousand;
}

// Forgets every glyph run drawn so far: the next frame fills all its texts anew, as for rows and
// labels never on screen before.
void ForgetDrawnText(IGraphics& g) {
  if (auto* cairo = dynamic_cast<iplug::igraphics::CairoBackend*>(&g.Backend()))
    cairo->GlyphRuns().Clear();
}

// "a" matches every preset's description, so each keystroke lists all 10 257 rows.
void SearchKeystrokes(benchmark::State& state, bool newText) {
  OpenEditor e(Presets(10000));
  e.browser->ShowBrowser(false);
  e.g->TickFrame();
  const iplug::IKeyPress type('A', "a"), erase(iplug::kVK_BACK, "");
  bool typed = false;
  for (auto _ : state) {
    if (newText) {
      state.PauseTiming();
      ForgetDrawnText(*e.g);
      state.ResumeTiming();
    }
    e.browser->AcceptKey(-5, -5, typed ? erase : type);
    typed = !typed;
    benchmark::DoNotOptimize(e.g->TickFrame());
  }
  state.counters["rows"] = static_cast<double>(e.browser->rows.size());
}

void OpeningsOfTheBrowser(benchmark::State& state, bool newText) {
  OpenEditor e(Presets(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    e.browser->ShowBrowser(false);
    benchmark::DoNotOptimize(e.g->TickFrame());
    state.PauseTiming();
    e.browser->CloseBrowser();
    e.g->TickFrame();
    if (newText) ForgetDrawnText(*e.g);
    state.ResumeTiming();
  }
  state.counters["presets"] = static_cast<double>(e.browser->store.presets.size());
}

void BM_SearchKeystroke10000(benchmark::State& state) {
  SearchKeystrokes(state, false);
}
void BM_SearchKeystroke10000NewText(benchmark::State& state) {
  SearchKeystrokes(state, true);
}
void BM_OpenBrowser(benchmark::State& state) {
  OpeningsOfTheBrowser(state, false);
}
void BM_OpenBrowserNewText(benchmark::State& state) {
  OpeningsOfTheBrowser(state, true);
}
BENCHMARK(BM_SearchKeystroke10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke10000NewText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBrowser)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBrowserNewText)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
