// Page dispatch by switch word, the interval gates and the ad cycle, driven
// on game time with every simulated network loaded.
#include <map>

#include "houseads/AdsFixture.hpp"

namespace {

using bw::AdKind;

// Where a test loops over cases it calls SetUp and TearDown itself, so each case gets a fresh
// controller, timers and log. GoogleTest has already run SetUp once before the body and runs
// TearDown once more after it, so both must bear being run twice in a row.
struct Dispatch : AdsFixture {
  // A controller configured with `pages`, every network loaded.
  void Ready(const std::string& pages, const std::string& timing = "i:0|v:0",
             const std::string& priority = "Google;Unity;Facebook", bool fill = true) {
    Build();
    // Readiness is taken away between Build and Configure, so the networks already have nothing to
    // give when the configuration arrives.
    if (!fill)
      for (const char* net : {"admob", "vendor", "audience"})
        for (AdKind k : {AdKind::Interstitial, AdKind::Video, AdKind::Rewarded})
          bw::AdNetworks::SetReady(net, k, false);
    Configure(AdDocument(pages, timing, priority));
    Frames(2);
  }
  // The (network, kind) that went on screen since the last call, "" for none.
  std::string Shown() {
    // Compares each network's show count with the one remembered from the previous call, so two
    // shows of the same kind between calls appear once. Several names are joined by spaces in the
    // order of the loops, not in the order shown.
    std::string out;
    for (const char* net : {"admob", "vendor", "audience"})
      for (AdKind k : {AdKind::Interstitial, AdKind::Video, AdKind::Rewarded}) {
        const int n = Shows(net, k);
        // A key such as "admobinterstitial" starts at 0 on first use, and the reference lets the
        // new count be written back below.
        int& seen = seen_[std::string(net) + bw::AdKindName(k)];
        if (n > seen) out += std::string(out.empty() ? "" : " ") + net + " " + bw::AdKindName(k);
        seen = n;
      }
    // Tests rely on this side effect: asking what was shown also clears the screen for the next
    // ad.
    if (bw::AdNetworks::IsShowing()) CloseAd();
    return out;
  }
  // Must be cleared when a test runs SetUp again and then uses Shown. A count of 1 left from the
  // last case would hide the first show of the next, since 1 > 1 is false.
  std::map<std::string, int> seen_;
};

}  // namespace

TEST_F(Dispatch, EachSwitchWordRunsItsOperation) {
  struct Case {
    std::string word;
    std::string operation;  // in the decision line
    std::string shown;      // what went on screen
  };
  // Words match exactly, case included: "ad" runs Showad, while "AD" and "Showad" name nothing.
  // "0" and "apl" are known words that put nothing on screen. In the shown column the keyword
  // Unity appears as vendor and Facebook as audience.
  const Case cases[] = {
      {"0", "Show0", ""},
      {"ad", "Showad", "admob interstitial"},
      {"c", "Showc", "admob interstitial"},
      {"ui", "Showui", "vendor interstitial"},
      {"f", "Showf", "audience interstitial"},
      {"u", "Showu", "vendor video"},
      {"mv", "Showmv", "vendor video"},
      {"fr", "Showfr", "audience rewarded"},
      {"ivr", "Showivr step 1", "admob interstitial"},
      {"apl", "Showapl", ""},
      {"Admob", "ShowAdmob", "admob interstitial"},
      {"ChartBoost", "ShowChartBoost", "admob interstitial"},
      {"AdColony", "ShowAdColony", "admob interstitial"},
      {"DirectAds", "direct ad", "admob interstitial"},
      {"LoadingAds", "loading ad", "admob interstitial"},
      {"RewardedVideo", "rewarded video", "audience rewarded"},
      {"", "names no operation", ""},
      {"AD", "names no operation", ""},
      {"Showad", "names no operation", ""},
      {"banner", "names no operation", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("word \"" + c.word + "\"");
    SetUp();
    seen_.clear();
    // Zero intervals keep the gates open, so an empty result comes from the word and not from a
    // wait.
    Ready("menu:" + c.word, "i:0|v:0", "Google;Unity;Facebook");
    controller->ShowAd("menu");
    const std::string line = LastDecision();
    // A search from the end limited to position 0 matches only at the start, so this checks that
    // the line begins with the page.
    EXPECT_EQ(line.rfind("Ads: page menu", 0), 0u) << line;
    EXPECT_NE(line.find(c.operation), std::string::npos) << line;
    Frames(1);
    EXPECT_EQ(Shown(), c.shown) << line;
    TearDown();
  }
}

TEST_F(Dispatch, TheBannerWordShowsTheStripAndHideTakesItAway) {
  Ready("menu:Banner");
  controller->ShowAd("menu");
  Frames(2);
  EXPECT_TRUE(Net("admob").bannerVisible);
  controller->HideBanner();
  EXPECT_FALSE(Net("admob").bannerVisible);
  JAllCalls::ShowBanner();  // the banner view exists now: shown again at once
  EXPECT_TRUE(Net("admob").bannerVisible);
}

TEST_F(Dispatch, PagesNamesAndTheLoadingSwitch) {
  // The loading page never uses a switch word; other pages reach the loading
  // ad only through the word "LoadingAds".
  Ready("menu:0|settings:0|levelSel:0|upgrade:0|store:LoadingAds|loading:c");
  controller->ShowAd("loading");
  EXPECT_NE(LastDecision().find("page loading; loading ad"), std::string::npos) << LastDecision();
  // The loading page is configured with "c", so Showc in this line would mean its word had been
  // dispatched.
  EXPECT_EQ(LastDecision().find("Showc"), std::string::npos);
  EXPECT_EQ(Shown(), "admob interstitial");
  controller->ShowAd("store");
  EXPECT_NE(LastDecision().find("loading ad"), std::string::npos);
  Frames(1);
  // Besides checking, this closes the ad, which leaves the screen free for the next one.
  EXPECT_NE(Shown(), "");
  controller->ShowAd("nowhere");
  EXPECT_NE(LastDecision().find("no such page"), std::string::npos);
  controller->ShowAd("Null");  // the one name that runs Showad directly
  EXPECT_NE(LastDecision().find("Showad"), std::string::npos);
  Frames(1);
  EXPECT_NE(Shown(), "");

  struct Case {
    const char* loading;
    bool shows;
  };
  // Only the three letters "off", in upper or lower case, switch the loading ad off. A trailing
  // space defeats the match, and "0", which shows nothing as a page word, leaves the loading ad on
  // here.
  for (const Case& c : {Case{"OFF", false}, Case{"off", false}, Case{"oFf", false}, Case{"0", true}, Case{"", true},
                        Case{"OFF ", true}}) {
    SCOPED_TRACE(std::string("loading \"") + c.loading + "\"");
    // Written straight into the loaded pages, without a new configuration, so the switch has to be
    // read after this point and not remembered from Configure.
    helper->adsPages.loading = c.loading;
    Frames(2);
    controller->ShowLoadingAds();
    Frames(1);
    EXPECT_EQ(!Shown().empty(), c.shows) << LastDecision();
  }
}

TEST_F(Dispatch, ShowadWaitsItsIntervalFromTheDocumentsArrival) {
  Build();
  StepTo(5.f);
  Configure(AdDocument("menu:ad|settings:ui|levelSel:ivr", "i:120|v:30"));
  // The document came at 5 s with an interval of 120 s, so Showad is due at 125 s. At 120.05 s
  // about 4.95 s remain, which is the value the gate leaves in currentTime. Counting from 0 would
  // already have let it through.
  StepTo(120.05f);
  controller->ShowAd("menu");
  EXPECT_NE(LastDecision().find("s to wait: held"), std::string::npos) << LastDecision();
  EXPECT_NEAR(controller->currentTime, 5.f, 0.1f);
  EXPECT_EQ(Shown(), "");
  // Showui and Showivr count from 0, so they may show already.
  controller->ShowAd("settings");
  EXPECT_EQ(Shown(), "vendor interstitial");
  // Showui has just restarted this timer, which the cycle also waits on. Putting it back to 0
  // makes the cycle due at 120.05 s.
  controller->previousTimeu = 0;
  controller->ShowAd("levelSel");
  EXPECT_EQ(Shown(), "admob interstitial");
  StepTo(125.05f);
  controller->ShowAd("menu");
  Frames(1);
  EXPECT_NE(Shown(), "");
  EXPECT_NEAR(controller->previousTime, 125.05f, 0.05f);
}

TEST_F(Dispatch, AZeroOrNegativeIntervalMakesEveryCallDue) {
  // Both signs are tried for both intervals: the "ad" word waits on i and the "u" word on v.
  for (const char* timing : {"i:0|v:0", "i:-30|v:-1"}) {
    SCOPED_TRACE(timing);
    SetUp();
    seen_.clear();
    Ready("menu:ad|settings:u", timing);
    for (int i = 0; i < 3; ++i) {
      controller->ShowAd("menu");
      Frames(1);
      EXPECT_NE(Shown(), "") << LastDecision();
      // This frame comes after Shown has closed the ad and gives the network time to load another
      // before the next call.
      Frames(1);
    }
    controller->ShowAd("settings");
    EXPECT_NE(Shown(), "") << LastDecision();
    TearDown();
  }
}

TEST_F(Dispatch, TimersRestartWhetherOrNotANetworkShowedAndShowfLeavesItsTimer) {
  Ready("menu:ui|settings:f|levelSel:c", "i:30|v:30", "Google;Unity;Facebook", false);
  StepTo(31.f);
  controller->ShowAd("menu");  // due; nothing fills, the timer restarts anyway
  EXPECT_NE(LastDecision().find("none shown"), std::string::npos) << LastDecision();
  EXPECT_NEAR(controller->previousTimeu, 31.f, 0.02f);
  // The timer restarted at 31 s, so at 62 s the 30 s interval has passed again.
  StepTo(62.f);
  const float before = controller->previousTimeu;
  // The three calls are half a second apart at 60 frames a second, far less than the 30 s
  // interval. A restart by any of them would make the next one report a wait instead of "passed".
  for (int i = 0; i < 3; ++i) {
    controller->ShowAd("settings");  // due on every call: Showf never restarts its timer
    EXPECT_NE(LastDecision().find("passed"), std::string::npos) << LastDecision();
    Frames(30);
  }
  EXPECT_EQ(controller->previousTimeu, before);
  controller->ShowAd("levelSel");  // Showc has a timer of its own, from 0
  EXPECT_NEAR(controller->previousTimec, Now(), 0.01f);
}

TEST_F(Dispatch, EachTimedWordGatesOnItsTimerAndIntervalAndRestartsItsOwnTimer) {
  // Three timers at distinct ages and two distinct intervals: the remaining
  // wait a gate leaves in currentTime says which timer and interval it read.
  struct Case {
    std::string word;
    float wait;            // currentTime after the call; kNoGate when there is no gate
    std::string restarts;  // the timer set to now: "previousTime", "previousTimec", "previousTimeu" or ""
  };
  constexpr float kNoGate = 12345;
  // The wait is the interval minus the timer's age. For "ad" that is 100 - 1000 = -900, for "f"
  // 100 - 3000 = -2900 and for "u" 30 - 3000 = -2970, so each pair of timer and interval leaves
  // its own number. "f" and "fr" read previousTimeu but leave it alone, while "ChartBoost"
  // restarts previousTime without having a gate.
  const Case cases[] = {
      {"ad", 100 - 1000, "previousTime"},  {"c", 100 - 2000, "previousTimec"}, {"ui", 100 - 3000, "previousTimeu"},
      {"f", 100 - 3000, ""},               {"u", 30 - 3000, "previousTimeu"},  {"mv", 30 - 3000, "previousTimeu"},
      {"fr", 30 - 3000, ""},               {"Admob", kNoGate, ""},             {"ChartBoost", kNoGate, "previousTime"},
      {"AdColony", kNoGate, ""},           {"0", kNoGate, ""},                 {"apl", kNoGate, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("word \"" + c.word + "\"");
    SetUp();
    Ready("menu:" + c.word, "i:100|v:30");
    // Past 3000 s, so that the oldest timer, set to now - 3000, still holds a time after the
    // start.
    StepTo(3001.f);
    const float now = Now();
    controller->previousTime = now - 1000;
    controller->previousTimec = now - 2000;
    controller->previousTimeu = now - 3000;
    // The expected waits are all negative, so this positive mark survives only if no gate wrote to
    // currentTime.
    controller->currentTime = kNoGate;
    controller->ShowAd("menu");
    EXPECT_NEAR(controller->currentTime, c.wait, 0.01f) << LastDecision();
    const std::pair<const char*, float> timers[] = {{"previousTime", controller->previousTime},
                                                    {"previousTimec", controller->previousTimec},
                                                    {"previousTimeu", controller->previousTimeu}};
    // Exact comparison works because no frame passes between reading now and the call. The other
    // timers lie at least 1000 s back, and an empty name matches none of them, so a restart of the
    // wrong timer fails too.
    for (const auto& [name, value] : timers) EXPECT_EQ(value == now, c.restarts == name) << name << " " << LastDecision();
    TearDown();
  }
}

TEST_F(Dispatch, TheAdCycleCalledEveryTenSeconds) {
  Ready("menu:ivr", "i:30|v:5", "Google;Unity;Google");
  std::vector<std::string> timeline;
  for (int t = 0; t <= 130; t += 10) {
    StepTo(t + 0.01f);
    controller->ShowAd("menu");
    Frames(1);
    const std::string s = Shown();  // closed at once: the rewarded video pays nothing
    // Drops the network and keeps the kind: "admob interstitial" seen at 30 s becomes "30
    // interstitial".
    if (!s.empty()) timeline.push_back(std::to_string(t) + " " + s.substr(s.find(' ') + 1));
  }
  // Calls at 0, 10 and 20 s are held. The video and the rewarded step also wait the 30 s of i:
  // with the 5 s of v, the video would have come at 40 s.
  EXPECT_EQ(timeline, (std::vector<std::string>{"30 interstitial", "60 video", "90 rewarded", "120 interstitial"}));
  // The count names the step to run next: after the interstitial at 120 s, step 2, the video, is
  // due.
  EXPECT_EQ(controller->currentIVRCount, 2);
}

TEST_F(Dispatch, ShowChartBoostRestartsTheShowadTimerEvenWhenNothingShows) {
  Ready("menu:ad|settings:ChartBoost", "i:120|v:30", "Google;Unity;Facebook", false);
  StepTo(100.f);
  controller->ShowAd("settings");
  EXPECT_NE(LastDecision().find("none shown"), std::string::npos) << LastDecision();
  for (const char* net : {"admob", "vendor", "audience"}) bw::AdNetworks::SetReady(net, AdKind::Interstitial, true);
  Frames(2);
  // ShowChartBoost restarted the timer at 100 s, so Showad is due at 220 s. Counted from the
  // configuration near 0 it would be due by now, and the networks can fill again, so only the
  // restarted timer can hold it.
  StepTo(125.f);
  controller->ShowAd("menu");
  EXPECT_NE(LastDecision().find("held"), std::string::npos) << LastDecision();
  EXPECT_EQ(Shown(), "");
  StepTo(220.1f);
  controller->ShowAd("menu");
  Frames(1);
  EXPECT_NE(Shown(), "") << LastDecision();
}

TEST_F(Dispatch, APageRequestWaitsItsDelayInGameTimeAndAZeroDelayEndsNextFrameEvenWhenPaused) {
  Ready("menu:Admob|settings:Admob");
  bw::Time::SetTimeScale(0);
  JAllCalls::ShowAdAt(eJAdsPage::menu, 0, 0);
  JAllCalls::ShowAdAt(eJAdsPage::settings, 0.5f, 0.5f);
  EXPECT_FALSE(Logged("Ads: page menu"));
  // Even a zero delay does not run inside ShowAdAt; the page appears in the log only once a frame
  // has passed.
  Frames(1);
  EXPECT_TRUE(Logged("Ads: page menu"));
  // Two seconds of frames, four times the delay, pass while game time stands still.
  Frames(120);
  EXPECT_FALSE(Logged("Ads: page settings"));  // a positive wait stops with the time scale
  bw::Time::SetTimeScale(1);
  // At 60 frames a second 29 frames are about 0.48 s, just short of the delay, and the two that
  // follow bring it to about 0.52 s.
  Frames(29);
  EXPECT_FALSE(Logged("Ads: page settings"));
  Frames(2);
  EXPECT_TRUE(Logged("Ads: page settings"));
}

TEST_F(Dispatch, APageValueOutsideThePageListShowsNothing) {
  // Every page would show an ad, the "other" page too: a value past the list
  // once showed that one.
  Ready("menu:Admob|settings:Admob|levelSel:Admob|upgrade:Admob|store:Admob|loading:Admob|modeSel:Admob|"
        "levelCom:Admob|levelFail:Admob|gameWin:Admob|paused:Admob|other:Admob");
  // A value far past the list, the first one past it, and one below it.
  for (int page : {99, 12, -1}) {
    SCOPED_TRACE(page);
    JAllCalls::ShowAdAt(static_cast<eJAdsPage>(page), 0, 0);
    Frames(2);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(Logged("Ads: page other"));
    EXPECT_TRUE(Logged("Ads: page value " + std::to_string(page) + " is not a page: no ad"));
  }
  // The real "other" page still shows its ad, so the silence above came from the page values and
  // not from the configuration or the networks.
  JAllCalls::ShowAdAt(eJAdsPage::other, 0, 0);
  Frames(2);
  EXPECT_NE(Shown(), "");
}
