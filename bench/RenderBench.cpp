// Rendering cost: a level-like frame (CPU and wall time, draw calls), the
// UI batching alone, and start-up to the first drawn frame. Runs offscreen
// unless a display is set.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "tools/fixtures/DemoScene.hpp"

namespace {

void UseOffscreenWithoutDisplay() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// A level of `blocks` pieces with the bike, dust and the riding HUD.
void BM_LevelFrame(benchmark::State& state) {
  UseOffscreenWithoutDisplay();
  auto window = bw::Window::Open();
  bw::Renderer r;
  if (!window || !r.Init()) {
    state.SkipWithError("no GL context");
    return;
  }
  bw::demo::DemoScene scene;
  scene.Create(r, static_cast<int>(state.range(0)));
  bw::RenderFrame frame;
  scene.Fill(frame, 0.5f, 1280, 720);
  for (auto _ : state) {
    r.Render(frame, 1280, 720);
    r.Finish();
  }
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["uiBatches"] = r.stats().uiBatches;
  state.counters["meshesInView"] = r.stats().meshesDrawn;
  state.counters["meshes"] = static_cast<double>(frame.meshes.size());
}
BENCHMARK(BM_LevelFrame)->Arg(12)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

// The UI list of the riding HUD turned into vertices (CPU only).
void BM_UiBatching(benchmark::State& state) {
  bw::RenderFrame frame;
  bw::demo::DemoScene scene;
  bw::Renderer r;  // not initialised: meshes are 0, the UI list is complete
  scene.Create(r);
  scene.Fill(frame, 0.5f, 1280, 720);
  bw::UiBatcher batcher;
  for (auto _ : state) {
    batcher.Build(frame.ui, bw::FontAtlas::Default());
    benchmark::DoNotOptimize(batcher.vertices().data());
  }
  state.counters["uiItems"] = static_cast<double>(frame.ui.size());
  state.counters["batches"] = static_cast<double>(batcher.batches().size());
}
BENCHMARK(BM_UiBatching)->Unit(benchmark::kMicrosecond);

// Window, context, programs, fonts, meshes and the first finished frame.
void BM_StartToFirstFrame(benchmark::State& state) {
  UseOffscreenWithoutDisplay();
  for (auto _ : state) {
    auto window = bw::Window::Open();
    bw::Renderer r;
    if (!window || !r.Init()) {
      state.SkipWithError("no GL context");
      return;
    }
    bw::demo::DemoScene scene;
    scene.Create(r);
    bw::RenderFrame frame;
    scene.Fill(frame, 0, window->pixelWidth(), window->pixelHeight());
    r.Render(frame, window->pixelWidth(), window->pixelHeight());
    r.Finish();
    window->SwapBuffers();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
