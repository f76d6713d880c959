#pragma once
// A game-services sign-in button that keeps a tap made before the services
// have started. The game-services object wakes only once the ad framework's
// start-up is done (up to its configuration time-out), and the facade drops a
// sign-in asked of an absent service; this button holds the tap instead,
// says on its caption that it is waiting, and asks for the sign-in as soon as
// the services are there. Its caption then follows the answer: signing in,
// signed in, or failed (a run asks the platform once, so a failed button
// stays off; playing on as a guest is always possible).
//
// Bind its click to SignInNow; it may sit beside another binding of the same
// button that asks the facade directly (a second request in a run does
// nothing).
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

class SignInButton : public bw::Component {
  BW_CLASS(SignInButton)
 public:
  // Unavailable: the ad framework's start-up is done (the sharing wrapper it
  // wakes in every case is live) and left the game services off on this device.
  enum class State { Idle, Waiting, SigningIn, SignedIn, Failed, Unavailable };

  // The caption it rewrites; by default the first text under its object.
  bw::Ref<bw::Text> caption;
  std::string waitingText = "WAITING FOR SERVICES...";
  std::string signingInText = "SIGNING IN...";
  std::string signedInText = "SIGNED IN";
  std::string failedText = "SIGN-IN FAILED";
  std::string unavailableText = "NOT ON THIS DEVICE";

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  // The click: signs in now, or as soon as the services have started.
  void SignInNow();
  State state() const { return state_; }
  // For the driver: "Idle", "Waiting", ...
  std::string StateName() const;

 private:
  bw::Sequence Follow();
  // The state the services are in now, for a button that was tapped or not.
  State Observed() const;
  void Show(State s);
  // Asks the facade for the sign-in once the services are there.
  void Ask();

  State state_ = State::Idle;
  bool tapped_ = false;
  bool following_ = false;
  bool asked_ = false;
  std::string idleText_;
};
