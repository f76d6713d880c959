#pragma once
// The scene "Menu": title, coins, the level to play and the way in.
namespace bw {
class Engine;
}

struct MenuScene {
  static constexpr const char* kSceneName = "Menu";
  static void Build(bw::Engine& e);
};
