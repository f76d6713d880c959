// Game services: a sign-in ends in success or failure, the first success pays
// the sign-in credit, and requests from a player who is not signed in are
// dropped.
#include "services/JCreditRules.hpp"
#include "ads/JAds.hpp"
#include "frontend/SignInPage.hpp"
#include "progress/GameData.hpp"
#include "platform/sdk/GameServicesSdk.hpp"
#include "platform/sdk/PlatformOverlay.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiInput.hpp"
#include "services/JGameServices.hpp"
#include "services/JNotification.hpp"
#include "services/ServicesFixture.hpp"

namespace {

using Sdk = bw::GameServicesSdk;

// The tests drive the static JAllCalls facade and read the outcome from the simulated SDK, the
// coins, the log and the overlay. SetUp builds the sign-in page, the credit rules and the
// notifications beside the services component, so one sign-in reaches them all. Answers arrive on
// engine frames, so a test must step the engine between a request and its checks. The SDK's state
// is static and outlives the component, which lets a test replace the component to play a second
// run.
class GameServices : public ServicesFixture {
 protected:
  JGameServices* services = nullptr;
  void SetUp() override {
    ServicesFixture::SetUp();
    Add<JAllCalls>("Services");
    Add<JNotification>("Notifications");
    Add<SignInPage>("SignIn");
    Add<JCreditRules>("Credits");
    services = &Add<JGameServices>("GameServices");
  }
  // A new run of the application: a fresh component, the platform's state kept.
  void Restart() {
    // Only the services object is replaced; the page and the credit rules stay. The SDK is signed
    // out by hand because its sign-in state does not go with the component.
    engine.Destroy(services->gameObject());
    engine.Step(1);
    Sdk::SignOut();
    services = &Add<JGameServices>("GameServices");
  }
  // Needs gameServicesSignIn not to be set to "failure"; one step is enough for the platform's
  // answer.
  void SignedIn() {
    JAllCalls::SignInGoogle();
    engine.Step(1);
    ASSERT_TRUE(JAllCalls::IsConnectedWithGoogle());
  }
};

}  // namespace

TEST_F(GameServices, ASuccessfulSignInPaysTheCreditOnceWithItsToastAndAlwaysTellsThePage) {
  GameData::SetCoins(5);
  JAllCalls::SignInGoogle();
  // The platform answers on a later frame, never inside the request.
  EXPECT_FALSE(JAllCalls::IsConnectedWithGoogle());
  EXPECT_EQ(GameData::GetCoins(), 5);
  engine.Step(1);
  EXPECT_TRUE(JAllCalls::IsConnectedWithGoogle());
  // 5 coins to start with plus the credit of 250.
  EXPECT_EQ(GameData::GetCoins(), 255);
  EXPECT_EQ(Logged("Authenticated, checking achievements"), 1);
  engine.Step(1);
  // The achievement list comes one frame after the sign-in, and is empty because nothing was
  // unlocked.
  EXPECT_EQ(Logged("Error: no achievements found"), 1);

  // A second request in the same run starts nothing.
  JAllCalls::SignInGoogle();
  engine.Step(2);
  EXPECT_EQ(Sdk::AuthenticationRequests(), 1);

  // The next run signs in again: the page hears of it, no second credit.
  Restart();
  JAllCalls::SignInGoogle();
  engine.Step(2);
  EXPECT_EQ(Sdk::AuthenticationRequests(), 2);
  // A second credit would have made it 505.
  EXPECT_EQ(GameData::GetCoins(), 255);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Successfully Get 250 Coins for Sign In"});
  // One call for each run, although only the first run paid.
  EXPECT_EQ(Logged("SignInPage: OnCallBackSignWithGoogle"), 2);
  EXPECT_EQ(bw::Prefs::GetString("IsSignInGoogleCreditGet"), "true");
}

TEST_F(GameServices, AFailedSignInIsLoggedPaysNothingAndIsNotRetriedInTheRun) {
  bw::Config::Set("gameServicesSignIn", "failure");
  JAllCalls::SignInGoogle();
  engine.Step(2);
  EXPECT_FALSE(JAllCalls::IsConnectedWithGoogle());
  EXPECT_EQ(Logged("Failed to authenticate"), 1);
  EXPECT_EQ(GameData::GetCoins(), 0);
  EXPECT_EQ(Logged("SignInPage: OnCallBackSignWithGoogle"), 0);
  EXPECT_EQ(bw::PlatformOverlay::instance->bannerShown(), "Game services: Sign-in failed");

  // From here a retry would succeed if it were sent, so the count staying at 1 shows that the
  // request never reached the SDK.
  bw::Config::Set("gameServicesSignIn", "success");
  JAllCalls::SignInGoogle();
  engine.Step(2);
  EXPECT_EQ(Sdk::AuthenticationRequests(), 1);
  EXPECT_FALSE(JAllCalls::IsConnectedWithGoogle());
}

TEST_F(GameServices, OnlyAchievementIndexesInsideTheListUnlock) {
  // Five ids make 0 to 4 the valid indexes; 5 is the first one past the end.
  bw::Config::Set("googleAchievementIDs", "ach_a,ach_b,ach_c,ach_d,ach_e");
  JAllCalls::UnlockAchivments(0);  // signed out: dropped
  SignedIn();
  struct Case {
    int index;
    const char* unlocks;  // null: nothing
  };
  const Case cases[] = {{-1, nullptr}, {5, nullptr}, {100, nullptr}, {0, "ach_a"}, {4, "ach_e"}};
  for (const Case& c : cases) {
    // Unlocks pile up over the cases, so each is measured against the size just before it. Index 0
    // must still add an entry, which also proves that the signed-out unlock above was not kept for
    // later.
    const size_t before = Sdk::Achievements().size();
    JAllCalls::UnlockAchivments(c.index);
    auto now = Sdk::Achievements();
    if (!c.unlocks) {
      EXPECT_EQ(now.size(), before) << c.index;
      continue;
    }
    ASSERT_EQ(now.size(), before + 1) << c.index;
    bool found = false;
    for (auto& a : now) found |= a.id == c.unlocks && a.completed && a.percentCompleted == 100.0;
    EXPECT_TRUE(found) << c.unlocks;
  }
}

TEST_F(GameServices, AScoreWhileSignedOutIsNeitherSentNorQueued) {
  bw::Config::Set("googleLeaderBoardAndroidID", "board_best");
  JAllCalls::SubmitScore(500);
  SignedIn();
  engine.Step(2);
  // The two frames after the sign-in would have given a queued 500 time to go out.
  EXPECT_TRUE(Sdk::Reports().empty());
  JAllCalls::SubmitScore(700);
  JAllCalls::SubmitScore(300);
  ASSERT_EQ(Sdk::Reports().size(), 2u);
  EXPECT_EQ(Sdk::Reports()[0].leaderboard, "board_best");
  EXPECT_EQ(Sdk::Reports()[0].score, 700);
  // Both scores are reported in order, but the later 300 does not replace the best of 700.
  EXPECT_EQ(Sdk::BestScore("board_best"), 700);
}

TEST_F(GameServices, ProgressOutlivesTheRunAndTheNextSignInFindsIt) {
  bw::PlatformSdk::Open(DataDir());
  SignedIn();
  // No ids are set here, so indexes 1 and 2 rely on the configured list holding at least three.
  JAllCalls::UnlockAchivments(1);
  JAllCalls::UnlockAchivments(2);
  JAllCalls::SubmitScore(42);
  // A new process: the platform reads its store back.
  Sdk::Reset();
  Restart();
  // The SDK was reset in memory, so the two achievements and the score of 42 can only come from
  // the data folder.
  bw::PlatformSdk::Open(DataDir());
  EXPECT_EQ(Sdk::Achievements().size(), 2u);
  EXPECT_EQ(Sdk::BestScore(JAds::googleLeaderBoardAndroidID()), 42);
  JAllCalls::SignInGoogle();
  // The sign-in answer and the achievement list take a frame each, so a single step would be too
  // few.
  engine.Step(3);
  EXPECT_EQ(Logged("Got 2 achievements"), 1);
}

TEST_F(GameServices, TheScreensOpenWithoutASignInAndCloseByTheirButton) {
  JAllCalls::ShowAchivements();
  bw::PlatformOverlay* overlay = bw::PlatformOverlay::instance.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->screen(), "achievements");
  bw::GameObject* body = engine.Find("PlatformOverlay/Screen/Panel/Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetComponent<bw::Text>()->GetText(), "Sign in to see your achievements.");

  SignedIn();
  JAllCalls::SubmitScore(900);
  JAllCalls::ShowLeaderboard();
  EXPECT_EQ(overlay->screen(), "leaderboard");
  // The same body object serves both screens; its text is replaced when the leaderboard opens.
  EXPECT_NE(body->GetComponent<bw::Text>()->GetText().find("900"), std::string::npos);
  bw::GameObject* close = engine.Find("PlatformOverlay/Screen/Panel/Button");
  ASSERT_NE(close, nullptr);
  engine.Step(1);
  EXPECT_EQ(engine.Service<bw::UiInput>().Tap(*close), "");
  EXPECT_EQ(overlay->screen(), "");
  // Closing hides the screen and keeps the object, so it can still be found by its path.
  EXPECT_FALSE(engine.Find("PlatformOverlay/Screen")->activeSelf());
}

TEST_F(GameServices, WithoutTheComponentTheFacadeAnswersFalse) {
  engine.Destroy(services->gameObject());
  engine.Step(1);
  JAllCalls::SignInGoogle();
  engine.Step(2);
  EXPECT_FALSE(JAllCalls::IsConnectedWithGoogle());
  // The request count shows that the call ended in the facade and did not reach the SDK.
  EXPECT_EQ(Sdk::AuthenticationRequests(), 0);
}
