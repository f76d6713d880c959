// The ad controller's start-up: the configuration request against a real
// loopback server and its fallbacks, the Android version gate, the consent
// gate, the objects it wakes, and its life across scene loads.
#include "houseads/AdsFixture.hpp"
#include "support/LoopbackServer.hpp"

namespace {

// The engine is destroyed in TearDown, before the members of the fixture, so the server outlives
// any start-up request made by the controller.
struct StartUp : AdsFixture {
  LoopbackServer server;
  // These values differ from the packaged document, which has "0" for menu and 120 for the
  // interstitial interval, so a test can tell which of the two was parsed.
  std::string served = AdDocument("menu:Admob|settings:ui", "i:60|v:15");

  void SetUp() override {
    AdsFixture::SetUp();
    server.Answer("/mobilegames/datagames/selectgamecontrollerv2.php", 200, served);
    server.Answer("/broken", 500, "oops");
    // This path gets no answer, so only the request's own timeout ends the wait.
    server.Hang("/hang");
    server.Start();
  }
  void Run(const std::string& url) {
    // Must come after SetUp, which clears the configuration, and before Build, which creates the
    // controller that reads it.
    bw::Config::Set("xmlUrlAndroid", url);
    Build({.startUp = true});
    // A failed assertion here returns from Run only; the calling test goes on with its own checks.
    ASSERT_TRUE(AwaitStartUp());
  }
};

}  // namespace

TEST_F(StartUp, TheRequestPostsTheAppIdAndItsAnswerIsTheDocument) {
  Run(server.Url("/mobilegames/datagames/selectgamecontrollerv2.php"));
  auto seen = server.seen();
  // Exactly one request: a successful start-up neither repeats nor splits it.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, "appid=cinderloop");
  EXPECT_EQ(helper->adsPages.menu, "Admob");
  EXPECT_EQ(helper->adsTiming.interstitial, 60);
  EXPECT_GT(controller->previousTime, 0.f);  // the arrival time: the Showad timer starts here
  EXPECT_EQ(controller->imagePathUrl, JAds::imagePathUrl());
  EXPECT_EQ(controller->adsHelper.get(), helper);
}

TEST_F(StartUp, AnErrorStatusARefusedConnectionAndASilentServerAllUseThePackagedDocument) {
  bw::Config::Set("adConfigTimeoutSeconds", 0.3);
  const std::string urls[] = {
      server.Url("/broken"),
      "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x.php",
      server.Url("/hang"),
  };
  // In the same order as the addresses above; each is a fragment expected in the log line of its
  // round.
  const char* errors[] = {"HTTP 500", "connect", "Timeout"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(urls[i]);
    // The old engine goes first, so that its objects are gone before SetUp resets the statics they
    // use.
    engine.reset();
    // Called by its qualified name because the override would also register the answers and start
    // the server again. The server keeps running, so the addresses built above stay valid.
    AdsFixture::SetUp();
    // SetUp has just cleared the configuration, so the short timeout has to be set again in each
    // round.
    bw::Config::Set("adConfigTimeoutSeconds", 0.3);
    Run(urls[i]);
    EXPECT_EQ(helper->adsPages.loading, "off");  // the packaged document's
    EXPECT_TRUE(helper->showRewardedVideo);
    // SetUp also renews the log mark, so each round counts only its own failure line.
    auto failed = Lines("Ads: configuration request failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find(errors[i]), std::string::npos) << failed[0];
    EXPECT_NE(failed[0].find("using the packaged document"), std::string::npos);
  }
}

TEST_F(StartUp, AnEnabledDeviceWakesTheAdaptersAndStartsTheNetworksWhenConsentWasGiven) {
  Run(server.Url("/mobilegames/datagames/selectgamecontrollerv2.php"));
  EXPECT_TRUE(JAdController::shouldEnableAds);
  EXPECT_TRUE(adsParent->activeSelf());
  // The house ads started: the catalogue took the picture base address.
  ASSERT_TRUE(presenter->_moreGame2017);
  EXPECT_EQ(presenter->_moreGame2017->images_Link, controller->imagePathUrl);
  EXPECT_FALSE(controller->imagePathUrl.empty());
  ASSERT_TRUE(JGoogleAds::instance && JUnityAds::instance && JFacebookAds::instance && JRewardVideoHandler::instance);
  EXPECT_TRUE(Net("admob").initialized);
  EXPECT_EQ(Net("admob").initializedWith, JAds::googleAndroidAppId());
  EXPECT_TRUE(Net("vendor").initialized);
  EXPECT_TRUE(Net("audience").initialized);
  EXPECT_TRUE(bw::Device::NeverSleep());
}

TEST_F(StartUp, WithoutConsentTheNetworksWaitForTheConsentPage) {
  // The base SetUp grants consent, so it is withdrawn here, before start-up can read it.
  bw::Prefs::SetInt("IsAccepted", 0);
  Run(server.Url("/mobilegames/datagames/selectgamecontrollerv2.php"));
  // Consent holds back the networks, not the adapters: their parent object is awake already.
  EXPECT_TRUE(adsParent->activeSelf());
  EXPECT_FALSE(Net("admob").initialized);
  EXPECT_FALSE(Net("vendor").initialized);
  EXPECT_TRUE(Logged("Ads: networks not started: no consent yet"));
  // A page ad meanwhile asks no network.
  controller->ShowAd("menu");
  EXPECT_NE(LastDecision().find("no consent yet"), std::string::npos) << LastDecision();
  EXPECT_EQ(Net("admob").requests.size(), 0u);

  bw::Prefs::SetInt("IsAccepted", 1);  // the consent page
  // The networks start within this call; no frame is stepped before the checks.
  controller->InitializeAdsAfterAgeSelection();
  EXPECT_TRUE(Net("admob").initialized);
  EXPECT_TRUE(Net("vendor").initialized);
  EXPECT_TRUE(Net("audience").initialized);
}

TEST_F(StartUp, ConsentGivenBeforeTheDocumentArrivesStartsTheNetworksAtTheEndOfStartUp) {
  bw::Prefs::SetInt("IsAccepted", 0);
  // The silent address keeps the document away for half a second, which leaves time to give
  // consent while start-up is still waiting.
  bw::Config::Set("xmlUrlAndroid", server.Url("/hang"));
  bw::Config::Set("adConfigTimeoutSeconds", 0.5);
  Build({.startUp = true});
  Frames(2);
  bw::Prefs::SetInt("IsAccepted", 1);
  controller->InitializeAdsAfterAgeSelection();  // too early: ads are not enabled yet
  EXPECT_FALSE(Net("admob").initialized);
  // The request times out and the packaged document is parsed. Start-up then finds the consent
  // given meanwhile, so no second call is needed.
  ASSERT_TRUE(AwaitStartUp());
  EXPECT_TRUE(Net("admob").initialized);
}

TEST_F(AdsFixture, TheAndroidVersionGate) {
  struct Case {
    const char* os;
    bool enabled;
  };
  // Only major and minor count and they must be above 5.0: 5.0.2 is read as 5.0 and stays off, a
  // bare 5 does too, and 5.1.1 passes. Version 10 shows that the parts are compared as numbers,
  // since as text "10" would sort before "5". A system name that is not Android, or is empty, is
  // let through.
  const Case cases[] = {
      {"Android OS 4.4.2 / API-19 (KOT49H/eng.build)", false},
      {"Android OS 5.0.2 / API-21 (LRX22G/1234)", false},
      {"Android OS 5 / API-21", false},
      {"Android OS 5.1.1 / API-22 (LMY47V/abc)", true},
      {"Android OS 7.0 / API-24 (NRD90M/xyz)", true},
      {"Android OS 7.1.2 / API-25", true},
      {"Android OS 10 / API-29 (QKQ1/123)", true},
      {"Linux 6.1 x86_64", true},
      {"", true},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    // One controller serves all cases, so the gate has to read the system name on each call and
    // not keep an earlier answer.
    bw::Device::SetOperatingSystem(c.os);
    const int before = bw::Log::Count();
    EXPECT_EQ(controller->ShouldEnableAds(), c.enabled);
    bool found = false;
    for (const bw::LogLine& l : bw::Log::Since(before)) found = found || l.text == "Version Code found ";
    // The line is expected exactly when the name begins with "Android OS"; rfind from position 0
    // is a prefix test.
    EXPECT_EQ(found, std::string(c.os).rfind("Android OS", 0) == 0);
  }
}

TEST_F(StartUp, AnOldAndroidGetsNoAdaptersAndItsWalksEndAtOnce) {
  bw::Device::SetOperatingSystem("Android OS 4.4.2 / API-19 (KOT49H)");
  Run(server.Url("/mobilegames/datagames/selectgamecontrollerv2.php"));
  EXPECT_FALSE(JAdController::shouldEnableAds);
  EXPECT_FALSE(adsParent->activeSelf());
  // The adapters' parent was never activated, so no adapter has registered its instance.
  EXPECT_FALSE(JGoogleAds::instance);
  EXPECT_TRUE(Logged("Ads: Android version 4.4 is not above 5.0: ads off on this device"));
  controller->ShowAd("menu");  // "Admob": no gate
  // The walk ends at the first adapter that is not live, and the reason names the device gate and
  // not a missing load.
  EXPECT_NE(LastDecision().find("JGoogleAds not live (ads not enabled on this device): walk ends"), std::string::npos)
      << LastDecision();
  EXPECT_EQ(AllShows(), 0);
}

