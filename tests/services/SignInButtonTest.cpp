// The sign-in button: a tap made before the game services have started is
// kept, shown as waiting and carried out once they start; the answer shows
// on the button, a failure included.
#include "platform/sdk/GameServicesSdk.hpp"
#include "platform/ui/Text.hpp"
#include "services/JCreditRules.hpp"
#include "services/JGameServices.hpp"
#include "services/ServicesFixture.hpp"
#include "services/SignInButton.hpp"

namespace {

// Follows one sign-in button from tap to answer while the game services object is inactive, active
// or switched on midway. SetUp leaves that object inactive, and a test activates it to play the
// part of the services starting. A tap reaches SignInButton through the button's listener, and
// later engine steps carry the request and its answer. The tests read the outcome from the
// component's state, the caption, the button's interactable flag and the SDK's request count.
class SignInButtonTest : public ServicesFixture {
 protected:
  bw::GameObject* services = nullptr;
  bw::Button* button = nullptr;
  SignInButton* signIn = nullptr;
  bw::Text* caption = nullptr;

  void SetUp() override {
    ServicesFixture::SetUp();
    Add<JAllCalls>("Services");
    Add<JCreditRules>("Credits");
    {
      bw::Engine::ConstructionScope scope(engine);
      services = &engine.CreateObject("gameServices");
      services->AddComponent<JGameServices>();
      services->SetActive(false);  // as the ad framework's start-up leaves it until it is done
      button = &AddButton("googleBtn");
      // The caption is a child of the button and has its text before SignInButton is added; the
      // untapped test expects this same text to remain.
      caption = &engine.CreateObject("Caption", &button->transform()).AddComponent<bw::Text>();
      caption->SetText("SIGN IN");
      signIn = &button->gameObject().AddComponent<SignInButton>();
      // The listener is bound by the method's name as text, so renaming the method means changing
      // this string as well.
      button->AddListener(*signIn, "SignInNow");
    }
    engine.Step(1);
  }
  void Tap() { button->Click(); }
};

}  // namespace

TEST_F(SignInButtonTest, ATapBeforeTheServicesStartIsKeptShownAndCarriedOutOnceTheyStart) {
  Tap();
  engine.Step(30);
  EXPECT_EQ(signIn->state(), SignInButton::State::Waiting);
  EXPECT_EQ(caption->GetText(), signIn->waitingText);
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(bw::GameServicesSdk::AuthenticationRequests(), 0);

  services->SetActive(true);
  engine.Step(3);
  // One kept tap makes exactly one request, however many steps it waited.
  EXPECT_EQ(bw::GameServicesSdk::AuthenticationRequests(), 1);
  EXPECT_TRUE(JAllCalls::IsConnectedWithGoogle());
  EXPECT_EQ(signIn->state(), SignInButton::State::SignedIn);
  EXPECT_EQ(caption->GetText(), signIn->signedInText);
  EXPECT_EQ(bw::Prefs::GetString("IsSignInGoogleCreditGet"), "true");
}

TEST_F(SignInButtonTest, AFailedSignInSaysSoOnTheButtonAndLeavesItOff) {
  // Set before the tap because the fixture clears the settings; with nothing set, as in the test
  // above, the sign-in succeeds.
  bw::Config::Set("gameServicesSignIn", "failure");
  services->SetActive(true);
  engine.Step(1);
  Tap();
  // With the services already active the tap skips Waiting, and this state shows before any
  // further step.
  EXPECT_EQ(signIn->state(), SignInButton::State::SigningIn);
  EXPECT_EQ(caption->GetText(), signIn->signingInText);
  engine.Step(3);
  EXPECT_FALSE(JAllCalls::IsConnectedWithGoogle());
  EXPECT_EQ(signIn->state(), SignInButton::State::Failed);
  EXPECT_EQ(caption->GetText(), signIn->failedText);
  EXPECT_FALSE(button->interactable);
}

TEST_F(SignInButtonTest, AnUntappedButtonKeepsItsCaptionAndAWaitingTapSurvivesItsPageBeingHidden) {
  engine.Step(10);
  EXPECT_EQ(caption->GetText(), "SIGN IN");
  EXPECT_TRUE(button->interactable);
  Tap();
  // Hidden only after the tap, so the component already holds it and must not drop it when
  // deactivated.
  button->gameObject().SetActive(false);
  services->SetActive(true);
  engine.Step(3);
  EXPECT_FALSE(JAllCalls::IsConnectedWithGoogle());  // the hidden button asked nothing yet
  button->gameObject().SetActive(true);
  // No second tap is made: the kept one is carried out once the button is visible again.
  engine.Step(3);
  EXPECT_TRUE(JAllCalls::IsConnectedWithGoogle());
  EXPECT_EQ(caption->GetText(), signIn->signedInText);
}
