// A player in the real binary, from the menu into level 2 ("Hill Hop"),
// holding Up on the keyboard and nothing else: the deadly beam over its
// track is within the picture's width from a second and a quarter of riding
// before the bike gets under it at full speed (without the camera's look
// for beams, only from one second). The beams over the kickers of levels
// 7-12 are ridden in tests/scenes/ingame/BeamAheadCameraTest, by rides that
// keep the bike upright; a held throttle alone does not get that far.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/DriverProcess.hpp"
#include "support/PlayerSteps.hpp"

namespace {

using Json = nlohmann::json;

float X(const Json& get) { return get["position"][0].get<float>(); }

}  // namespace

TEST(BeamAheadDriver, AtFullThrottleTheBeamOfLevelTwoIsInViewWellBeforeTheBikeGetsThere) {
  constexpr float kBeam = 199;  // metres: its near end, as levels/level01.json lays it out
  constexpr float kWarning = 1.25f;  // seconds of riding
  DriverProcess game({"--data-dir", MakeTempDir("beam-ahead")});
  auto set = [&](const char* key, const Json& value) {
    game.Send({{"cmd", "set_pref"}, {"key", key}, {"type", value.is_string() ? "string" : "int"}, {"value", value}});
  };
  // A returning player with the first two levels open.
  set("First Time", 1);
  set("IsPrivacyAccept", "true");
  set("IsAccepted", 1);
  set("IsLevelUnlock1", "true");
  set("claimedRewardTime", game.Send({{"cmd", "clock"}, {"advance_hours", 0}})["utc"]);
  for (int i = 0; i < 60 && game.Send({{"cmd", "scene"}})["scene"] != "Menu"; ++i) game.Send({{"cmd", "step"}, {"seconds", 0.25}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "Menu");
  game.Send({{"cmd", "step"}, {"seconds", 1}});
  player::PutPopUpsAway(game);
  for (const char* tap : {"Menu.OnPlay", "Menu.OnLevelClick(1)", "Menu.OnBikeSelection", "Menu.OnGostSelection"}) {
    const Json a = player::Tap(game, tap);
    ASSERT_TRUE(a["ok"]) << tap << " " << a.dump();
    game.Send({{"cmd", "step"}, {"seconds", 1}});
  }
  for (int i = 0; i < 40 && game.Send({{"cmd", "scene"}})["scene"] != "InGame"; ++i) game.Send({{"cmd", "step"}, {"seconds", 0.25}});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "InGame");
  game.Send({{"cmd", "step"}, {"seconds", 0.2}});
  player::CloseAds(game);  // the loading ad may still be up

  const Json bike = game.Send({{"cmd", "inspect"}, {"class", "Motorcycle_Controller"}});
  ASSERT_TRUE(bike.value("live", false));
  const std::string frame = bike["fields"]["body"].get<std::string>();
  ASSERT_TRUE(game.Send({{"cmd", "key"}, {"key", "Up"}, {"down", true}})["ok"]);
  // Half the picture's width on the track per metre of the camera's distance
  // from it (50 degrees high, 16:9), less a margin for the camera's tilt.
  const float halfWidthPerMetre = 0.9f * std::tan(25.f * 3.14159265f / 180.f) * 16.f / 9.f;
  constexpr float kFrame = 1.f / 60.f;
  int checked = 0;
  float x = X(game.Send({{"cmd", "get"}, {"path", frame}}));
  for (int f = 0; f < 60 * 40 && x < kBeam; f += 2) {
    game.Send({{"cmd", "step"}, {"frames", 2}});
    const float now = X(game.Send({{"cmd", "get"}, {"path", frame}}));
    const float v = (now - x) / (2 * kFrame);
    x = now;
    if (v <= 1.f || x >= kBeam || x + v * kWarning < kBeam) continue;
    ++checked;
    const Json camera = game.Send({{"cmd", "get"}, {"path", "Main Camera"}});
    const float off = std::fabs(kBeam - X(camera)), reach = camera["position"][2].get<float>() * halfWidthPerMetre;
    EXPECT_LT(off, reach) << "the beam is out of view " << (kBeam - x) / v << " s before the bike gets there at " << v
                          << " m/s";
  }
  EXPECT_GT(checked, 20) << "the bike never came up to the beam at speed";
  EXPECT_FALSE(game.Send({{"cmd", "inspect"}, {"class", "Motorcycle_Controller"}})["fields"].value("crash", true));
  game.Send({{"cmd", "quit"}});
}
