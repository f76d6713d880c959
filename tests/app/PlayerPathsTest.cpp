// The ways a player reaches a level, through the real binary: every one must
// give a bike that rides when the throttle is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PlayerSteps.hpp"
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

// A true first start with no flags: the splash, then the consent page;
// accepting leads a new player through the menu into the first level with
// its help page; GOT IT lets them ride.
void EnterAsANewPlayer(DriverProcess& game) {
  for (int i = 0; i < 40 && game.Send({{"cmd", "scene"}})["scene"] != "SignInPage"; ++i)
    game.Send({{"cmd", "step"}, {"seconds", 0.25}});
  ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"binding", "SignInPage.Continue"}})["ok"]);
  for (int i = 0; i < 40 && game.Send({{"cmd", "scene"}})["scene"] != "InGame"; ++i)
    game.Send({{"cmd", "step"}, {"seconds", 0.25}});
  game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"binding", "GameManager.HelpDeTween"}})["ok"]);
  game.Send({{"cmd", "step"}, {"seconds", 0.2}});
}

// A returning player (consent given, the day's reward claimed, the bike
// owned) passes the splash and the consent scene into the menu, closes the
// tips and ads that greet them, and goes through the garage to bike `bikeNo`; the
// last tap, on the ghost, comes after `frames` more menu frames.
void PlayFromTheMenu(DriverProcess& game, int bikeNo, int frames) {
  for (int i = 0; i < 60 && game.Send({{"cmd", "scene"}})["scene"] != "Menu"; ++i)
    game.Send({{"cmd", "step"}, {"seconds", 0.25}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "Menu");
  game.Send({{"cmd", "step"}, {"seconds", 1}});
  player::PutPopUpsAway(game);
  std::vector<std::string> taps = {"Menu.OnPlay", "Menu.OnLevelClick(0)"};
  for (int b = 1; b < bikeNo; ++b) taps.push_back("Menu.ONNextBike");
  taps.push_back("Menu.OnBikeSelection");
  for (const std::string& t : taps) {
    Json tap = player::Tap(game, t);
    ASSERT_TRUE(tap["ok"]) << t << " " << tap.dump();
    game.Send({{"cmd", "step"}, {"seconds", 1}});
  }
  game.Send({{"cmd", "step"}, {"frames", frames}});
  Json ride = player::Tap(game, "Menu.OnGostSelection");
  ASSERT_TRUE(ride["ok"]) << ride.dump();
  for (int i = 0; i < 40 && game.Send({{"cmd", "scene"}})["scene"] != "InGame"; ++i)
    game.Send({{"cmd", "step"}, {"seconds", 0.25}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "InGame");
  ASSERT_EQ(game.Send({{"cmd", "prefs"}, {"key", "Vehicle"}})["value"], bikeNo);
  game.Send({{"cmd", "step"}, {"seconds", 0.2}});
  player::CloseAds(game);  // the loading ad may still be up
}

}  // namespace

TEST(PlayerPaths, EveryWayIntoALevelGivesABikeThatRides) {
  // 0 frames stands for the true first start; 1 to 12 for the garage's last
  // tap after that many menu frames (the physics step's phase differs among them).
  for (int bikeNo = 1; bikeNo <= 3; ++bikeNo) {
    for (int frames = 0; frames <= 12; ++frames) {
      SCOPED_TRACE("bike " + std::to_string(bikeNo) + (frames ? ", PLAY after " + std::to_string(frames) + " menu frames"
                                                              : ", first start"));
      DriverProcess game({"--data-dir", MakeTempDir("paths")});
      auto set = [&](const char* key, const Json& value) {
        game.Send({{"cmd", "set_pref"}, {"key", key}, {"type", value.is_string() ? "string" : "int"}, {"value", value}});
      };
      set("Vehicle", bikeNo);
      if (frames == 0) {
        EnterAsANewPlayer(game);
      } else {
        set("First Time", 1);
        set("IsPrivacyAccept", "true");
        set("IsAccepted", 1);
        set(("IsCarUnlock" + std::to_string(bikeNo)).c_str(), "true");
        // Claimed a moment ago by the device's own clock: the menu opens on its main page.
        Json now = game.Send({{"cmd", "clock"}, {"advance_hours", 0}});
        set("claimedRewardTime", now["utc"]);
        PlayFromTheMenu(game, bikeNo, frames);
      }
      if (HasFatalFailure()) return;
      EXPECT_GT(ThrottleDistance(game), 5.f);
      game.Send({{"cmd", "quit"}});
    }
  }
}
