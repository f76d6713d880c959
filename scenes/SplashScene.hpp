#pragma once
// The splash scene "Splash": the game's name on a full-screen picture for
// 4 s while the services that live for the whole run are made (the ad
// framework's parent object among them); then "SignInPage".
namespace bw {
class Engine;
}

struct SplashScene {
  static constexpr const char* kSceneName = "Splash";
  static void Build(bw::Engine& e);
};
