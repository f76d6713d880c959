#pragma once
// The splash scene: a full-screen picture for 4 s of game time, then the
// scene "SignInPage". The ad framework's parent object made here outlives
// every scene change.
#include "platform/core/Component.hpp"

class SplashLoader : public bw::Component {
  BW_CLASS(SplashLoader)
 public:
  bw::Ref<bw::GameObject> bg;          // the picture, under a canvas
  bw::Ref<bw::GameObject> adsParents;  // where the ad framework's objects sit

  static constexpr float kSeconds = 4;  // game time on screen

  void OnEnable() override;

 private:
  bw::Sequence LoadSignIn();
  bool started_ = false;
};
