// The real game binary with the automation driver: its configuration request
// reaches a loopback server, the `network` command controls the simulated
// networks, and the debug log says why each ad did or did not appear.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "houseads/AdsFixture.hpp"
#include "support/DriverProcess.hpp"
#include "support/LoopbackServer.hpp"

namespace {

using Json = nlohmann::json;

// Members are destroyed in reverse order, so the game process object goes before the server it
// talks to.
struct AdDriver : ::testing::Test {
  LoopbackServer server;
  std::string dir = MakeTempDir("ads");
  std::unique_ptr<DriverProcess> game;
  // The log position to read from next, taken from the "next" field of each reply.
  int logIndex = 0;

  void SetUp() override {
    // The answer is registered and the server started before the game is launched, so its
    // configuration request finds both in place. The path must equal the one written into the
    // settings below. Only the settings page has a word that shows an ad.
    server.Answer("/mobilegames/datagames/selectgamecontrollerv2.php", 200,
                  AdDocument("menu:0|settings:Admob|levelSel:0|upgrade:0|store:0|loading:OFF|modeSel:0|levelCom:0|"
                             "levelFail:0|gameWin:0|paused:0|other:0"));
    server.Start();
    const std::string settings = dir + "/settings.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game process reads it.
    std::ofstream(settings) << Json{
        {"xmlUrlAndroid", server.Url("/mobilegames/datagames/selectgamecontrollerv2.php")},
        {"adLoadSeconds", 0},
        {"adCloseSeconds", 1}}.dump();
    game = std::make_unique<DriverProcess>(
        std::vector<std::string>{"--data-dir", dir, "--settings", settings, "--scene", "Menu"});
  }
  void TearDown() override {
    // The pointer is still null if SetUp ended before the game was made.
    if (game) game->Send({{"cmd", "quit"}});
  }
  Json Send(const Json& cmd) { return game->Send(cmd); }
  // The log lines since the last call.
  std::vector<std::string> NewLines() {
    // Reading consumes the lines: a second call does not return them again, so a test that checks
    // several texts must keep the result.
    Json a = Send({{"cmd", "log"}, {"since", logIndex}});
    logIndex = a["next"];
    std::vector<std::string> out;
    for (auto& l : a["lines"]) out.push_back(l["text"]);
    return out;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(AdDriver, TheNetworkCommandAndTheLogShowEveryDecision) {
  ASSERT_TRUE(Send({{"cmd", "set_pref"}, {"key", "IsAccepted"}, {"type", "int"}, {"value", 1}})["ok"]);
  bool configured = false;
  // Game frames advance only by the step command, while the server's reply arrives in real time.
  // Each turn therefore steps one frame and then sleeps 2 ms, which allows at least 2 s in all
  // before the test gives up.
  for (int i = 0; i < 1000 && !configured; ++i) {
    Send({{"cmd", "step"}, {"frames", 1}});
    configured = Has(NewLines(), "Ads: configuration from");
    if (!configured) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(configured);
  // However many frames the loop stepped, the game sent a single request.
  ASSERT_EQ(server.seen().size(), 1u);
  EXPECT_EQ(server.seen()[0].body, "appid=cinderloop");
  Send({{"cmd", "step"}, {"frames", 2}});

  Json all = Send({{"cmd", "network"}});
  ASSERT_TRUE(all["ok"]) << all.dump();
  EXPECT_TRUE(all["networks"]["admob"]["initialized"]);
  // A JSON null means the request carries no child tag at all, which differs from a tag set to
  // false.
  EXPECT_EQ(all["networks"]["admob"]["requests"][0]["childDirected"], nullptr);  // an adult by default

  // A page ad: the decision line names the page, its word and the networks tried.
  ASSERT_TRUE(Send({{"cmd", "call"}, {"class", "JAdController"}, {"method", "ShowAd"}, {"args", {"settings"}}})["ok"]);
  auto lines = NewLines();
  EXPECT_TRUE(
      Has(lines, "Ads: page settings: word \"Admob\"; ShowAdmob: interstitial from \"Google\", JGoogleAds shown"))
      << lines.back();
  EXPECT_EQ(Send({{"cmd", "network"}, {"name", "admob"}})["network"]["showing"], "interstitial");
  // No frame has been stepped since the ad appeared, so the one second set by adCloseSeconds
  // cannot have passed.
  Json early = Send({{"cmd", "tap"}, {"binding", "AdOverlay.Close"}});
  EXPECT_FALSE(early["ok"]);  // the close control comes after a second
  // At 60 frames a second 70 frames are about 1.17 s, enough for the close control to appear.
  Send({{"cmd", "step"}, {"frames", 70}});
  Json close = Send({{"cmd", "tap"}, {"binding", "AdOverlay.Close"}});
  EXPECT_TRUE(close["ok"]) << close.dump();
  Send({{"cmd", "step"}, {"frames", 1}});
  EXPECT_EQ(Send({{"cmd", "network"}, {"name", "admob"}})["network"]["showing"], "");

  // No network fills a rewarded video: the log says so.
  for (const char* net : {"admob", "vendor", "audience"})
    ASSERT_TRUE(Send({{"cmd", "network"}, {"name", net}, {"kind", "rewarded"}, {"ready", false}})["ok"]);
  Send({{"cmd", "step"}, {"frames", 2}});
  Send({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "ShowRewardedVideo"}});
  EXPECT_TRUE(Has(NewLines(), "none shown: \"Reward Unavailable\""));

  // Ready again, and a failed next load.
  Json ready = Send({{"cmd", "network"}, {"name", "admob"}, {"kind", "rewarded"}, {"ready", true}});
  EXPECT_TRUE(ready["network"]["kinds"]["rewarded"]["ready"]);
  // The failure is armed before the request that meets it. The interstitial shown earlier is
  // closed and gone, so the next ShowAd asks for a new one and that load fails.
  Send({{"cmd", "network"}, {"name", "admob"}, {"kind", "interstitial"}, {"fail", "Network error"}});
  Send({{"cmd", "call"}, {"class", "JAdController"}, {"method", "ShowAd"}, {"args", {"settings"}}});
  Send({{"cmd", "step"}, {"frames", 2}});
  // Exactly 1 also shows that the earlier interstitial loads were filled.
  EXPECT_EQ(Send({{"cmd", "network"}, {"name", "admob"}})["network"]["kinds"]["interstitial"]["noFills"], 1);

  // The AppLovin source delivers its texts to the adapter.
  Json lovin = Send({{"cmd", "network"}, {"name", "applovin"}, {"event", "REWARDAPPROVEDINFO"}});
  EXPECT_TRUE(lovin["ok"]) << lovin.dump();
  EXPECT_TRUE(Has(NewLines(), "Ads: reward report of AppLovin ignored"));
}

TEST_F(AdDriver, BadNetworkCommandsAreRefusedWithAReason) {
  struct Case {
    Json cmd;
    const char* errorPart;
  };
  // The cases cover an unknown name, a missing field, an unknown kind, values of the wrong type,
  // and an event that needs an ad on screen when none was shown.
  const Case cases[] = {
      {{{"cmd", "network"}, {"name", "nowhere"}}, "\"name\" is one of"},
      {{{"cmd", "network"}, {"name", "admob"}, {"ready", true}}, "\"kind\" is missing"},
      {{{"cmd", "network"}, {"name", "admob"}, {"kind", "popup"}, {"ready", true}}, "\"kind\" is one of"},
      {{{"cmd", "network"}, {"name", "admob"}, {"kind", "rewarded"}, {"ready", "yes"}}, "\"ready\" is true or false"},
      {{{"cmd", "network"}, {"name", "admob"}, {"event", "close"}}, "has shown no ad"},
      {{{"cmd", "network"}, {"name", 3}}, "\"name\" is a string"},
  };
  for (const Case& c : cases) {
    // The same game answers all the cases, so a refused command must leave it able to take the
    // next.
    Json a = Send(c.cmd);
    EXPECT_FALSE(a["ok"]) << c.cmd.dump();
    // A reply without an "error" field yields an empty text here, so a refusal that gives no
    // reason fails the check.
    EXPECT_NE(a.value("error", "").find(c.errorPart), std::string::npos) << a.dump();
  }
}
