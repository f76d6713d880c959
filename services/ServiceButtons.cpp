/*
 * Polls the sign-in state each frame and rebinds the achievements and leaderboard buttons when it
 * changes. A signed-out tap stores the wanted screen in `pendingScreen` and shows the offer page;
 * once OnUpdate sees the player signed in with that page still up, it closes the page and opens
 * the stored screen.
 */
#include "services/ServiceButtons.hpp"

#include "ads/JAllCalls.hpp"
#include "platform/core/GameObject.hpp"
#include "services/JFacebook.hpp"

namespace {

void BindTo(bw::Button* b, bw::Component& target, const char* method) {
  if (!b) return;
  // Without this a tap would also run the listener bound for the previous state.
  b->RemoveAllListeners();
  b->AddListener(target, method);
}

}  // namespace

void ServiceButtons::OnUpdate() {
  const bool signedIn = JAllCalls::IsConnectedWithGoogle();
  // The initial -1 equals neither 0 nor 1, so the first frame binds in either case; after that
  // only a sign-in or sign-out does.
  if (bound_ != static_cast<int>(signedIn)) Bind(signedIn);
  if (bw::Button* s = share.get()) {
    const bool live = static_cast<bool>(JFacebook::instance);
    if (s->interactable != live) s->interactable = live;
  }
  // Signed in from the offer: on to the screen the player asked for.
  bw::GameObject* page = offerPage.get();
  if (signedIn && page && page->activeSelf()) {
    // Hiding the page makes the condition above false, so the screen opens once and not on every
    // frame.
    page->SetActive(false);
    if (pendingScreen == "achievements") JAllCalls::ShowAchivements();
    else if (pendingScreen == "leaderboard") JAllCalls::ShowLeaderboard();
    pendingScreen.clear();
  }
}

void ServiceButtons::Bind(bool signedIn) {
  JAllCalls* facade = JAllCalls::instance.get();
  bound_ = signedIn;
  if (signedIn && facade) {
    BindTo(achievements.get(), *facade, "ShowAchivements");
    BindTo(leaderboard.get(), *facade, "ShowLeaderboard");
  } else {
    BindTo(achievements.get(), *this, "SignInForAchievements");
    BindTo(leaderboard.get(), *this, "SignInForLeaderboard");
  }
}

void ServiceButtons::Offer(const char* screen) {
  pendingScreen = screen;
  if (bw::GameObject* page = offerPage.get()) page->SetActive(true);
}

void ServiceButtons::SignInForAchievements() { Offer("achievements"); }
void ServiceButtons::SignInForLeaderboard() { Offer("leaderboard"); }

void ServiceButtons::CloseOffer() {
  pendingScreen.clear();
  if (bw::GameObject* page = offerPage.get()) page->SetActive(false);
}

BW_REFLECT(ServiceButtons) {
  // The two SignInFor names must stay the same as the strings Bind passes to AddListener.
  r.Field<&ServiceButtons::pendingScreen>("pendingScreen")
      .Field<&ServiceButtons::offerPage>("offerPage")
      .Method<&ServiceButtons::SignInForAchievements>("SignInForAchievements")
      .Method<&ServiceButtons::SignInForLeaderboard>("SignInForLeaderboard")
      .Method<&ServiceButtons::CloseOffer>("CloseOffer");
}
