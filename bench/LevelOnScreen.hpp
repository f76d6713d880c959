#pragma once
// The first level at 1280x720 as a player sees it, for measuring frames:
// riding with the throttle held, or on a first start with the help page
// over the level (time stopped). Offscreen unless a display is set; the
// game's data comes from the source tree.
#include <cstdlib>
#include <memory>
#include <string>

#include "game/progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/UiInput.hpp"

namespace bw {

struct LevelOnScreen {
  std::unique_ptr<Window> window;
  Renderer renderer;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SceneRenderer> scene;
  RenderFrame frame;

  // "" when the level is on screen, else what failed.
  std::string Open(bool helpPage) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetEcho(false);
    window = Window::Open();
    if (!window || !renderer.Init()) return "no GL context";
    Prefs::DeleteAll();
    if (!helpPage) Prefs::SetInt("First Time", 1);
    GameData::SetLevel(0);
    engine = std::make_unique<Engine>();
    if (!engine->LoadSceneNow("InGame")) return "no InGame scene";
    scene = std::make_unique<SceneRenderer>(renderer);
    engine->Step(60);
    if (!helpPage) {
      auto& ui = engine->Service<UiInput>();
      for (GameObject* b : ui.FindByBinding("GameManager.Accelerate"))
        if (b->activeInHierarchy() && ui.Press(*b).empty()) break;
      engine->Step(30);
    }
    engine->Step(1);
    if (!engine->Find("GameManager")) return "the level did not start";
    scene->Fill(*engine, frame, 1280, 720);
    return "";
  }

  ~LevelOnScreen() {
    engine.reset();
    scene.reset();
  }
};

}  // namespace bw
