// One frame of the real level at 1280x720: the game's update, the scene walk
// and the draw, and the draw alone with parts of the picture left out, to
// show where a window frame's time goes. Runs offscreen unless a display is
// set; the game's data comes from the source tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/UiInput.hpp"

namespace {

enum Part { kWhole, kDrawOnly, kNoShadows, kNoUi, kUiOnly };

// The level as a player sees it: riding with the throttle held, or on a first
// start with the help page over the level (time stopped).
struct LevelOnScreen {
  std::unique_ptr<bw::Window> window;
  bw::Renderer renderer;
  std::unique_ptr<bw::Engine> engine;
  std::unique_ptr<bw::SceneRenderer> scene;
  bw::RenderFrame frame;

  // "" when the level is on screen, else what failed.
  std::string Open(bool helpPage) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    bw::Log::SetEcho(false);
    window = bw::Window::Open();
    if (!window || !renderer.Init()) return "no GL context";
    bw::Prefs::DeleteAll();
    if (!helpPage) bw::Prefs::SetInt("First Time", 1);
    GameData::SetLevel(0);
    engine = std::make_unique<bw::Engine>();
    if (!engine->LoadSceneNow("InGame")) return "no InGame scene";
    scene = std::make_unique<bw::SceneRenderer>(renderer);
    engine->Step(60);
    if (!helpPage) {
      auto& ui = engine->Service<bw::UiInput>();
      for (bw::GameObject* b : ui.FindByBinding("GameManager.Accelerate"))
        if (b->activeInHierarchy() && ui.Press(*b).empty()) break;
      engine->Step(30);
    }
    engine->Step(1);
    if (!engine->Find("GameManager")) return "the level did not start";
    scene->Fill(*engine, frame, 1280, 720);
    return "";
  }
};

void BM_LevelWindowFrame(benchmark::State& state, Part part, bool helpPage) {
  LevelOnScreen level;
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
  state.counters["uiItems"] = static_cast<double>(f.ui.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  level.engine.reset();
  level.scene.reset();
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
