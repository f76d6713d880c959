// The ways a player reaches a level, through the real binary: every one must
// give a bike that rides when the throttle is held.
#include <gtest/gtest.h>

#include <string>

#include "support/DriverProcess.hpp"

namespace {

using Json = nlohmann::json;

// Holds the Up key for three seconds and returns how far the frame moved (m).
float ThrottleDistance(DriverProcess& game) {
  Json bike = game.Send({{"cmd", "inspect"}, {"class", "Motorcycle_Controller"}});
  if (!bike["live"].get<bool>()) return -1;
  const std::string frame = bike["fields"]["body"].get<std::string>();
  const float x0 = game.Send({{"cmd", "get"}, {"path", frame}})["position"][0].get<float>();
  game.Send({{"cmd", "key"}, {"key", "Up"}, {"down", true}});
  game.Send({{"cmd", "step"}, {"seconds", 3}});
  game.Send({{"cmd", "key"}, {"key", "Up"}, {"down", false}});
  return game.Send({{"cmd", "get"}, {"path", frame}})["position"][0].get<float>() - x0;
}

// A true first start with no flags: whatever the game shows first, it leads a
// new player into the first level with its help page; GOT IT lets them ride.
void EnterAsANewPlayer(DriverProcess& game) {
  for (int i = 0; i < 40 && game.Send({{"cmd", "scene"}})["scene"] != "InGame"; ++i)
    game.Send({{"cmd", "step"}, {"seconds", 0.25}});
  game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"binding", "GameManager.HelpDeTween"}})["ok"]);
  game.Send({{"cmd", "step"}, {"seconds", 0.2}});
}

// A returning player on the menu taps PLAY after `frames` menu frames.
void PlayFromTheMenu(DriverProcess& game, int frames) {
  game.Send({{"cmd", "step"}, {"frames", frames}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "Menu");
  Json play = game.Send({{"cmd", "tap"}, {"binding", "Menu.OnPlay"}});
  ASSERT_TRUE(play["ok"]) << play.dump();
  for (int i = 0; i < 40 && game.Send({{"cmd", "scene"}})["scene"] != "InGame"; ++i)
    game.Send({{"cmd", "step"}, {"seconds", 0.25}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "InGame");
  game.Send({{"cmd", "step"}, {"seconds", 0.2}});
}

}  // namespace

TEST(PlayerPaths, EveryWayIntoALevelGivesABikeThatRides) {
  // 0 frames stands for the true first start; 1 to 12 for PLAY after that many
  // menu frames (the physics step's phase differs among them).
  for (int bikeNo = 1; bikeNo <= 3; ++bikeNo) {
    for (int frames = 0; frames <= 12; ++frames) {
      SCOPED_TRACE("bike " + std::to_string(bikeNo) + (frames ? ", PLAY after " + std::to_string(frames) + " menu frames"
                                                              : ", first start"));
      DriverProcess game({"--data-dir", MakeTempDir("paths")});
      game.Send({{"cmd", "set_pref"}, {"key", "Vehicle"}, {"type", "int"}, {"value", bikeNo}});
      if (frames == 0) {
        EnterAsANewPlayer(game);
      } else {
        game.Send({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});
        PlayFromTheMenu(game, frames);
      }
      if (HasFatalFailure()) return;
      EXPECT_GT(ThrottleDistance(game), 5.f);
      game.Send({{"cmd", "quit"}});
    }
  }
}
