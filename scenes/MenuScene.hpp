#pragma once
// The scene "Menu": the main page over a meadow, the level buttons, the
// garage with its turning stand of display models, settings, daily rewards,
// the pop-ups and the loading page. Levels, bikes, riders and prices come
// from the data files, so another level or bike needs no code.
namespace bw {
class Engine;
}

struct MenuScene {
  static constexpr const char* kSceneName = "Menu";
  static void Build(bw::Engine& e);
};
