#pragma once
// The game scene "InGame": one level run. Builds the persistent services (when
// none are live), the sound manager and audio settings, the level controller
// with its bike and level templates, the chase camera, the spawn point, and
// the whole UI: HUD with the riding controls, pause, settings, first-time
// help, completion, failure, save-me and loading pages, and the pop-up.
// It rides the run handed with RunRequest::Ask before the load, else the
// level, bike and rider stored as the player's choice.
namespace bw {
class Engine;
}

class InGame {
 public:
  static constexpr const char* kSceneName = "InGame";
  static void Build(bw::Engine& e);
};
