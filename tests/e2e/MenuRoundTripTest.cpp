// From a fresh start into a level, home to the menu and back, through the driver.
#include <gtest/gtest.h>

#include "support/DriverProcess.hpp"

// Taps through help, pause and home, then plays again from the menu, all in one session. Each tap
// needs the screen the one before it opened, so a failed tap ends the test at once.
TEST(MenuRoundTrip, FirstStartRidesAtOnceAndHomeLeadsBackToAPlayableMenu) {
  DriverProcess game({"--data-dir", MakeTempDir("menu")});
  game.Send({{"cmd", "step"}, {"frames", 2}});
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
  // The ride has left its mark in the preferences, so this player no longer counts as new.
  EXPECT_EQ(game.Send({{"cmd", "prefs"}, {"key", "First Time"}})["value"], 1);

  game.Send({{"cmd", "step"}, {"frames", 2}});
  ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"binding", "Menu.OnPlay"}})["ok"]);
  // The step's own answer names the scene reached, which saves a separate scene command.
  EXPECT_EQ(game.Send({{"cmd", "step"}, {"frames", 2}})["scene"], "InGame");
  game.Send({{"cmd", "quit"}});
}
