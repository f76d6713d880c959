// The menu's coin bar against the stored balance, whatever pays or spends:
// the daily claim, the sign-in credit, the channel and video credits, a
// purchase. Each change shows at once, and the bar still agrees after PLAY
// (a credit paid while the menu was open used to leave it on the old balance).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/DrivenGameTest.hpp"
#include "support/DriverProcess.hpp"
#include "support/PlayerSteps.hpp"

namespace {

using Json = nlohmann::json;

class CoinBar : public DrivenGameTest {
 protected:
  void SetUp() override {
    const std::string data = MakeTempDir("coinbar") + "/data";
    game_ = std::make_unique<DriverProcess>(std::vector<std::string>{"--data-dir", data});
    for (const Json& p : {Json{{"key", "First Time"}, {"type", "int"}, {"value", 1}},
                          Json{{"key", "IsAccepted"}, {"type", "int"}, {"value", 1}},
                          Json{{"key", "IsPrivacyAccept"}, {"type", "string"}, {"value", "true"}},
                          Json{{"key", "Coins"}, {"type", "int"}, {"value", 300}}}) {
      Json cmd = p;
      cmd["cmd"] = "set_pref";
      Ok(cmd);
    }
    Ok({{"cmd", "quit"}});
    ASSERT_EQ(game_->Wait(), 0);
    game_ = std::make_unique<DriverProcess>(std::vector<std::string>{"--scene", "Menu", "--data-dir", data, "--seed", "2"});
    Step(1);
    player::PutPopUpsAway(*game_);
  }
  void Tap(const std::string& binding) {
    player::PutPopUpsAway(*game_);
    Json a = player::Tap(*game_, binding);
    EXPECT_TRUE(a.value("ok", false)) << binding << " " << a.dump();
    Step(1);
  }
  void Away(double seconds) {
    Ok({{"cmd", "focus"}, {"value", false}});
    Step(seconds);
    Ok({{"cmd", "focus"}, {"value", true}});
    Step(0.5);
  }
  int Stored() { return game_->Send({{"cmd", "prefs"}, {"key", "Coins"}})["value"].get<int>(); }
  std::string Bar() {
    const std::string path = Ok({{"cmd", "inspect"}, {"class", "Menu"}})["fields"]["coinstext"].get<std::string>();
    return Ok({{"cmd", "get"}, {"path", path}})["text"].get<std::string>();
  }

};

TEST_F(CoinBar, ShowsTheStoredBalanceAfterEveryChangeWhateverPaidIt) {
  struct Change {
    const char* name;
    std::function<void()> make;
    int delta;
  };
  const std::vector<Change> changes = {
      {"daily claim", [&] { Tap("DailyRewards.ButtonClaim(0)"); }, 100},
      {"sign-in credit", [&] { Ok({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "CallBackSignInGoogle"}}); },
       250},
      {"channel credit",
       [&] {
         Ok({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "ShowFreeCredit"}});
         Step(0.5);
         Tap("SubscribeButton.SubscribeNow");
         Away(5);
       },
       1000},
      {"video credit",
       [&] {
         Tap("JFreeCredit.WatchYouTubeVideo");
         Away(25);
         Ok({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "HideAll"}});
         Step(0.5);
       },
       50},
      {"bike purchase",
       [&] {
         for (const char* b : {"Menu.OnPlay", "Menu.OnLevelClick(0)", "Menu.ONNextBike", "Menu.BuyBike"}) Tap(b);
       },
       0},  // the price is the scene's: checked against the store below
  };
  int before = Stored();
  EXPECT_EQ(Bar(), std::to_string(before));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.make();
    const int after = Stored();
    if (c.delta != 0) EXPECT_EQ(after, before + c.delta);
    else EXPECT_LT(after, before);
    EXPECT_EQ(Bar(), std::to_string(after));
    before = after;
  }
  // Back to the main page and PLAY again: the bar shows what is stored.
  for (const char* b : {"Menu.BackClick", "Menu.BackClick"}) Tap(b);
  Tap("Menu.OnPlay");
  EXPECT_EQ(Bar(), std::to_string(Stored()));
}

}  // namespace
