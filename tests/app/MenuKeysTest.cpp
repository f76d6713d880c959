// The menu by keys alone, through the real binary: arrows move the focus
// between the buttons on screen, Enter confirms, Esc goes back (and closes
// an ad once it may be closed), from the consent page to the garage.
#include <gtest/gtest.h>

#include "support/PlayerSteps.hpp"
#include "support/DriverProcess.hpp"

namespace {

using Json = nlohmann::json;

struct Keys {
  DriverProcess& game;
  // A full-screen ad in front is closed with Esc once it may be closed.
  void ClearAds() {
    for (int i = 0; i < 60 && player::AdShowing(game); ++i) {
      if (player::Touchable(game, "AdOverlay.Close")) Key("escape");
      game.Send({{"cmd", "step"}, {"seconds", 0.5}});
    }
  }
  void Key(const char* key) {
    EXPECT_TRUE(game.Send({{"cmd", "key"}, {"key", key}, {"down", true}})["ok"]) << key;
    game.Send({{"cmd", "key"}, {"key", key}, {"down", false}});
  }
  void Press(const char* key) {
    ClearAds();
    Key(key);
    game.Send({{"cmd", "step"}, {"seconds", 1}});
  }
  std::string Page() { return game.Send({{"cmd", "inspect"}, {"class", "Menu"}})["fields"].value("currentpage", ""); }
  Json Pref(const char* key) { return game.Send({{"cmd", "prefs"}, {"key", key}})["value"]; }
};

}  // namespace

TEST(MenuKeys, ArrowsEnterAndEscReachEveryStepFromConsentToTheGarage) {
  DriverProcess game({"--data-dir", MakeTempDir("keys")});
  Keys k{game};
  game.Send({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});
  game.Send({{"cmd", "step"}, {"seconds", 4.2}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "SignInPage");
  k.Press("enter");  // the page's main action: accept
  EXPECT_EQ(k.Pref("IsPrivacyAccept"), "true");
  game.Send({{"cmd", "step"}, {"seconds", 3}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "Menu");

  k.Press("enter");  // claims the day's reward
  EXPECT_EQ(k.Pref("Coins"), 100);
  k.Press("escape");  // the message
  for (int i = 0; i < 3; ++i) k.Press("escape");  // the tips
  EXPECT_EQ(k.Page(), "menu");

  k.Press("down");  // the focus comes up on PLAY
  k.Press("down");  // and moves to SETTINGS
  k.Press("enter");
  EXPECT_EQ(k.Page(), "Settings");
  k.Press("escape");
  EXPECT_EQ(k.Page(), "menu");

  k.Press("up");  // back up to PLAY
  k.Press("enter");
  EXPECT_EQ(k.Page(), "Levels");
  k.Press("escape");
  EXPECT_EQ(k.Page(), "menu");
  k.Press("enter");  // PLAY again: the focus rests on it

  // The level page: arrows walk the grid to the open level 1 and Enter opens the garage.
  for (int i = 0; i < 6; ++i) k.Press("left");
  for (int i = 0; i < 3; ++i) k.Press("up");
  k.Press("down");
  k.Press("enter");
  ASSERT_EQ(k.Page(), "Bike");
  k.Press("enter");  // the page's confirm: SELECT
  EXPECT_EQ(k.Page(), "Ghost");
  k.Press("escape");
  EXPECT_EQ(k.Page(), "Bike");
  game.Send({{"cmd", "quit"}});
}

TEST(MenuKeys, EscLeavesTheHelpPageTheFailurePageAndTheDailyReward) {
  // A first start: the first level with its help page, which Esc closes.
  DriverProcess game({"--scene", "InGame", "--data-dir", MakeTempDir("esc")});
  Keys k{game};
  game.Send({{"cmd", "step"}, {"seconds", 1}});
  ASSERT_TRUE(player::Touchable(game, "GameManager.HelpDeTween"));
  k.Press("escape");
  EXPECT_EQ(k.Pref("First Time"), 1);
  EXPECT_TRUE(player::Touchable(game, "GameManager.ShowPause"));
  // On the failure page Esc goes home.
  game.Send({{"cmd", "call"}, {"class", "GameManager"}, {"method", "LevelFailed"}});
  game.Send({{"cmd", "step"}, {"seconds", 1}});
  k.Press("escape");
  game.Send({{"cmd", "step"}, {"seconds", 5}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "Menu");
  // The first menu: the daily reward alone; Esc leaves it unclaimed for the main page.
  game.Send({{"cmd", "step"}, {"seconds", 1}});
  ASSERT_TRUE(player::Touchable(game, "DailyRewards.ButtonClose"));
  k.Press("escape");
  EXPECT_EQ(k.Page(), "menu");
  EXPECT_FALSE(player::Touchable(game, "DailyRewards.ButtonClose"));
  EXPECT_TRUE(k.Pref("claimedRewardTime").is_null()) << k.Pref("claimedRewardTime");
  game.Send({{"cmd", "quit"}});
}
