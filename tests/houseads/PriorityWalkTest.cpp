// The three priority walks: the network order of each keyword, a walk that
// ends at an adapter that is not live, and a rewarded walk that no network
// fills.
#include <functional>

#include "houseads/AdsFixture.hpp"

namespace {

using bw::AdKind;

// Checks which networks a priority walk asks, in what order, and what it reports at its end. Ready
// builds the chosen adapters, sets whether the networks have ads, applies the document and runs
// two frames; a test then starts a walk on the controller. The outcome is read from the last
// decision line, the networks' request and show counts, and the toasts and failures held by the
// recorder. Ready has to come before the walk, and changes to a single part come between the two.
struct Walks : AdsFixture {
  // With `fill` false, each of the three networks is marked not ready for all three ad kinds. This
  // happens after Build and before Configure, so the document is applied with the wanted fill
  // already set.
  void Ready(AdParts parts, bool fill) {
    Build(parts);
    if (!fill)
      for (const char* net : {"admob", "vendor", "audience"})
        for (AdKind k : {AdKind::Interstitial, AdKind::Video, AdKind::Rewarded})
          bw::AdNetworks::SetReady(net, k, false);
    Configure(AdDocument("menu:0", "i:0|v:0", "Facebook;Unity;Google"));
    Frames(2);
  }
  int Requests(const char* net) { return static_cast<int>(Net(net).requests.size()); }
};

}  // namespace

TEST_F(Walks, EachKeywordAsksTheNetworksInItsOrderAndStopsAtOneThatIsNotLive) {
  struct Case {
    const char* keyword;
    AdParts parts;
    bool fill;
    std::string walk;  // the walk's part of the decision line
  };
  const AdParts all;
  const AdParts noFacebook{.facebook = false};
  const AdParts noGoogle{.google = false};
  // The rows without fill show the full orders: Facebook, Google, Unity; or Unity, Google,
  // Facebook; and for other keywords Google, Unity, Facebook. A missing adapter ends the walk even
  // when a later network has an ad, as in the third row.
  const Case cases[] = {
      {"Facebook", all, true, "from \"Facebook\", JFacebookAds shown"},
      {"Facebook", all, false,
       "from \"Facebook\", JFacebookAds not ready, JGoogleAds not ready, JUnityAds not ready: none shown"},
      {"Facebook", noFacebook, true, "from \"Facebook\", JFacebookAds not live: walk ends"},
      {"Unity", all, true, "from \"Unity\", JUnityAds shown"},
      {"Unity", noFacebook, false,
       "from \"Unity\", JUnityAds not ready, JGoogleAds not ready, JFacebookAds not live: walk ends"},
      {"Google", all, true, "from \"Google\", JGoogleAds shown"},
      {"Google", noGoogle, true, "from \"Google\", JGoogleAds not live: walk ends"},
      {"Applovin", noGoogle, true, "from \"Applovin\", JGoogleAds not live: walk ends"},
      {"Chartboost", all, false,
       "from \"Chartboost\", JGoogleAds not ready, JUnityAds not ready, JFacebookAds not ready"},
      {"Adcolony", all, true, "from \"Adcolony\", JGoogleAds shown"},
      {"", all, true, "from \"\", JGoogleAds shown"},
      {"facebook", all, true, "from \"facebook\", JGoogleAds shown"},  // keywords are case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.keyword + "\" " + c.walk);
    SetUp();
    Ready(c.parts, c.fill);
    // Counted after Ready, because only requests made by the walk itself matter.
    const int googleRequests = Requests("admob");
    controller->ShowInterstitialWithPriority(c.keyword);
    EXPECT_NE(LastDecision().find(c.walk), std::string::npos) << LastDecision();
    // A walk text without JGoogleAds ended before reaching Google, as with "JFacebookAds shown",
    // so the request count must not have moved.
    if (c.walk.find("JGoogleAds") == std::string::npos) {
      EXPECT_EQ(Requests("admob"), googleRequests);  // never asked
    }
    TearDown();
  }
}

TEST_F(Walks, TheSkipVideoWalkUsesTheAudienceInterstitialAndTheVendorsVideo) {
  Ready({}, true);
  controller->ShowSkipVideoWithPriority("Facebook");
  EXPECT_EQ(Shows("audience", AdKind::Interstitial), 1);
  CloseAd();
  controller->ShowSkipVideoWithPriority("Unity");
  EXPECT_EQ(Shows("vendor", AdKind::Video), 1);
  CloseAd();
  // Google's skip video loads on its first request, so the walk moves on.
  controller->ShowSkipVideoWithPriority("Google");
  EXPECT_NE(LastDecision().find("JGoogleAds not ready, JUnityAds shown"), std::string::npos) << LastDecision();
  CloseAd();
  Frames(1);
  // The previous Google walk left a request behind; after a frame it is filled, and the same
  // keyword now shows Google's own video.
  controller->ShowSkipVideoWithPriority("Google");
  EXPECT_EQ(Shows("admob", AdKind::Video), 1);
}

TEST_F(Walks, ARewardedWalkThatNoNetworkFillsSaysRewardUnavailableOnce) {
  Ready({}, false);
  controller->ShowRewardedVideoWithPriority("Google");
  EXPECT_EQ(recorder->toasts, std::vector<std::string>{"Reward Unavailable"});
  // Three networks were asked, yet the failure is reported once, for the walk as a whole.
  EXPECT_EQ(recorder->failed, 1);
  EXPECT_EQ(recorder->paidByDelay, 0);
  EXPECT_FALSE(controller->rewardViewOpen());
  EXPECT_NE(LastDecision().find("none shown: \"Reward Unavailable\""), std::string::npos) << LastDecision();
}

// Google is not ready and Unity, next in order, is not live. The walk stops there, so it never
// reaches the end where "Reward Unavailable" is raised.
TEST_F(Walks, ARewardedWalkThatEndsAtAMissingAdapterReportsNothing) {
  Ready({.unity = false}, false);
  controller->ShowRewardedVideoWithPriority("Google");
  EXPECT_TRUE(recorder->toasts.empty());
  EXPECT_EQ(recorder->failed, 0);
  EXPECT_NE(LastDecision().find("JUnityAds not live: walk ends"), std::string::npos) << LastDecision();
}

TEST_F(Walks, WithoutTheNotificationComponentTheFailureIsStillReported) {
  Ready({}, false);
  // Only the toast receiver goes; the failure reaches the recorder by another way and must still
  // arrive.
  JReceivers::toast.Clear(*recorder);
  controller->ShowRewardedVideoWithPriority("Unity");
  EXPECT_TRUE(recorder->toasts.empty());
  EXPECT_EQ(recorder->failed, 1);
}

TEST_F(Walks, ShowRewardedVideoNeedsItsSwitchTheFacadeAndTheHolder) {
  struct Case {
    const char* name;
    std::function<void(Walks&)> change;
  };
  const Case cases[] = {
      {"rewarded switch off", [](Walks& w) { w.helper->showRewardedVideo = false; }},
      {"no live facade",
       [](Walks& w) {
         w.engine->Destroy(*w.engine->Find("Services"));
         w.Frames(1);
       }},
      {"no holder", [](Walks& w) { w.controller->adsHelper.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // No network has an ad, so a walk that did start would report a failure. That is what gives
    // the zero counts below their meaning.
    Ready({}, false);
    c.change(*this);
    controller->ShowRewardedVideo();
    EXPECT_EQ(recorder->failed, 0);  // not even asked: nothing reported
    EXPECT_TRUE(recorder->toasts.empty());
    TearDown();
  }
  // The counterpart: with the switch, facade and holder in place, the same call does show an ad.
  SetUp();
  Ready({}, true);
  controller->ShowRewardedVideo();  // the document's first network for rewarded videos
  EXPECT_EQ(Shows("admob", AdKind::Rewarded), 1);
}
