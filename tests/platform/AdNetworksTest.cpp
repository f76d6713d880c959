// The simulated ad networks: load latency and fill rate from the settings,
// the controls, and what a player sees and hears while an ad is up.
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/sdk/AdMobBanner.hpp"
#include "platform/sdk/AdMobInterstitial.hpp"
#include "platform/sdk/AdMobRewardedVideo.hpp"
#include "platform/sdk/AdNetworks.hpp"
#include "platform/sdk/AdOverlay.hpp"
#include "platform/sdk/VendorAds.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiInput.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {

using bw::AdKind;

// Stands in for game code behind a button and counts the taps that reach it.
class Tapped : public bw::Component {
  BW_CLASS(Tapped)
 public:
  int taps = 0;
  void Tap() { ++taps; }
};
// Registers the method under the name that AddListener is given below; the button binds to it by
// that text.
BW_REFLECT(Tapped) { r.Method<&Tapped::Tap>("Tap"); }

// Settings, networks, the rewarded video and the master volume are shared by the whole process, so
// they are put back before a test runs. Otherwise a loaded ad or a lowered volume would carry
// over.
struct AdSim : ::testing::Test {
  bw::Engine engine;
  std::vector<std::string> events;
  void SetUp() override {
    bw::Config::Clear();
    bw::Device::Reset();
    bw::AdNetworks::Reset();
    bw::AdMobRewardedVideo::Instance().Reset();
    bw::AudioDevice::SetMasterVolume(1.f);
  }
  void TearDown() override {
    bw::AdNetworks::Reset();
    bw::Config::Clear();
  }
  // Ads made here write into the same events list, so with two of them the list tells what
  // happened but not to which ad.
  std::unique_ptr<bw::AdMobInterstitial> Interstitial() {
    auto ad = std::make_unique<bw::AdMobInterstitial>("unit-1");
    ad->OnAdLoaded.Add(nullptr, [this] { events.push_back("loaded"); });
    ad->OnAdFailedToLoad.Add(nullptr, [this](const std::string& m) { events.push_back("failed: " + m); });
    ad->OnAdOpening.Add(nullptr, [this] { events.push_back("opening"); });
    ad->OnAdClosed.Add(nullptr, [this] { events.push_back("closed"); });
    return ad;
  }
  bw::GameObject* Overlay(const char* name) { return engine.Find(std::string("AdOverlay/") + name); }
  // False both when the overlay object does not exist yet and when it exists but is hidden.
  bool Up(const char* name) {
    bw::GameObject* o = Overlay(name);
    return o && o->activeInHierarchy();
  }
};

}  // namespace

TEST_F(AdSim, LoadsAnswerAfterTheLatencyAndFillAtTheConfiguredRate) {
  // Half a second is 30 frames. After 29 no load has answered, and two frames later all six have.
  bw::Config::Set("adLoadSeconds", 0.5);
  bw::Config::Set("admobFillRate", 0.5);  // this network only
  std::vector<bool> filled;
  for (int i = 0; i < 6; ++i)
    bw::AdNetworks::StartLoad("admob", AdKind::Interstitial, "u", std::nullopt,
                              [&](bool f, const std::string&) { filled.push_back(f); });
  engine.Step(29);
  EXPECT_TRUE(filled.empty());
  EXPECT_EQ(bw::AdNetworks::State("admob").kinds[0].loading, 6);
  engine.Step(2);
  // The fill rate is not random: at 0.5 the loads alternate, starting with a miss, so six loads
  // give three no-fills.
  EXPECT_EQ(filled, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(bw::AdNetworks::State("admob").kinds[0].noFills, 3);
  bool vendorFilled = false;
  bw::AdNetworks::StartLoad("vendor", AdKind::Video, "video", std::nullopt,
                            [&](bool f, const std::string&) { vendorFilled = f; });
  engine.Step(31);
  EXPECT_TRUE(vendorFilled);  // the other networks keep the default rate of 1
}

TEST_F(AdSim, ControlsMakeAKindReadyFailTheNextLoadAndStopFilling) {
  // Long enough that an answer within one frame can only come from SetReady and not from the
  // latency running out.
  bw::Config::Set("adLoadSeconds", 30.0);
  auto ad = Interstitial();
  ad->LoadAd({});
  bw::AdNetworks::SetReady("admob", AdKind::Interstitial, true);  // answers in the next frame
  engine.Step(1);
  EXPECT_TRUE(ad->IsLoaded());
  bw::Config::Set("adLoadSeconds", 0.0);
  auto second = Interstitial();
  // Applies to a single load: the third ad below fails with "No fill" and not with this message.
  bw::AdNetworks::FailNextLoad("admob", AdKind::Interstitial, "Network error");
  second->LoadAd({});
  engine.Step(1);
  EXPECT_EQ(events.back(), "failed: Network error");
  // From here on loads of this kind are answered without an ad.
  bw::AdNetworks::SetReady("admob", AdKind::Interstitial, false);
  auto third = Interstitial();
  third->LoadAd({.tagForChildDirectedTreatment = true});
  engine.Step(1);
  EXPECT_EQ(events.back(), "failed: No fill");
  EXPECT_EQ(bw::AdNetworks::State("admob").requests.back().childDirected, std::optional<bool>(true));
  std::string why;
  // An ad was loaded above but not shown, and an event can only be raised on a shown one. The
  // reason comes back through the last argument.
  EXPECT_FALSE(bw::AdNetworks::Raise("admob", "close", &why));
  EXPECT_EQ(why, "admob has shown no ad");
  EXPECT_FALSE(bw::AdNetworks::Raise("nowhere", "close", &why));
}

// The close control appears after adCloseSeconds, and until it is tapped the ad takes the touches
// meant for the game.
TEST_F(AdSim, AnInterstitialCoversTheGameUntilItsCloseControlIsTapped) {
  bw::Config::Set("adLoadSeconds", 0.0);
  bw::Config::Set("adCloseSeconds", 2.0);
  // A game button under the ad.
  bw::GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<bw::Canvas>();
  bw::GameObject& button = engine.CreateObject("Play", &canvas.transform());
  button.AddComponent<bw::RectTransform>().SetAnchor({0.5f, 0.5f}, {300, 100});
  button.AddComponent<bw::Image>();
  auto& tapped = button.AddComponent<Tapped>();
  button.AddComponent<bw::Button>().AddListener(tapped, "Tap");
  bw::UiInput& input = engine.Service<bw::UiInput>();

  auto ad = Interstitial();
  ad->LoadAd({});
  engine.Step(1);
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());  // shown once
  EXPECT_TRUE(Up("adScreen"));
  // Tap returns an empty text when the click went through and otherwise the reason, so a non-empty
  // answer means the button was blocked.
  EXPECT_FALSE(input.Tap(button).empty());  // the ad takes the touch
  EXPECT_EQ(tapped.taps, 0);
  // One second of the two, so there is no close control yet and no further event.
  engine.Step(60);
  EXPECT_FALSE(Up("adScreen/adClose"));
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
  // 60 + 62 = 122 frames, two more than the 2 s the control waits.
  engine.Step(62);
  ASSERT_TRUE(Up("adScreen/adClose"));
  EXPECT_EQ(input.Tap(*Overlay("adScreen/adClose")), "");
  engine.Step(1);
  EXPECT_FALSE(Up("adScreen"));
  EXPECT_EQ(events.back(), "closed");
  // The same tap that was refused under the ad now reaches the button, and the count of 1 shows
  // that the earlier one was not kept for later.
  EXPECT_EQ(input.Tap(button), "");
  EXPECT_EQ(tapped.taps, 1);
}

TEST_F(AdSim, ARewardedVideoCountsDownPaysClosesAndLowersTheGameAudioMeanwhile) {
  bw::Config::Set("adLoadSeconds", 0.0);
  bw::Config::Set("adRewardSeconds", 3.0);
  bw::Config::Set("adAudioDuck", 0.25);
  bw::AudioDevice::SetMasterVolume(0.8f);
  bw::AdMobRewardedVideo& v = bw::AdMobRewardedVideo::Instance();
  // Attaches one listener per event so that the order of the whole show can be compared as a
  // single list. The name is captured by copy because it lives for just one pass of the loop.
  for (const char* e : {"loaded", "opening", "started", "rewarded", "closed"}) {
    std::string name = e;
    bw::AdEvent<>* ev = name == "loaded"     ? &v.OnAdLoaded
                        : name == "opening"  ? &v.OnAdOpening
                        : name == "started"  ? &v.OnAdStarted
                        : name == "rewarded" ? &v.OnAdRewarded
                                             : &v.OnAdClosed;
    ev->Add(nullptr, [this, name] { events.push_back(name); });
  }
  v.LoadAd({}, "rewarded-unit");
  engine.Step(1);
  v.Show();
  engine.Step(1);
  // 0.8 * 0.25 = 0.2: the duck scales the volume the game had set instead of replacing it.
  EXPECT_FLOAT_EQ(bw::AudioDevice::GetMasterVolume(), 0.2f);
  auto* countdown = Overlay("adScreen/adCountdown")->GetComponent<bw::Text>();
  EXPECT_EQ(countdown->text, "3");
  engine.Step(90);
  // About 1.5 s have passed and 1.5 s remain; the countdown rounds up, so it shows 2.
  EXPECT_EQ(countdown->text, "2");
  EXPECT_FALSE(Up("adScreen/adClose"));  // a rewarded video has no close control
  // Past 3 s in total: the reward is paid first, and then the ad closes by itself without a tap.
  engine.Step(90);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
  EXPECT_FALSE(Up("adScreen"));
  // Back to the game's own 0.8 and not to full volume.
  EXPECT_FLOAT_EQ(bw::AudioDevice::GetMasterVolume(), 0.8f);
  EXPECT_FALSE(v.IsLoaded());
}

// A second Show while an ad is up is refused without using up the loaded ad, so it can be shown
// once the first is closed.
TEST_F(AdSim, OneFullScreenAdAtATime) {
  bw::Config::Set("adLoadSeconds", 0.0);
  auto a = Interstitial();
  auto b = Interstitial();
  a->LoadAd({});
  b->LoadAd({});
  engine.Step(1);
  a->Show();
  b->Show();
  EXPECT_TRUE(b->IsLoaded());  // refused: still loaded for later
  EXPECT_EQ(bw::AdNetworks::State("admob").kinds[0].shows, 1);
  // The ad on screen belongs to the network and not to the object that showed it, so destroying
  // that object does not take it down.
  a.reset();  // its owner went away: the ad stays up until closed, silently
  EXPECT_TRUE(bw::AdNetworks::IsShowing());
  bw::AdNetworks::CloseShowing();
  engine.Step(1);
  b->Show();
  EXPECT_TRUE(bw::AdNetworks::IsShowing());
}

TEST_F(AdSim, TheBannerIsA320By50PixelStripAtTheTop) {
  bw::Config::Set("adLoadSeconds", 0.0);
  bw::AdMobBanner banner("banner-unit", {}, bw::AdMobBanner::Position::Top);
  // Hiding before the load has to be remembered: the banner loads but stays off the screen until
  // Show.
  banner.Hide();
  banner.LoadAd({});
  engine.Step(2);
  EXPECT_FALSE(Up("adBanner"));  // hidden before it loaded
  // Two landscape sizes and a portrait one: the strip is measured in screen pixels and must not
  // grow with the canvas. At 1280 wide its centre is at 640 and its left edge at 480.
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    bw::Device::SetScreenSize(w, h);
    banner.Show();
    // A frame lets the layout follow the new screen size before it is measured.
    engine.Step(1);
    ASSERT_TRUE(Up("adBanner"));
    bw::UiRect r;
    ASSERT_TRUE(bw::UiLayout::ScreenRectOf(*Overlay("adBanner"), r));
    EXPECT_NEAR(r.w, 320, 0.5f);
    EXPECT_NEAR(r.h, 50, 0.5f);
    EXPECT_NEAR(r.y, 0, 0.5f);
    EXPECT_NEAR(r.x + r.w / 2, w / 2.f, 0.5f);
  }
  banner.Hide();
  EXPECT_FALSE(Up("adBanner"));
  // Show was called three times, but the banner stayed up between the calls, so it counts as one
  // show.
  EXPECT_EQ(bw::AdNetworks::State("admob").kinds[static_cast<int>(AdKind::Banner)].shows, 1);
}

// Initialize starts the loading, and a placement that has been shown loads its next ad by itself,
// so the caller does not request one.
TEST_F(AdSim, TheVendorNetworkKeepsItsPlacementsLoadedAndReportsHowAVideoEnded) {
  bw::Config::Set("adLoadSeconds", 0.0);
  EXPECT_FALSE(bw::VendorAds::IsReady());
  bw::VendorAds::Initialize("1000001");
  engine.Step(1);
  ASSERT_TRUE(bw::VendorAds::IsReady("rewardedVideo"));
  std::vector<bw::VendorAds::ShowResult> results;
  bw::VendorAds::ShowOptions o;
  o.resultCallback = [&](bw::VendorAds::ShowResult r) { results.push_back(r); };
  bw::VendorAds::Show("rewardedVideo", o);
  EXPECT_FALSE(bw::VendorAds::IsReady("rewardedVideo"));
  engine.Step(1);
  EXPECT_TRUE(bw::VendorAds::IsReady("rewardedVideo"));  // the next one loads by itself
  // Ends the first video early, which reports Skipped. The second runs undisturbed for 5 s and two
  // frames and reports Finished.
  bw::AdNetworks::Raise("vendor", "skip");
  engine.Step(1);
  bw::VendorAds::Show("rewardedVideo", o);
  engine.Step(60 * 5 + 2);
  // An unknown placement reports Failed through the same callback, and the result is there without
  // another frame.
  bw::VendorAds::Show("nowhere", o);
  EXPECT_EQ(results, (std::vector<bw::VendorAds::ShowResult>{bw::VendorAds::ShowResult::Skipped,
                                                             bw::VendorAds::ShowResult::Finished,
                                                             bw::VendorAds::ShowResult::Failed}));
}
