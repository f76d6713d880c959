// One level run of the real binary, as a script would play it: close the
// help, ride with the held throttle past a gate into a wall, decline the
// save-me and land on the failure page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/DriverProcess.hpp"
#include "support/WallLevel.hpp"

namespace {

// A reply that is not ok counts as inactive, so true needs both a successful lookup and an active
// object.
bool Active(DriverProcess& game, const char* path) {
  auto a = game.Send({{"cmd", "get"}, {"path", path}});
  return a.value("ok", false) && a.value("active", false);
}

}  // namespace

TEST(LevelRunDriver, ACrashAfterAGateOffersTheSaveMeAndDecliningFails) {
  const std::string dir = MakeTempDir("levelrun");
  const std::string levels = WriteWallLevel(dir);
  // The unnamed stream is destroyed at the end of this statement, so the settings are flushed and
  // closed before the game starts with them.
  std::ofstream(dir + "/settings.json") << nlohmann::json{{"levelFolder", levels}}.dump();

  DriverProcess game({"--scene", "InGame", "--data-dir", dir + "/data", "--settings", dir + "/settings.json", "--seed", "5"});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "InGame");
  game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  auto help = game.Send({{"cmd", "get"}, {"path", "helpPage"}});
  // Exact zeros, so half a second must be enough for the page to come to rest.
  EXPECT_EQ(help["localPosition"], nlohmann::json::array({0.0, 0.0, 0.0})) << help.dump();

  auto closed = game.Send({{"cmd", "tap"}, {"binding", "GameManager.HelpDeTween"}});
  ASSERT_TRUE(closed["ok"]) << closed.dump();
  game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  EXPECT_EQ(game.Send({{"cmd", "prefs"}, {"key", "First Time"}})["value"], 1);

  auto held = game.Send({{"cmd", "press"}, {"binding", "GameManager.Accelerate"}});
  ASSERT_TRUE(held["ok"]) << held.dump();
  bool offered = false;
  // The throttle is never released, so the ride goes on across the steps; at most 30 steps of 0.5
  // s, 15 s of game time, pass before the test gives up.
  for (int i = 0; i < 30 && !offered; ++i) {
    game.Send({{"cmd", "step"}, {"seconds", 0.5}});
    offered = Active(game, "saveMePage");
  }
  ASSERT_TRUE(offered) << "no save-me offer after riding into the wall";
  // The score kept at the gate shows it was passed before the crash.
  auto gate = game.Send({{"cmd", "inspect"}, {"class", "Checkpoint"}});
  EXPECT_EQ(gate["fields"]["scoreAtLastPoint"], 100) << gate.dump();
  EXPECT_FALSE(Active(game, "levelFailedPage"));

  game.Send({{"cmd", "step"}, {"seconds", 0.5}});  // the page slides in
  auto declined = game.Send({{"cmd", "tap"}, {"binding", "GameManager.NoAtSaveMe"}});
  ASSERT_TRUE(declined["ok"]) << declined.dump();
  // A single frame after declining must be enough to bring up the failure page.
  game.Send({{"cmd", "step"}, {"frames", 1}});
  EXPECT_TRUE(Active(game, "levelFailedPage"));
  EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
  // Exit code 0 is checked apart from the reply to quit, which comes before the process ends.
  EXPECT_EQ(game.Wait(), 0);
}
