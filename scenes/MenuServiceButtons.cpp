/*
 * Puts the service entries on the main page's content and a hidden sign-in offer on the canvas.
 * Free coins, achievements and leaderboard call the service facade, while share calls the sharing
 * wrapper directly. The ServiceButtons component on the group receives three of the buttons and
 * the offer page. The persistent services must already exist, because both targets are looked up
 * by object name.
 */
#include "scenes/MenuServiceButtons.hpp"

#include "ads/JAllCalls.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Image.hpp"
#include "scenes/UiKit.hpp"
#include "services/JFacebook.hpp"
#include "services/ServiceButtons.hpp"
#include "services/SignInButton.hpp"

using bw::Engine;
using bw::GameObject;
using bw::Transform;
using bw::Vec2;

namespace {

const Vec2 kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kTopRight{1, 1};

// A dimmed page with a card: sign in, or not now.
GameObject& OfferPage(Engine& e, Transform* canvas, ServiceButtons& buttons) {
  GameObject& page = UiKit::Group(e, "signInOfferPage", canvas);
  UiKit::Shade(e, &page.transform());
  GameObject& card = UiKit::Panel(e, "Panel", &page.transform(), {kCentre, {0, 0}, {700, 420}}, UiKit::kPanel, 28);
  Transform* p = &card.transform();
  UiKit::Label(e, "Title", p, {kTop, {0, -56}, {620, 64}}, "SIGN IN", 42, UiKit::kAccent, true);
  UiKit::Label(e, "Text", p, {kCentre, {0, 50}, {600, 100}},
               "Sign in to unlock achievements as you ride and to post your best scores on the leaderboard.", 28,
               UiKit::kText);
  auto& signIn = UiKit::ButtonAt(e, "offerSignInBtn", p, {kBottom, {-150, 72}, {320, 84}}, "SIGN IN", UiKit::kGo,
                                 buttons, "CloseOffer");
  // ButtonAt takes a target, so CloseOffer is passed first and cleared here. SignInNow is then the
  // single listener, and a tap on this button does not itself call CloseOffer.
  signIn.RemoveAllListeners();
  signIn.AddListener(signIn.gameObject().AddComponent<SignInButton>(), "SignInNow");
  UiKit::ButtonAt(e, "notNowBtn", p, {kBottom, {190, 72}, {220, 84}}, "NOT NOW", UiKit::kMuted, buttons, "CloseOffer");
  page.SetActive(false);
  return page;
}

}  // namespace

void BuildMenuServiceButtons(Engine& e, Transform* c, Transform* canvas) {
  // Found by object: on the first scene their components have had no callbacks yet.
  GameObject* services = e.Find("Services");
  JAllCalls* facade = services ? services->GetComponent<JAllCalls>() : nullptr;
  // BuildServiceObjects creates this object switched off and it may still be off here, so the
  // lookup relies on Find reaching inactive objects as well as active ones.
  GameObject* sharing = e.Find("jFacebook");
  JFacebook* facebook = sharing ? sharing->GetComponent<JFacebook>() : nullptr;
  if (!facade || !facebook) return;  // a scene without the services has no entries for them
  GameObject& group = UiKit::Group(e, "serviceButtons", c);
  auto& buttons = group.AddComponent<ServiceButtons>();
  Transform* g = &group.transform();
  UiKit::IconButton(e, "freeCoinsBtn", g, {kBottom, {-420, 235}, {300, 96}}, "coin", "FREE COINS", UiKit::kAccent,
                    *facade, "ShowFreeCredit");
  buttons.share = &UiKit::ButtonAt(e, "shareBtn", g, {kBottom, {420, 235}, {300, 96}}, "SHARE", UiKit::kNeutral,
                                   *facebook, "OnAndroidTextSharingClick");
  // Bound here for a signed-in player; the component rebinds them as the sign-in state changes.
  buttons.achievements = &UiKit::IconButton(e, "achievementsBtn", g, {kBottom, {-375, 104}, {340, 80}}, "star",
                                            "ACHIEVEMENTS", UiKit::kNeutral, *facade, "ShowAchivements");
  buttons.leaderboard = &UiKit::ButtonAt(e, "leaderboardBtn", g, {kBottom, {375, 104}, {340, 80}}, "LEADERBOARD",
                                         UiKit::kNeutral, *facade, "ShowLeaderboard");
  // Parented to the canvas, not to the group, so hiding the main page's content does not hide an
  // open offer.
  buttons.offerPage = &OfferPage(e, canvas, buttons);
}
