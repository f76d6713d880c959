#pragma once
// The game-services wrapper: sign-in, achievements and the leaderboard. This
// build only declares the operations the service facade forwards to.
#include "platform/core/Component.hpp"

class JGameServices : public bw::Component {
  BW_CLASS(JGameServices)
 public:
  static bw::Ref<JGameServices> instance;

  void OnCreate() override;

  void SignIn();
  bool IsConnected();
  void SignOut();
  void ShowLeaderBoard();
  void ShowAchivements();
  void SubmitScore(int score);
  void UnlockAchivements(int n);
  void ResetAllAchivements();
  void ShowGPlus();
  void HideGplus();
  // Where the sign-in button sits, in screen pixels.
  void SetGPlus(float x, float y);
};
