// The four network adapters against the simulated SDKs: each kind's states,
// age-dependent requests, and one reward per view however a network reports it.
#include "houseads/AdsFixture.hpp"
#include "platform/sdk/AppLovinAdEvents.hpp"
#include "platform/sdk/VendorAds.hpp"

namespace {

using bw::AdKind;

struct Adapters : AdsFixture {
  void Ready(int age = -1) {
    if (age >= 0) JAllCalls::SetAge(age);
    Build();
    Configure(AdDocument("menu:0", "i:0|v:0", "Google;Google;Google"));
    Frames(2);
  }
  JGoogleAds& google() { return *JGoogleAds::instance; }
  JFacebookAds& facebook() { return *JFacebookAds::instance; }
  JUnityAds& unity() { return *JUnityAds::instance; }
  std::vector<bw::AdRequestRecord> Requests(const char* net, AdKind k) {
    std::vector<bw::AdRequestRecord> out;
    for (auto& r : Net(net).requests)
      if (r.kind == k) out.push_back(r);
    return out;
  }
  // Lets a rewarded video on screen play to its end (5 s of real time).
  void Watch() { Frames(60 * 5 + 2); }
  // How often the facade heard of a watched video (paid or not).
  int Reports() { return static_cast<int>(Lines("reward paid").size() + Lines("Ads: reward report").size()); }
};

}  // namespace

TEST_F(Adapters, GoogleInterstitialLoadsOnceShowsOnceAndReloadsOnTheNextRequest) {
  bw::Config::Set("adLoadSeconds", 1.0);
  Ready();
  EXPECT_TRUE(google().isInterstitialAdLoading);
  EXPECT_FALSE(google().ShowInterstitialAd());  // still loading: no second request
  EXPECT_EQ(Requests("admob", AdKind::Interstitial).size(), 1u);
  Frames(61);
  EXPECT_FALSE(google().isInterstitialAdLoading);
  EXPECT_TRUE(google().ShowInterstitialAd());
  CloseAd();
  EXPECT_FALSE(google().ShowInterstitialAd());  // the closed one is gone: a new request
  EXPECT_EQ(Requests("admob", AdKind::Interstitial).size(), 2u);
  EXPECT_FALSE(google().ShowInterstitialAd());
  EXPECT_EQ(Requests("admob", AdKind::Interstitial).size(), 2u);
  Frames(61);
  EXPECT_TRUE(google().ShowInterstitialAd());
}

TEST_F(Adapters, GoogleRewardedVideoPaysOnceHoweverOftenItWasReloaded) {
  Ready();
  for (int i = 0; i < 3; ++i) google().InitializeRewardedVideo();  // subscriptions are made once
  Frames(1);
  controller->ShowRewardedVideoWithPriority("Google");
  ASSERT_TRUE(bw::AdNetworks::IsShowing());
  Watch();
  EXPECT_FALSE(bw::AdNetworks::IsShowing());
  EXPECT_EQ(recorder->paidByDelay, 1);
  EXPECT_EQ(Reports(), 1);
  EXPECT_TRUE(Logged("HandleRewardBasedVideoClosed event received"));
  // Shown once: not loaded any more, and the next request loads the next one.
  EXPECT_FALSE(google().ShowRewardedVideo());
  EXPECT_TRUE(google().isRewardedVideoLoading);
}

TEST_F(Adapters, OneViewPaysAtMostOneReward) {
  struct Case {
    const char* name;
    const char* network;
    const char* keyword;
    std::vector<std::string> events;  // raised while the video is up, then it plays out
  };
  const Case cases[] = {
      {"AdMob rewards twice", "admob", "Google", {"reward", "reward"}},
      {"Audience rewards twice", "audience", "Facebook", {"reward", "reward"}},
      {"the vendor's video plays out", "vendor", "Unity", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Ready();
    controller->ShowRewardedVideoWithPriority(c.keyword);
    ASSERT_TRUE(bw::AdNetworks::IsShowing());
    for (const std::string& e : c.events) ASSERT_TRUE(bw::AdNetworks::Raise(c.network, e));
    Watch();
    EXPECT_EQ(recorder->paidByDelay, 1);
    // A reward reported after the video left the screen pays nothing either.
    bw::AdNetworks::Raise(c.network, "reward");
    Frames(1);
    EXPECT_EQ(recorder->paidByDelay, 1);
    TearDown();
  }
}

// Reward reports against the views that networks show: a report pays only
// for a view of the network that reports it, exactly once, whether it comes
// before or after that view's close. Each step is "network:event" (a
// network's event, or an AppLovin text), "watch" (the video on screen plays
// to its end, which rewards and closes it) or "frame".
TEST_F(Adapters, RewardReportsPayOncePerViewOfTheNetworkThatReportsThem) {
  struct Case {
    const char* name;
    const char* shown;  // the network keyword the rewarded walk starts with; "" for none
    std::vector<std::string> steps;
    int payments;
  };
  const Case cases[] = {
      {"AdMob plays out", "Google", {"watch"}, 1},
      {"AdMob rewards twice, then plays out", "Google", {"admob:reward", "admob:reward", "watch"}, 1},
      {"AdMob closed, then its reward", "Google", {"frame", "admob:close", "admob:reward"}, 1},
      {"AdMob closed, then its reward twice", "Google", {"admob:close", "admob:reward", "frame", "admob:reward"}, 1},
      {"AdMob closed unwatched", "Google", {"admob:close", "frame"}, 0},
      {"AppLovin approves during AdMob, which is closed unwatched", "Google",
       {"frame", "frame", "applovin:REWARDAPPROVEDINFO:{amount:1}", "admob:close"}, 0},
      {"AppLovin approves during AdMob, which then plays out", "Google",
       {"frame", "frame", "applovin:REWARDAPPROVEDINFO", "watch"}, 1},
      {"Audience plays out", "Facebook", {"watch"}, 1},
      {"Audience rewards twice", "Facebook", {"audience:reward", "audience:reward", "watch"}, 1},
      {"the vendor plays out", "Unity", {"watch"}, 1},
      {"the vendor skipped", "Unity", {"vendor:skip", "frame"}, 0},
      {"AppLovin: displayed, approved, hidden", "",
       {"applovin:DISPLAYEDREWARDED", "applovin:REWARDAPPROVEDINFO", "applovin:HIDDENREWARDED"}, 1},
      {"AppLovin: both approvals of one view", "",
       {"applovin:DISPLAYEDREWARDED", "applovin:REWARDAPPROVED", "applovin:REWARDAPPROVEDINFO", "applovin:HIDDENREWARDED"}, 1},
      {"AppLovin: approved after it was hidden", "",
       {"applovin:DISPLAYEDREWARDED", "applovin:HIDDENREWARDED", "applovin:REWARDAPPROVEDINFO", "applovin:REWARDAPPROVED"}, 1},
      {"AppLovin: displayed twice, approved twice", "",
       {"applovin:DISPLAYEDREWARDED", "applovin:DISPLAYEDREWARDED", "applovin:REWARDAPPROVED", "applovin:REWARDAPPROVED"}, 1},
      {"AppLovin: two views", "",
       {"applovin:DISPLAYEDREWARDED", "applovin:REWARDAPPROVED", "applovin:HIDDENREWARDED", "applovin:DISPLAYEDREWARDED",
        "applovin:REWARDAPPROVEDINFO", "applovin:HIDDENREWARDED"}, 2},
      {"AppLovin: displayed and hidden unwatched", "", {"applovin:DISPLAYEDREWARDED", "applovin:HIDDENREWARDED"}, 0},
      {"AppLovin: an approval with no view displayed", "", {"applovin:REWARDAPPROVEDINFO"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Ready();
    if (*c.shown) {
      controller->ShowRewardedVideoWithPriority(c.shown);
      ASSERT_TRUE(bw::AdNetworks::IsShowing());
    }
    for (const std::string& s : c.steps) {
      SCOPED_TRACE(s);
      const size_t colon = s.find(':');
      if (s == "watch") Watch();
      else if (s == "frame") Frames(1);
      else ASSERT_TRUE(bw::AdNetworks::Raise(s.substr(0, colon), s.substr(colon + 1)));
    }
    Frames(2);
    EXPECT_EQ(recorder->paidByDelay, c.payments);
    EXPECT_EQ(recorder->failed, 0);
    TearDown();
  }
}

TEST_F(Adapters, RequestsForAChildAreTaggedAndTheAudienceNetworkStaysSilent) {
  struct Case {
    int age;  // -1: none stored (22)
    bool child;
  };
  for (const Case& c : {Case{13, true}, Case{5, true}, Case{14, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.age);
    SetUp();
    Ready(c.age);
    google().ShowBanner();
    google().ShowSkipVideo();
    Frames(1);
    auto admob = Net("admob").requests;
    ASSERT_GE(admob.size(), 4u);  // interstitial, rewarded, banner, skip video
    for (auto& r : admob) {
      if (c.child) {
        EXPECT_EQ(r.childDirected, std::optional<bool>(true)) << bw::AdKindName(r.kind);
      } else {
        EXPECT_FALSE(r.childDirected.has_value()) << bw::AdKindName(r.kind);
      }
    }
    EXPECT_EQ(Net("audience").initialized, !c.child);
    EXPECT_EQ(unity().gameId, c.child ? JAds::unityAndroidIdKids() : JAds::unityAndroidId());
    EXPECT_EQ(Net("vendor").initializedWith, unity().gameId);
    if (c.child) {
      EXPECT_FALSE(facebook().ShowInterstitialAd());
      EXPECT_FALSE(facebook().ShowRewardedVideo());
      EXPECT_TRUE(Net("audience").requests.empty());
      EXPECT_FALSE(facebook().isLoadingInt || facebook().isLoading);
    } else {
      EXPECT_EQ(Net("audience").requests.size(), 2u);
    }
    TearDown();
  }
}

TEST_F(Adapters, GoogleBannerIsMadeOnFirstShowAndHiddenAfter) {
  Ready();
  google().HideBanner();  // before any show: nothing
  EXPECT_FALSE(google().bannerView);
  controller->CreateBanner();  // makes nothing: the banner is made on first show
  EXPECT_FALSE(google().bannerView);
  controller->ShowBanner();
  ASSERT_TRUE(google().bannerView);
  Frames(1);
  EXPECT_TRUE(Net("admob").bannerVisible);
  EXPECT_TRUE(Logged("HandleAdLoaded event received"));
  controller->HideBanner();
  EXPECT_FALSE(Net("admob").bannerVisible);
  controller->ShowBanner();
  EXPECT_EQ(Requests("admob", AdKind::Banner).size(), 1u);  // one view for the run
  EXPECT_TRUE(Net("admob").bannerVisible);
}

TEST_F(Adapters, TheAudienceInterstitialIsOfferedOnceAfterEachLoad) {
  Ready();
  EXPECT_TRUE(facebook().isLoadedInt);
  EXPECT_TRUE(facebook().ShowInterstitialAd());
  EXPECT_TRUE(facebook().isShownedInterstitial);
  CloseAd();
  EXPECT_TRUE(facebook().didCloseInt);
  EXPECT_FALSE(facebook().ShowInterstitialAd());  // a new load starts
  EXPECT_FALSE(facebook().isShownedInterstitial);
  EXPECT_TRUE(facebook().isLoadingInt);
  Frames(1);
  EXPECT_TRUE(facebook().ShowInterstitialAd());
}

TEST_F(Adapters, TheAudienceRewardedVideoReloadsTwoSecondsAfterItsCompletion) {
  Ready();
  ASSERT_TRUE(facebook().isLoaded);
  EXPECT_TRUE(facebook().ShowRewardedVideo());
  EXPECT_FALSE(facebook().isLoaded);
  Watch();
  EXPECT_TRUE(Logged("Rewarded Ad completed."));
  EXPECT_TRUE(Logged("Rewarded video ad validated by server"));
  EXPECT_TRUE(facebook().didClose);
  const size_t before = Net("audience").requests.size();
  Frames(60);
  EXPECT_EQ(Net("audience").requests.size(), before);
  Frames(65);
  EXPECT_EQ(Net("audience").requests.size(), before + 1);
  EXPECT_TRUE(facebook().isLoaded || facebook().isLoading);
}

TEST_F(Adapters, TheVendorAdapterInitialisesOnItsFirstShowAndASkippedVideoPaysNothing) {
  Build();
  helper->Initialize(AdDocument());
  JAdController::shouldEnableAds = true;
  adsParent->SetActive(true);  // no InitializeAds: the adapter starts on demand
  EXPECT_FALSE(unity().ShowInterstitialAd());
  EXPECT_TRUE(unity().isInitialized);
  Frames(1);
  EXPECT_TRUE(unity().ShowInterstitialAd());
  CloseAd();
  Frames(1);
  controller->ShowRewardedVideoWithPriority("Unity");
  ASSERT_TRUE(bw::AdNetworks::IsShowing());
  ASSERT_TRUE(bw::AdNetworks::Raise("vendor", "skip"));
  Frames(1);
  EXPECT_EQ(recorder->paidByDelay, 0);
  EXPECT_FALSE(controller->rewardViewOpen());
}

TEST_F(Adapters, TheVendorAdapterMarkedInitialisedBeforeAdsWereEnabledNeverStartsTheNetwork) {
  Build();
  adsParent->SetActive(true);
  unity().Initialize();  // ads not enabled yet
  JAdController::shouldEnableAds = true;
  unity().Initialize();
  EXPECT_TRUE(unity().isInitialized);
  EXPECT_FALSE(Net("vendor").initialized);
  EXPECT_FALSE(unity().ShowRewardedVideo());
}

TEST_F(Adapters, AppLovinEventTexts) {
  struct Case {
    const char* text;
    int reports;
  };
  const Case cases[] = {
      {"REWARDAPPROVEDINFO:{amount:1}", 1},
      {"REWARDAPPROVED", 1},
      {"DISPLAYEDREWARDED", 0},  // begins an AppLovin view: nothing watched yet
      {"LOADEDREWARDED", 0},
      {"LOADREWARDEDFAILED", 0},
      {"HIDDENREWARDED", 0},
      {"something else", 0},
  };
  Ready();
  EXPECT_FALSE(JRewardVideoHandler::instance->ShowInterstitailAdAppLovin());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int before = Reports();
    ASSERT_TRUE(bw::AdNetworks::Raise("applovin", c.text));
    EXPECT_EQ(Reports() - before, c.reports);
  }
  // The approvals came before any AppLovin view was displayed: none pays.
  EXPECT_EQ(recorder->paidByDelay, 0);
}
