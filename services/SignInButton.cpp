/*
 * Drives a sign-in button through its states, from the tap to the platform's answer. Observed
 * works out the state from the live services, Show puts it on the caption and the button, and Ask
 * sends the request once the services exist. A tap runs these at once and starts Follow, which
 * repeats them each frame until the outcome is settled.
 */
#include "services/SignInButton.hpp"

#include "ads/JAllCalls.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/device/Log.hpp"
#include "platform/ui/Button.hpp"
#include "services/JFacebook.hpp"
#include "services/JGameServices.hpp"

void SignInButton::OnStart() {
  if (!caption) caption = GetComponentInChildren<bw::Text>(true);
  // Saved before the first Show, which may overwrite the caption; the Idle state puts this text
  // back.
  if (caption) idleText_ = caption->GetText();
  Show(Observed());
}

// A page shown again (or a button made after the sign-in) reads the state anew.
void SignInButton::OnEnable() {
  if (caption) Show(Observed());
  if (tapped_ && !following_) StartSequence(Follow());
}

// Its sequences end with it; a tap still waiting is taken up again when it is shown.
void SignInButton::OnDisable() { following_ = false; }

// The order decides: being signed in wins over an earlier failure. Sharing is woken on every
// device but game services only where ads are enabled, so sharing without game services means they
// are not coming. A tap before either is live gives Waiting, then SigningIn once the game services
// appear.
SignInButton::State SignInButton::Observed() const {
  if (JAllCalls::IsConnectedWithGoogle()) return State::SignedIn;
  JGameServices* s = JGameServices::instance.get();
  if (s && s->signInFailed) return State::Failed;
  if (!s && JFacebook::instance) return State::Unavailable;
  if (!tapped_) return State::Idle;
  return s ? State::SigningIn : State::Waiting;
}

void SignInButton::SignInNow() {
  if (state_ == State::SignedIn || state_ == State::Failed || state_ == State::Unavailable) return;
  tapped_ = true;
  if (!JGameServices::instance) bw::Log::Info("Sign-in: the services are still starting; signing in once they are");
  Ask();
  Show(Observed());
  // `following_` keeps a second tap from starting another loop beside the running one.
  if (!following_) StartSequence(Follow());
}

bw::Sequence SignInButton::Follow() {
  following_ = true;
  for (;;) {
    // Asked on each pass, so a tap made before the services were live is sent in the first frame
    // that finds them.
    Ask();
    const State s = Observed();
    Show(s);
    if (s == State::SignedIn || s == State::Failed || s == State::Unavailable) break;
    co_await bw::NextFrame();
  }
  following_ = false;
}

void SignInButton::Ask() {
  // While the services are missing `asked_` stays false, which lets Follow try again; afterwards
  // this button sends no second request.
  if (asked_ || !JGameServices::instance) return;
  asked_ = true;
  JAllCalls::SignInGoogle();
}

void SignInButton::Show(State s) {
  state_ = s;
  const std::string* text = s == State::Waiting       ? &waitingText
                            : s == State::SigningIn   ? &signingInText
                            : s == State::SignedIn    ? &signedInText
                            : s == State::Failed      ? &failedText
                            : s == State::Unavailable ? &unavailableText
                                                      : &idleText_;
  if (bw::Text* t = caption.get(); t && t->GetText() != *text) t->SetText(*text);
  // Only ever switched off here: a button off for another reason (its
  // credit already granted) stays off.
  if (s != State::Idle)
    if (bw::Button* b = GetComponent<bw::Button>()) b->interactable = false;
}

std::string SignInButton::StateName() const {
  // Indexed by the state's numeric value, so the names must keep the order of the State enum.
  static const char* const kNames[] = {"Idle", "Waiting", "SigningIn", "SignedIn", "Failed", "Unavailable"};
  return kNames[static_cast<int>(state_)];
}

BW_REFLECT(SignInButton) {
  r.Method<&SignInButton::SignInNow>("SignInNow")
      .Method<&SignInButton::StateName>("StateName")
      .Field<&SignInButton::waitingText>("waitingText")
      .Field<&SignInButton::failedText>("failedText");
}
