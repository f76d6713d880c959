// From a fresh start into a level, home to the menu and back, through the driver.
#include <gtest/gtest.h>

#include "support/PlayerSteps.hpp"
#include "support/DriverProcess.hpp"

TEST(MenuRoundTrip, FirstStartRidesAtOnceAndHomeLeadsBackToAPlayableMenu) {
  DriverProcess game({"--data-dir", MakeTempDir("menu")});
  // Splash, then the consent page; accepting leads through the menu into the level.
  EXPECT_EQ(game.Send({{"cmd", "scene"}})["scene"], "Splash");
  game.Send({{"cmd", "step"}, {"seconds", 4.1}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "SignInPage");
  ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"binding", "SignInPage.Continue"}})["ok"]);
  game.Send({{"cmd", "step"}, {"seconds", 3.1}});
  EXPECT_EQ(game.Send({{"cmd", "scene"}})["scene"], "InGame");  // a first start skips the menu

  game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"binding", "GameManager.HelpDeTween"}})["ok"]);
  game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"binding", "GameManager.ShowPause"}})["ok"]);
  game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  auto home = game.Send({{"cmd", "tap"}, {"binding", "GameManager.ButtonHome"}});
  ASSERT_TRUE(home["ok"]) << home.dump();
  auto after = game.Send({{"cmd", "step"}, {"seconds", 4}});
  EXPECT_EQ(after["scene"], "Menu");
  EXPECT_EQ(game.Send({{"cmd", "prefs"}, {"key", "First Time"}})["value"], 1);

  // The first menu asks for the daily reward; then the way into a level is open.
  game.Send({{"cmd", "step"}, {"seconds", 1}});
  ASSERT_TRUE(player::Tap(game, "DailyRewards.ButtonClaim(0)")["ok"]);
  game.Send({{"cmd", "step"}, {"seconds", 1}});
  player::PutPopUpsAway(game);
  for (const char* b : {"Menu.OnPlay", "Menu.OnLevelClick(0)", "Menu.OnBikeSelection", "Menu.OnGostSelection"}) {
    auto tap = player::Tap(game, b);
    ASSERT_TRUE(tap["ok"]) << b << " " << tap.dump();
    game.Send({{"cmd", "step"}, {"seconds", 1.5}});
  }
  EXPECT_EQ(game.Send({{"cmd", "step"}, {"seconds", 2.5}})["scene"], "InGame");
  game.Send({{"cmd", "quit"}});
}
