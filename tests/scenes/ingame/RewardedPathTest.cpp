// The rewarded video end to end in the real level scene with the real ad
// framework and the simulated networks: the save-me button, the video on
// screen, the respawn; and when no network fills, "Reward Unavailable" and the
// countdown going on.
#include <chrono>
#include <thread>

#include "ads/JAdController.hpp"
#include "ads/JReceivers.hpp"
#include "support/LevelRunWithAds.hpp"
#include "platform/sdk/AdMobAds.hpp"
#include "platform/sdk/AdMobRewardedVideo.hpp"
#include "platform/sdk/AdNetworks.hpp"
#include "platform/sdk/AudienceAds.hpp"
#include "support/LoopbackServer.hpp"

namespace {

// Stands for the notification component's toasts.
class ToastRecorder : public bw::Component, public JToastReceiver {
  BW_CLASS(ToastRecorder)
 public:
  std::vector<std::string> toasts;
  void OnCreate() override { JReceivers::toast.Set(*this, *this); }
  void OnDestroy() override { JReceivers::toast.Clear(*this); }
  void ToastMessage(const std::string& msg) override { toasts.push_back(msg); }
};

struct RewardedPath : LevelRunWithAds {
  ToastRecorder* toasts = nullptr;

  // Into the wall past the gate, then the save-me page.
  void CrashAfterTheGate() {
    UseWallLevel();
    Start();
    bw::GameObject& o = engine->CreateObject("Toasts");
    toasts = &o.AddComponent<ToastRecorder>();
    AwaitAds();
    if (HasFatalFailure()) return;
    RideIntoTheWall();
    Seconds(2.f);
    ASSERT_TRUE(gm().saveMePage && gm().saveMePage->gameObject().activeInHierarchy());
  }
};

}  // namespace

BW_REFLECT(ToastRecorder) {}

TEST_F(RewardedPath, AWatchedSaveMeVideoRespawnsTheBikeAtTheGate) {
  CrashAfterTheGate();
  bw::Ref<Motorcycle_Controller> crashed = gm().playercontroller;
  ASSERT_EQ(Tap("GameManager.ContinueAtSaveMe"), "");
  ASSERT_TRUE(bw::AdNetworks::IsShowing());  // the packaged document asks the Audience Network first
  EXPECT_EQ(bw::AdNetworks::State("audience").showing, "rewarded");
  const float stoppedAt = Fill();
  Seconds(4.f);
  EXPECT_EQ(Fill(), stoppedAt);  // the countdown waits for the video
  EXPECT_TRUE(crashed);
  Seconds(1.5f);  // the video ends, the reward is paid 0.25 s later
  EXPECT_FALSE(bw::AdNetworks::IsShowing());
  EXPECT_FALSE(crashed);
  ASSERT_TRUE(gm().playercontroller);
  EXPECT_NEAR(gm().playercontroller->transform().position().x, gm().runState.lastPoint->position().x, 0.5f);
  EXPECT_TRUE(Shown(gm().uiInGame));
  EXPECT_TRUE(toasts->toasts.empty());
  // The watched video restarted the shared ad interval.
  EXPECT_NEAR(JAdController::instance->previousTimeu, static_cast<float>(engine->time()) - 0.5f, 0.1f);
}

TEST_F(RewardedPath, WhenNoNetworkFillsTheRewardIsUnavailableAndTheCountdownGoesOn) {
  for (const char* net : {"admob", "vendor", "audience"}) bw::AdNetworks::SetReady(net, bw::AdKind::Rewarded, false);
  CrashAfterTheGate();
  bw::Ref<Motorcycle_Controller> crashed = gm().playercontroller;
  const float before = Fill();
  ASSERT_EQ(Tap("GameManager.ContinueAtSaveMe"), "");
  EXPECT_FALSE(bw::AdNetworks::IsShowing());
  EXPECT_EQ(toasts->toasts, std::vector<std::string>{"Reward Unavailable"});
  Frames(6);
  EXPECT_LT(Fill(), before);  // resumed
  Seconds(4.f);
  EXPECT_TRUE(Shown(gm().levelFailedPage));  // ran out: no respawn
  EXPECT_TRUE(crashed);
}

// A player who signed in or played as a guest never stored consent: the
// networks never start, so the page offers no video and says why, and the
// countdown and NO THANKS work as ever.
TEST_F(RewardedPath, WithoutConsentTheSaveMePageOffersNoVideoAndSaysWhy) {
  bw::Prefs::SetInt("IsAccepted", 0);
  CrashAfterTheGate();
  EXPECT_NE(Tap("GameManager.ContinueAtSaveMe"), "");
  bw::GameObject* why = engine->Find("noVideoText");
  ASSERT_TRUE(why);
  EXPECT_TRUE(why->activeInHierarchy());
  EXPECT_EQ(why->GetComponent<bw::Text>()->text, "No video: ads were not accepted on the privacy page.");
  EXPECT_TRUE(toasts->toasts.empty());
  ASSERT_EQ(Tap("GameManager.NoAtSaveMe"), "");
  EXPECT_TRUE(Shown(gm().levelFailedPage));
}

TEST_F(RewardedPath, WithConsentAndALiveNetworkTheVideoIsOffered) {
  CrashAfterTheGate();
  bw::GameObject* why = engine->Find("noVideoText");
  ASSERT_TRUE(why);
  EXPECT_FALSE(why->activeInHierarchy());
  EXPECT_EQ(Tap("GameManager.ContinueAtSaveMe"), "");
}
