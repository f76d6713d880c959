#pragma once
// The game-services wrapper: sign-in, achievements and the leaderboard. This
// build only declares the operations the service facade forwards to.
#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"

class JGameServices : public bw::Component, public JGameServicesReceiver {
  BW_CLASS(JGameServices)
 public:
  static bw::Ref<JGameServices> instance;

  void OnCreate() override;
  void OnDestroy() override;

  void SignIn() override;
  bool IsConnected() override;
  void SignOut() override;
  void ShowLeaderBoard() override;
  void ShowAchivements() override;
  void SubmitScore(int score) override;
  void UnlockAchivements(int n) override;
  void ResetAllAchivements() override;
  void ShowGPlus() override;
  void HideGplus() override;
  // Where the sign-in button sits, in screen pixels.
  void SetGPlus(float x, float y) override;
};
