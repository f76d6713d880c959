// One frame of the real level at 1280x720: the game's update, the scene walk
// and the draw, and the draw alone with parts of the picture left out, to
// show where a window frame's time goes. Runs offscreen unless a display is
// set; the game's data comes from the source tree.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/fixtures/LevelOnScreen.hpp"

namespace {

// The process's CPU time in milliseconds: every thread's, the rasteriser's included.
double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

enum Part { kWhole, kDrawOnly, kNoShadows, kNoUi, kUiOnly, kWholeGlShadows, kUiTexts, kUiQuads, kUiNone };

void BM_LevelWindowFrame(benchmark::State& state, Part part, bool helpPage) {
  bw::LevelOnScreen level;
  std::string why = level.Open(helpPage, part == kWholeGlShadows ? bw::ShadowDrawing::Gpu : bw::ShadowDrawing::Automatic);
  if (part == kWholeGlShadows) part = kWhole;
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  bw::RenderFrame& f = level.frame;
  if (part == kNoShadows) f.light.shadows = false;
  if (part == kNoUi) f.ui.clear();
  if (part == kUiOnly || part == kUiTexts || part == kUiQuads || part == kUiNone) f.drawWorld = false;
  if (part == kUiTexts) bw::KeepUiPieces(f, bw::UiPieces::Texts);
  if (part == kUiQuads) bw::KeepUiPieces(f, bw::UiPieces::Quads);
  if (part == kUiNone) bw::KeepUiPieces(f, bw::UiPieces::None);
  double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    if (part == kWhole) {
      level.engine->Frame(1.f / 60.f);
      level.scene->Fill(*level.engine, f, 1280, 720);
    }
    level.renderer.Render(f, 1280, 720);
    level.renderer.Finish();
  }
  state.counters["cpuAllThreadsMs"] = (ProcessCpuMs() - cpu0) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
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
// The same frames with the light's depth map drawn by GL, side by side with
// the CPU's (what a software rasteriser gets).
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_whole_gl_shadows, kWholeGlShadows, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_draw, kDrawOnly, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_no_shadows, kNoShadows, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_no_ui, kNoUi, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_ui_only, kUiOnly, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_ui_texts, kUiTexts, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_ui_quads, kUiQuads, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, riding_ui_none, kUiNone, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, help_draw, kDrawOnly, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, help_no_ui, kNoUi, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelWindowFrame, help_ui_only, kUiOnly, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
