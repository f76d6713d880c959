// The service facade: absent services are skipped, present ones are reached,
// and results are routed back to whichever callers are live.
#include <gtest/gtest.h>

#include "services/JCreditRules.hpp"
#include "ads/JAdController.hpp"
#include "ads/JAllCalls.hpp"
#include "frontend/Menu.hpp"
#include "frontend/SignInPage.hpp"
#include "progress/GameData.hpp"
#include "houseads/JAdsHandler.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/sdk/PlatformSdk.hpp"
#include "platform/sdk/Toasts.hpp"
#include "services/JGameServices.hpp"
#include "services/JNotification.hpp"

namespace {

struct Facade : ::testing::Test {
  bw::Engine engine;
  int mark = 0;
  void SetUp() override {
    bw::Log::SetEcho(false);
    bw::Prefs::DeleteAll();
    bw::Device::Reset();
    bw::PlatformSdk::ResetAll();
    JAllCalls::ResetStatics();
    JAdController::IsAdsdisable = false;
    mark = bw::Log::Count();
  }
  template <class T>
  T& Add(const char* name) {
    bw::Engine::ConstructionScope scope(engine);
    return engine.CreateObject(name).AddComponent<T>();
  }
  bool Logged(const std::string& text) {
    for (const bw::LogLine& l : bw::Log::Since(mark))
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(Facade, WithoutServicesEveryCallIsSkippedAndQueriesAnswerFalse) {
  JAllCalls::ShowAdAt(eJAdsPage::levelCom, 0, 0);
  JAllCalls::ShowBanner();
  JAllCalls::HideBanner();
  JAllCalls::ShowRewardedVideo();
  JAllCalls::CallBackVideo();
  JAllCalls::CallBackVideoFailed();
  JAllCalls::Share();
  JAllCalls::SubmitScore(10);
  engine.Step(5);
  EXPECT_FALSE(JAllCalls::IsAdsDisable());
  EXPECT_FALSE(JAllCalls::IsConnectedWithGoogle());
  EXPECT_FALSE(JAllCalls::IsNewsAdsAvailable());
  EXPECT_EQ(JAllCalls::GetFbProfileImage(), nullptr);
  EXPECT_FALSE(Logged("JAdController"));
  EXPECT_TRUE(Logged("Showing Video"));
}

TEST_F(Facade, PresentServicesAreReached) {
  auto& ads = Add<JAdController>("Ads");
  auto& house = Add<JAdsHandler>("HouseAds");
  JAllCalls::ShowAdAt(eJAdsPage::levelFail, 0.45f, 0.45f);
  engine.Step(20);
  EXPECT_FALSE(Logged("Ads: page levelFail"));
  engine.Step(10);
  EXPECT_TRUE(Logged("Ads: page levelFail"));
  JAllCalls::HideAll();
  EXPECT_TRUE(house.IsInvoking("ResetIsShowing"));  // the presenter's release of its pages
  JAdController::IsAdsdisable = true;
  EXPECT_TRUE(JAllCalls::IsAdsDisable());
  // A report of a watched video that the controller never put on screen pays
  // nothing and leaves the shared ad interval alone.
  engine.Step(30);
  JAllCalls::CallBackVideo();
  EXPECT_FLOAT_EQ(ads.previousTimeu, 0.f);
  EXPECT_TRUE(Logged("Ads: reward report ignored"));
}

TEST_F(Facade, TheBigAdFallbackPaysTheLiveRewardRoutes) {
  Add<Menu>("Menu");
  EXPECT_FALSE(JAllCalls::ShowBigAd());
  EXPECT_TRUE(Logged("Menu: CallBackReward"));
  // Without any big ad shown, every menu start tries again and asks for the menu ad.
  JAllCalls::ShowAdvanceAd();
  JAllCalls::ShowAdvanceAd();
  EXPECT_EQ(JAllCalls::bigAdShownedCount, 0);
}

TEST_F(Facade, TheSignInCreditIsPaidOnceAndThePageIsToldEveryTime) {
  Add<JCreditRules>("Credits");
  Add<JNotification>("Notifications");
  Add<SignInPage>("SignIn");
  GameData::SetCoins(5);
  JAllCalls::CallBackSignInGoogle();
  JAllCalls::CallBackSignInGoogle();
  EXPECT_EQ(GameData::GetCoins(), 255);
  EXPECT_EQ(bw::Prefs::GetString("IsSignInGoogleCreditGet"), "true");
  int pages = 0;
  for (const bw::LogLine& l : bw::Log::Since(mark)) pages += l.text == "SignInPage: OnCallBackSignWithGoogle";
  ASSERT_EQ(bw::Toasts::All().size(), 1u);
  EXPECT_EQ(bw::Toasts::All()[0].text, "Successfully Get 250 Coins for Sign In");
  EXPECT_EQ(pages, 2);
}

TEST_F(Facade, AgeFlagsAndTheStoreListing) {
  EXPECT_EQ(JAllCalls::GetAge(), 22);
  JAllCalls::SetAge(12);
  EXPECT_EQ(JAllCalls::GetAge(), 12);
  JAllCalls::SetIsSubscribeChannelTo("yes");
  EXPECT_FALSE(JAllCalls::IsSubscribeChannel());  // only the exact "true" counts
  JAllCalls::SetIsSubscribeChannelTo("true");
  EXPECT_TRUE(JAllCalls::IsSubscribeChannel());
  JAllCalls::OnRate();
  ASSERT_EQ(bw::Device::OpenedUrls().size(), 1u);
  EXPECT_EQ(bw::Device::OpenedUrls()[0], "market://details?id=" + bw::Device::AppIdentifier());
  EXPECT_EQ(eJAdsPageName(eJAdsPage::levelCom), "levelCom");
  EXPECT_EQ(eJAdsPageName(eJAdsPage::other), "other");
}

TEST_F(Facade, ShareCreditsAreJudgedByTheTimeAwayWhenTheAppComesBack) {
  auto& facade = Add<JAllCalls>("Services");
  ASSERT_EQ(JAllCalls::instance.get(), &facade);
  Add<JCreditRules>("Credits");
  Add<JNotification>("Notifications");
  // nativeOutTime stays at 0 for shares: the first return after 3 s of game time pays.
  engine.StepSeconds(1.f);
  JAllCalls::WhatsAppNormalShareToGetCoins();
  engine.SetFocus(false);
  engine.SetFocus(true);
  EXPECT_EQ(GameData::GetCoins(), 0);  // a quick first return
  EXPECT_TRUE(Logged("Must Share With Group, Try Again"));
  JAllCalls::WhatsAppNormalShareToGetCoins();
  engine.SetFocus(true);
  EXPECT_EQ(GameData::GetCoins(), 200);  // the second quick try counts
  JAllCalls::WhatsAppNormalShareToGetCoins();
  EXPECT_EQ(JAllCalls::freeCreditType, "");
  EXPECT_TRUE(Logged("Already Rewarded for sharing"));
}
