/*
 * Lays out two cards side by side, consent on the left and sign-in on the right, over a plain
 * background with two decorations. The buttons call methods of one SignInPage component, which is
 * created before the cards so they can bind to it. Two loading views are built hidden, and at the
 * end the page receives references to both cards and both views.
 */
#include "scenes/SignInScene.hpp"

#include "frontend/AttentionPulse.hpp"
#include "frontend/JRandomAnimator.hpp"
#include "frontend/SignInPage.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Animator.hpp"
#include "scenes/Services.hpp"
#include "scenes/UiKit.hpp"
#include "services/SignInButton.hpp"

using bw::Color;
using bw::Engine;
using bw::GameObject;
using bw::Transform;
using bw::Vec2;
using Place = UiKit::Place;

namespace {

const Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0};
constexpr Color kBackground = Color::FromBytes(18, 22, 34);
constexpr Color kLink = Color::FromBytes(54, 66, 98);

// A decoration that floats on half of the starts.
void Floating(Engine& e, const std::string& name, Transform* parent, Place at, const char* icon, Color color) {
  bw::Image& img = UiKit::Icon(e, name, parent, at, icon, color);
  GameObject& o = img.gameObject();
  o.AddComponent<bw::Animator>().SetEnabled(false);
  auto& pulse = o.AddComponent<AttentionPulse>();
  pulse.motion = AttentionPulse::Motion::Float;
  pulse.period = 3.2f;
  pulse.amount = 14;
  o.AddComponent<JRandomAnimator>();
}

// The title's width follows the card's, less 30 units at each side: a 640-wide card gets a
// 580-wide title.
GameObject& Card(Engine& e, const std::string& name, Transform* parent, Place at, const std::string& title) {
  GameObject& card = UiKit::Panel(e, name, parent, at, UiKit::kPanel, 28);
  UiKit::Label(e, "Title", &card.transform(), {kTop, {0, -52}, {at.size.x - 60, 56}}, title, 38, UiKit::kAccent, true);
  return card;
}

}  // namespace

void SignInScene::Build(Engine& e) {
  Engine::ConstructionScope scope(e);
  BuildPersistentServices(e);
  GameObject& canvas = UiKit::Canvas(e, "Canvas", 0);
  Transform* c = &canvas.transform();
  GameObject& bg = UiKit::Group(e, "Background", c);
  bg.AddComponent<bw::Image>().color = kBackground;
  Floating(e, "DecorStar", &bg.transform(), {{0, 1}, {90, -90}, {70, 70}}, "star", Color::FromBytes(70, 82, 112));
  Floating(e, "DecorCoin", &bg.transform(), {{1, 1}, {-90, -90}, {70, 70}}, "coin", Color::FromBytes(70, 82, 112));
  UiKit::Label(e, "Name", c, {kTop, {0, -78}, {900, 90}}, "BRINDLEWISP", 68, UiKit::kAccent, true);

  auto& page = e.CreateObject("SignInPage").AddComponent<SignInPage>();

  // Counted from their centres, this card spans -570 to 70 and the sign-in card 120 to 560, a gap
  // of 50. Both fit the 640 units on each side of the centre of a 1280-wide screen, so widening
  // one card means moving the other.
  GameObject& privacy = Card(e, "privacyPage", c, {kCentre, {-250, -40}, {640, 520}}, "YOUR PRIVACY");
  Transform* p = &privacy.transform();
  UiKit::Label(e, "Text", p, {kCentre, {0, 78}, {560, 200}},
               "Brindlewisp is free to play and shows ads. To keep it free, we and our ad partners use your "
               "device's advertising ID to choose ads and count them. Tap ACCEPT to agree to our Terms of Use "
               "and Privacy Policy.",
               25, UiKit::kText, false, bw::Text::Align::MiddleLeft);
  // The caption is a Text child of the button, so its size is changed there; this relies on
  // ButtonAt having made one.
  UiKit::ButtonAt(e, "termsBtn", p, {kCentre, {-140, -60}, {250, 60}}, "Terms of Use", kLink, page, "TermsOfUse")
      .GetComponentInChildren<bw::Text>(true)->fontSize = 24;
  UiKit::ButtonAt(e, "privacyBtn", p, {kCentre, {140, -60}, {250, 60}}, "Privacy Policy", kLink, page, "PrivacyPolicy")
      .GetComponentInChildren<bw::Text>(true)->fontSize = 24;
  UiKit::ButtonAt(e, "acceptBtn", p, {kBottom, {-95, 66}, {330, 88}}, "ACCEPT", UiKit::kGo, page, "Continue");
  UiKit::ButtonAt(e, "closeBtn", p, {kBottom, {180, 66}, {180, 88}}, "QUIT", UiKit::kMuted, page, "Close");

  GameObject& signIn = Card(e, "signInPage", c, {kCentre, {340, -40}, {440, 520}}, "SAVE YOUR RIDE");
  Transform* s = &signIn.transform();
  UiKit::Label(e, "Text", s, {kCentre, {0, 90}, {370, 160}},
               "Sign in to keep your achievements and best scores. The first sign-in pays 250 coins.", 25,
               UiKit::kText, false, bw::Text::Align::MiddleLeft);
  // Unlike the sign-in button of the menu's offer page, this one keeps its first listener: a tap
  // calls both onSigIn on the page and SignInNow on the SignInButton added below.
  auto& google = UiKit::ButtonAt(e, "googleBtn", s, {kCentre, {0, -40}, {370, 84}}, "SIGN IN WITH GOOGLE",
                                 UiKit::kNeutral, page, "onSigIn");
  google.GetComponentInChildren<bw::Text>(true)->fontSize = 26;
  // Keeps a tap made while the services are still starting.
  google.AddListener(google.gameObject().AddComponent<SignInButton>(), "SignInNow");
  UiKit::ButtonAt(e, "guestBtn", s, {kBottom, {0, 66}, {370, 84}}, "PLAY AS GUEST", UiKit::kMuted, page, "OnGuest");

  GameObject& loading = UiKit::Group(e, "loadingObj", c);
  // This view has an opaque fill, while otherLoadingObj has none and shows its tip and wheel over
  // whatever is behind it.
  loading.AddComponent<bw::Image>().color = kBackground;
  UiKit::Label(e, "Caption", &loading.transform(), {kCentre, {0, 30}, {800, 110}}, "LOADING", 76, UiKit::kAccent, true);
  loading.SetActive(false);
  GameObject& other = UiKit::Group(e, "otherLoadingObj", c);
  UiKit::Label(e, "Tip", &other.transform(), {kCentre, {0, -60}, {900, 50}},
               "Tip: lean back on the way up a ramp, forward on the way down.", 30, UiKit::kSoftText);
  Floating(e, "Wheel", &other.transform(), {kCentre, {0, -170}, {90, 90}}, "gear", UiKit::kAccent);
  other.SetActive(false);

  // Filled once the objects exist and before Build returns, so the page has its references when
  // the construction scope ends.
  page.loadingObj = &loading;
  page.signInPage = &signIn;
  page.otherLoadingObj = &other;
  page.privacyPage = &privacy;
}

// Registers the scene by name during static initialisation, with no call from elsewhere, so the
// linker must keep this object file even if nothing refers to it.
static const bw::SceneRegistrar kSignIn(SignInScene::kSceneName, &SignInScene::Build);
