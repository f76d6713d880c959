#pragma once
// The menu's service buttons kept in step with the services, every frame
// the menu's page is up:
//   - achievements and leaderboard open the platform's screens
//     (JAllCalls.ShowAchivements / ShowLeaderboard) for a signed-in player;
//     for a signed-out one they open the sign-in offer instead, whose
//     sign-in button (SignInButton) signs in and then opens the screen that
//     was asked for;
//   - the share button (JFacebook.OnAndroidTextSharingClick) is tappable
//     once the sharing wrapper is live (the ad framework's start-up wakes it).
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Button.hpp"

class ServiceButtons : public bw::Component {
  BW_CLASS(ServiceButtons)
 public:
  bw::Ref<bw::Button> achievements;
  bw::Ref<bw::Button> leaderboard;
  bw::Ref<bw::Button> share;
  bw::Ref<bw::GameObject> offerPage;  // the sign-in offer, hidden until asked for
  // "achievements" or "leaderboard": the screen to open once signed in.
  std::string pendingScreen;

  void OnUpdate() override;

  // The signed-out player's taps.
  void SignInForAchievements();
  void SignInForLeaderboard();
  void CloseOffer();

 private:
  void Offer(const char* screen);
  void Bind(bool signedIn);
  int bound_ = -1;  // the state the buttons were bound for: -1 none, 0 signed out, 1 signed in
};
