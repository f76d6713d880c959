#pragma once
// The game-services wrapper: signing in the local player, unlocking
// achievements, submitting a score to the one leaderboard and opening the
// platform's achievements and leaderboard screens. The facade forwards the
// game's requests here while the component is live.
//
// A sign-in asks the platform to authenticate the local player once per
// run; a success pays the one-time sign-in credit and lets the sign-in page
// go on (JAllCalls::CallBackSignInGoogle), a failure is only logged.
// Requests from a player who is not signed in are dropped, not queued.
//
// The identifiers are the deployment's (JAds::googleAchievementIDs, in
// achievement order, and JAds::googleLeaderBoardAndroidID).

#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"

class JGameServices : public bw::Component, public JGameServicesReceiver {
  BW_CLASS(JGameServices)
 public:
  static bw::Ref<JGameServices> instance;
  // A sign-in was requested in this run.
  bool isInitialize = false;
  // The platform answered this run's sign-in with a failure (the player is
  // told on the sign-in buttons; the run does not ask again).
  bool signInFailed = false;

  void OnCreate() override;
  void OnDestroy() override;

  bool IsConnected() override;
  void SignIn() override;
  // The platform's answer to the sign-in.
  void ProcessAuthentication(bool success);
  void UnlockAchivements(int Ach_Index) override;
  void SubmitScore(int _score) override;
  void ShowAchivements() override;
  void ShowLeaderBoard() override;
  // Accepted; they do nothing.
  void SignOut() override;
  void ResetAllAchivements() override;
  void ShowGPlus() override;
  void HideGplus() override;
  void SetGPlus(float x, float y) override;  // screen pixels
};
