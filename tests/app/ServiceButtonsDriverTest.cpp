// The services a player reaches, through the real binary and by taps alone:
// the menu's free coins, share, achievements and leaderboard; every credit
// of the free-credit page paid once with the coin bar showing the stored
// coins; an achievement and a leaderboard score earned by riding; a sign-in
// tapped while the services are still starting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/DriverProcess.hpp"
#include "support/LoopbackServer.hpp"
#include "support/PlayerSteps.hpp"

namespace {

using Json = nlohmann::json;

constexpr const char* kCoinBar = "Canvas/currencyBar/currencyBarContent/CoinPanel/coins/coinsText";
constexpr const char* kFreeCreditPage = "HouseAds/canvas_Ads/freeCreditPage";

// Servers that refuse at once (the packaged ad document, no waiting), and
// optionally a level folder of one level whose recorded ride back-flips.
std::string Settings(const std::string& dir, const Json& more = Json::object()) {
  Json s = {{"xmlUrlAndroid", "http://127.0.0.1:9/none"},
            {"imagePathUrl", "http://127.0.0.1:9/img/"},
            {"youTubeSubUrl", "https://videos.example/@rider"}};
  s.update(more);
  const std::string file = dir + "/settings.json";
  std::ofstream(file) << s.dump();
  return file;
}

class Player {
 public:
  explicit Player(std::vector<std::string> args) : game(std::move(args)) {}
  DriverProcess game;

  Json Send(const Json& cmd) { return game.Send(cmd); }
  Json Ok(const Json& cmd) {
    Json a = Send(cmd);
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  void Step(double s) { Ok({{"cmd", "step"}, {"seconds", s}}); }
  // A tap as a finger makes it, an ad in front closed first; "" or why it did not click.
  std::string Tap(const std::string& binding, double settle = 0.5) {
    Json a = player::Tap(game, binding);
    if (!a.value("ok", false)) return a.value("error", "?");
    Step(settle);
    return "";
  }
  Json Get(const std::string& binding) { return Send({{"cmd", "get"}, {"binding", binding}}); }
  bool Shown(const std::string& path) { return Send({{"cmd", "get"}, {"path", path}}).value("active", false); }
  std::string Text(const std::string& path) { return Send({{"cmd", "get"}, {"path", path}}).value("text", ""); }
  int Coins() {
    const Json v = Send({{"cmd", "prefs"}, {"key", "Coins"}})["value"];
    return v.is_number() ? v.get<int>() : 0;
  }
  Json Platform() { return Send({{"cmd", "platform"}}); }
  // Leaves the app for `seconds` of game time and comes back.
  void Away(double seconds) {
    Ok({{"cmd", "focus"}, {"value", false}});
    Step(seconds);
    Ok({{"cmd", "focus"}, {"value", true}});
    Step(0.1);
  }
  bool ServicesStarted() { return player::WaitForServices(game); }
};

// A player who has ridden before, so the menu stays the menu.
void Returning(const std::string& dir, const std::string& settings) {
  DriverProcess first({"--data-dir", dir, "--scene", "Menu", "--settings", settings});
  first.Send({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});
  first.Send({{"cmd", "quit"}});
  first.Wait();
}

struct MenuFixture : ::testing::Test {
  std::string dir;
  std::unique_ptr<Player> p;
  void SetUp() override {
    dir = MakeTempDir("services-menu");
    const std::string settings = Settings(dir);
    Returning(dir, settings);
    p = std::make_unique<Player>(
        std::vector<std::string>{"--data-dir", dir, "--scene", "Menu", "--settings", settings});
    ASSERT_TRUE(p->ServicesStarted());
    // The daily reward greets a returning player first; then the tips.
    for (int i = 0; i < 40 && !p->Get("DailyRewards.ButtonClaim(0)").value("touchable", false); ++i) p->Step(0.1);
    ASSERT_EQ(p->Tap("DailyRewards.ButtonClaim(0)", 1), "");
    player::PutPopUpsAway(p->game);
    ASSERT_TRUE(p->Get("Menu.OnPlay").value("touchable", false));
  }
  void TearDown() override {
    if (p) p->Send({{"cmd", "quit"}});
    p.reset();
    std::filesystem::remove_all(dir);
  }
};

}  // namespace

using ServiceButtonsDriver = MenuFixture;

TEST_F(ServiceButtonsDriver, EveryServiceButtonIsReachedFromTheMenuByTaps) {
  struct Case {
    const char* what;
    std::vector<std::string> taps;  // from the menu's main page
    std::function<void(Player&)> check;
    std::string back;  // the tap that returns to the menu
  };
  const std::vector<Case> cases = {
      {"free coins: the free-credit page with its channel, video, share and sign-in buttons",
       {"JAllCalls.ShowFreeCredit"},
       [](Player& g) {
         EXPECT_TRUE(g.Shown(kFreeCreditPage));
         for (const char* b :
              {"SubscribeButton.SubscribeNow", "JFreeCredit.WatchYouTubeVideo", "JAllCalls.SignInGoogle",
               "JAllCalls.WhatsAppGroupShareToGetCoins", "JAllCalls.WhatsAppNormalShareToGetCoins"})
           EXPECT_TRUE(g.Get(b).value("touchable", false)) << b;
       },
       "JAdsHandler.HideAll"},
      {"share: the chooser with the store address",
       {"JFacebook.OnAndroidTextSharingClick"},
       [](Player& g) {
         const Json shares = g.Platform()["shares"];
         ASSERT_FALSE(shares.empty());
         EXPECT_EQ(shares.back()["via"], "chooser");
         EXPECT_EQ(shares.back()["title"], "Share Via");
       },
       ""},
      // Signed out, the achievements button offers a sign-in, then opens its screen.
      {"achievements, signed out: sign in, then the achievements screen",
       {"ServiceButtons.SignInForAchievements", "SignInButton.SignInNow"},
       [](Player& g) {
         const Json p = g.Platform();
         EXPECT_EQ(p["gameServices"]["signedIn"], true);
         EXPECT_EQ(p["overlay"]["screen"], "achievements");
       },
       "PlatformOverlay.CloseScreen"},
      // Signed in now: both buttons open the platform's screens at once.
      {"achievements, signed in",
       {"JAllCalls.ShowAchivements"},
       [](Player& g) { EXPECT_EQ(g.Platform()["overlay"]["screen"], "achievements"); },
       "PlatformOverlay.CloseScreen"},
      {"leaderboard, signed in",
       {"JAllCalls.ShowLeaderboard"},
       [](Player& g) { EXPECT_EQ(g.Platform()["overlay"]["screen"], "leaderboard"); },
       "PlatformOverlay.CloseScreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& t : c.taps) ASSERT_EQ(p->Tap(t), "") << t;
    c.check(*p);
    if (!c.back.empty()) ASSERT_EQ(p->Tap(c.back), "") << c.back;
    EXPECT_TRUE(p->Get("Menu.OnPlay").value("touchable", false)) << "not back on the menu";
  }
}

TEST_F(ServiceButtonsDriver, EachCreditIsPaidOnceAndTheCoinBarShowsTheStoredCoinsAfterIt) {
  struct Credit {
    const char* button;
    double away;  // game seconds outside the app; 0: no outside action
    int coins;
    bool oneTime;  // its button goes off once paid
  };
  const Credit credits[] = {
      {"SubscribeButton.SubscribeNow", 5, 1000, true},
      {"JFreeCredit.WatchYouTubeVideo", 25, 50, false},
      {"JAllCalls.WhatsAppGroupShareToGetCoins", 4, 1000, true},
      {"JAllCalls.WhatsAppNormalShareToGetCoins", 4, 200, true},
      {"JAllCalls.SignInGoogle", 0, 250, true},
  };
  const int start = p->Coins();
  ASSERT_EQ(p->Tap("JAllCalls.ShowFreeCredit"), "");
  for (const Credit& c : credits) {
    SCOPED_TRACE(c.button);
    const int before = p->Coins();
    ASSERT_EQ(p->Tap(c.button), "");
    if (c.away > 0) p->Away(c.away);
    p->Step(0.1);
    EXPECT_EQ(p->Coins(), before + c.coins);
    EXPECT_EQ(p->Text(kCoinBar), std::to_string(p->Coins()));
    if (c.oneTime) {
      EXPECT_EQ(p->Get(c.button)["interactable"], false);
      // Another try is no credit: the button does not take the tap.
      EXPECT_NE(p->Tap(c.button), "");
      if (c.away > 0) p->Away(c.away);
      EXPECT_EQ(p->Coins(), before + c.coins);
    }
  }
  ASSERT_EQ(p->Tap("JAdsHandler.HideAll"), "");
  ASSERT_EQ(p->Tap("Menu.OnPlay", 1), "");
  EXPECT_EQ(p->Coins(), start + 2500);
  EXPECT_EQ(p->Text(kCoinBar), std::to_string(start + 2500));
}

// A fresh player signs in on the start page, rides the first level on its
// recorded track (which back-flips off the kicker) and finishes it. The
// level (data/flip) is the test track's layout as a level file; its ride
// holds the throttle, leans back in the air off the kicker until the bike is
// past upside down, then lets the riding bot balance the landing, recorded
// per physics step as levelcheck records (a change to the bike's physics or
// templates wants it recorded again, as the levels' own rides do).
TEST(ServiceButtonsRide, ABackFlipAndAFinishUnlockTheirAchievementsAndPostTheScore) {
  const std::string dir = MakeTempDir("services-ride");
  const std::string settings = Settings(dir, {{"levelFolder", BW_SOURCE_DIR "/tests/app/data/flip"}});
  Player p({"--data-dir", dir, "--settings", settings, "--seed", "5"});
  p.Step(4.1);
  ASSERT_EQ(p.Send({{"cmd", "scene"}})["scene"], "SignInPage");
  ASSERT_EQ(p.Tap("SignInButton.SignInNow", 0.1), "");
  for (int i = 0; i < 400 && p.Send({{"cmd", "scene"}})["scene"] != "InGame"; ++i) {
    usleep(10000);
    p.Step(0.1);
  }
  ASSERT_EQ(p.Send({{"cmd", "scene"}})["scene"], "InGame");
  EXPECT_EQ(p.Platform()["gameServices"]["signedIn"], true);
  // The help page holds the run: the recorded ride starts with the bike's first step.
  p.Step(0.5);
  ASSERT_TRUE(
      p.Ok({{"cmd", "call"}, {"class", "TrackPlayer"}, {"method", "RideRecordedTrack"}, {"args", {0}}})["result"]);
  ASSERT_EQ(p.Tap("GameManager.HelpDeTween", 0.1), "");
  bool complete = false;
  for (int i = 0; i < 80 && !complete; ++i) {
    p.Step(0.5);
    complete = p.Shown("levelCompletePage");
  }
  ASSERT_TRUE(complete) << "the recorded ride did not finish";
  EXPECT_EQ(p.Text("Canvas/levelCompletePage/Panel/levelCompleteScoreText"), "300");  // two gates and the flip

  const Json gs = p.Platform()["gameServices"];
  std::vector<std::string> unlocked;
  for (const Json& a : gs["achievements"])
    if (a["completed"] == true) unlocked.push_back(a["id"]);
  // First finish, back flip, every level (the folder has one); no front flip, no bike.
  EXPECT_EQ(unlocked, (std::vector<std::string>{"sim-achievement-android-1", "sim-achievement-android-2",
                                                "sim-achievement-android-4"}));
  ASSERT_EQ(gs["scores"].size(), 1u);
  EXPECT_EQ(gs["scores"][0]["score"], 300);
  EXPECT_EQ(gs["scores"][0]["leaderboard"], "sim-leaderboard-android-01");

  // The completion page shares the run.
  p.Step(3.5);
  ASSERT_EQ(p.Tap("RunShare.ShareRun"), "");
  const Json shares = p.Platform()["shares"];
  ASSERT_FALSE(shares.empty());
  const std::string text = shares.back()["text"];
  EXPECT_EQ(text.rfind("I finished level 1 of Brindlewisp in ", 0), 0u) << text;
  EXPECT_NE(text.find(" with 300 points. Can you beat it? https://"), std::string::npos) << text;
  p.Send({{"cmd", "quit"}});
  p.game.Wait();
  std::filesystem::remove_all(dir);
}

// The ad configuration server holds its answer, so the services have not
// started when the player taps SIGN IN on the start page.
TEST(ServiceButtonsSignIn, ASignInTappedBeforeTheServicesStartIsCarriedOutOnceTheyDo) {
  struct Case {
    const char* signIn;   // the platform's answer
    const char* caption;  // on the button once answered
    int coins;
    const char* scene;  // where the player is 4 s later
  };
  const Case cases[] = {{"success", "SIGNED IN", 250, "Menu"}, {"failure", "SIGN-IN FAILED", 0, "SignInPage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signIn);
    LoopbackServer config;
    config.Hang("/config");
    config.Start();
    const std::string dir = MakeTempDir("services-signin");
    const std::string settings =
        Settings(dir, {{"xmlUrlAndroid", config.Url("/config")}, {"gameServicesSignIn", c.signIn}});
    Player p({"--data-dir", dir, "--settings", settings, "--scene", "SignInPage"});
    p.Ok({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});  // the menu stays the menu
    p.Step(1);
    ASSERT_EQ(p.Tap("SignInButton.SignInNow"), "");
    p.Step(3);
    Json button = p.Get("SignInButton.SignInNow");
    EXPECT_EQ(button["text"], "WAITING FOR SERVICES...");
    EXPECT_EQ(button["interactable"], false);
    EXPECT_EQ(p.Platform()["gameServices"]["signInRequests"], 0);
    EXPECT_EQ(p.Send({{"cmd", "scene"}})["scene"], "SignInPage");

    config.Release();  // the configuration arrives: the services start
    bool answered = false;
    for (int i = 0; i < 400 && !answered; ++i) {
      usleep(10000);
      p.Step(0.05);
      const std::string text = p.Get("SignInButton.SignInNow").value("text", "");
      answered = text == c.caption || p.Send({{"cmd", "scene"}})["scene"] == "Menu";
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(p.Platform()["gameServices"]["signInRequests"], 1);
    EXPECT_EQ(p.Coins(), c.coins);
    p.Step(4);
    EXPECT_EQ(p.Send({{"cmd", "scene"}})["scene"], c.scene);
    p.Send({{"cmd", "quit"}});
    p.game.Wait();
    config.Stop();
    std::filesystem::remove_all(dir);
  }
}
