#pragma once
// The splash scene "Splash": the game's name on a full-screen picture for
// 4 s while the services that live for the whole run are made (the ad
// framework's parent object among them); then "SignInPage".
#include "platform/core/Math.hpp"

namespace bw {
class Engine;
}

struct SplashScene {
  static constexpr const char* kSceneName = "Splash";
  // The picture's ground, over the whole screen: also what the window shows
  // as it first appears.
  static constexpr bw::Color kBackground = bw::Color::FromBytes(18, 22, 34);
  static void Build(bw::Engine& e);
};
