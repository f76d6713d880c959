// One frame of the real level at 1280x720: the game's update, the scene walk
// and the draw, and the draw alone with parts of the picture left out, to
// show where a window frame's time goes. Runs offscreen unless a display is
// set; the game's data comes from the source tree.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/fixtures/LevelOnScreen.hpp"

namespace {

enum Part { kWhole, kDrawOnly, kNoShadows, kNoUi, kUiOnly };

void BM_LevelWindowFrame(benchmark::State& state, Part part, bool helpPage) {
  bw::LevelOnScreen level;
  std::string why = level.Open(helpPage);
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  bw::RenderFrame& f = level.frame;
  if (part == kNoShadows) f.light.shadows = false;
  if (part == kNoUi) f.ui.clear();
  if (part == kUiOnly) f.drawWorld = false;
  for (auto _ : state) {
    if (part == kWhole) {
      level.engine->Frame(1.f / 60.f);
      level.scene->Fill(*level.engine, f, 1280, 720);
    }
    level.renderer.Render(f, 1280, 720);
    level.renderer.Finish();
  }
  const bw::RenderStats& s = level.renderer.stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["meshesInView"] = s.meshesDrawn;
  state.counters["triangles"] = s.triangles;
  state.counters["shadowedDraws"] = s.shadowedDraws;
  state.counters["shadowMapTexels"] = s.shadowTexelsDrawn;
  state.counters["shadowArea"] = static_cast<double>(s.shadowPixels) / (1280.0 * 720.0);
  state.counters["uiItems"] = static_cast<double>(f.ui.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// whole: update, scene walk and draw; draw: the same picture drawn again;
// the others leave out the shadow pass, the UI, or the world.
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_whole, kWhole, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_draw, kDrawOnly, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_no_shadows, kNoShadows, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_no_ui, kNoUi, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_ui_only, kUiOnly, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, help_draw, kDrawOnly, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, help_no_ui, kNoUi, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, help_ui_only, kUiOnly, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
