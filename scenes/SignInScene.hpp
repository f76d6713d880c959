#pragma once
// The scene "SignInPage": the consent card (terms of use, privacy policy,
// accept or quit) beside the sign-in card (Google sign-in or play as a
// guest), and the loading views that lead to "Menu".
namespace bw {
class Engine;
}

struct SignInScene {
  static constexpr const char* kSceneName = "SignInPage";
  static void Build(bw::Engine& e);
};
