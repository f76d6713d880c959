// Controls held through what interrupts a run, in the real binary: a key
// held across a retry rides the new run from its start, one held through a
// pause drives again once it is closed, and a focus loss pauses the run
// (clock and bike stand still) until the player resumes, when the key still
// held drives again. A finger and a key on the throttle are one press.
#include <gtest/gtest.h>

#include <string>

#include "support/DriverProcess.hpp"

namespace {

using Json = nlohmann::json;

struct HeldControls : ::testing::Test {
  DriverProcess game{{"--scene", "InGame", "--data-dir", MakeTempDir("held") + "/data", "--seed", "3"}};

  Json Ok(const Json& cmd) {
    Json a = game.Send(cmd);
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  void Step(double seconds) { Ok({{"cmd", "step"}, {"seconds", seconds}}); }
  Json Bike() { return Ok({{"cmd", "inspect"}, {"class", "Motorcycle_Controller"}}); }
  bool Accelerating() { return Bike()["fields"].value("accelerate", false); }
  float FrameX() {
    const std::string frame = Bike()["fields"].value("body", "");
    return Ok({{"cmd", "get"}, {"path", frame}})["position"][0].get<float>();
  }
  std::string Clock() {
    Json found = Ok({{"cmd", "find"}, {"name", "runClockText"}});
    return Ok({{"cmd", "get"}, {"path", found["paths"][0]}}).value("text", "");
  }
  bool PauseShown() { return Ok({{"cmd", "get"}, {"path", "Canvas/pausePage"}})["localPosition"][1] == 0; }
  void Key(const char* key, bool down) { Ok({{"cmd", "key"}, {"key", key}, {"down", down}}); }

  // Past the first start's help page, riding level 1.
  void StartRiding() {
    Step(0.5);
    Ok({{"cmd", "tap"}, {"binding", "GameManager.HelpDeTween"}});
    Step(0.5);
  }
};

}  // namespace

TEST_F(HeldControls, UpHeldThroughARetryDrivesTheNewRunFromItsStart) {
  ASSERT_NO_FATAL_FAILURE(StartRiding());
  Key("Up", true);
  Step(1);
  ASSERT_TRUE(Accelerating());
  // The run's state answers under the names the riding classes always showed.
  const Json bike = Bike()["fields"];
  for (const char* name : {"crash", "crashed", "isControllable", "score", "accelerate", "leftORright"})
    EXPECT_TRUE(bike.contains(name)) << name;
  EXPECT_EQ(bike["isControllable"], true);
  EXPECT_EQ(Ok({{"cmd", "inspect"}, {"class", "BodyTrigger"}})["fields"]["finish"], false);
  Ok({{"cmd", "tap"}, {"binding", "GameManager.ShowPause"}});
  Step(0.5);
  Ok({{"cmd", "tap"}, {"binding", "GameManager.Retry(pause)"}});
  // Up stays down through the loading page and the scene load.
  Step(3.7);
  ASSERT_EQ(Ok({{"cmd", "scene"}})["scene"], "InGame");
  Step(1.0 / 60);
  EXPECT_TRUE(Accelerating()) << "the new run's bike does not see the held key";
  const float x0 = FrameX();
  Step(1.5);
  EXPECT_GT(FrameX() - x0, 1.5f);
  Key("Up", false);
  Step(1.0 / 60);
  EXPECT_FALSE(Accelerating());
}

TEST_F(HeldControls, AFocusLossPausesTheRunAndTheHeldKeyDrivesAgainAfterResume) {
  ASSERT_NO_FATAL_FAILURE(StartRiding());
  Key("Up", true);
  Step(1);
  ASSERT_TRUE(Accelerating());
  Ok({{"cmd", "focus"}, {"value", false}});
  Step(0.5);  // the panel slides in
  EXPECT_TRUE(PauseShown()) << "a focus loss while riding shows the pause page";
  const float x = FrameX();
  const std::string clock = Clock();
  Step(2);
  EXPECT_EQ(FrameX(), x) << "the bike moved while another app had the screen";
  EXPECT_EQ(Clock(), clock) << "the run clock ran on";

  Ok({{"cmd", "focus"}, {"value", true}});
  Step(0.5);
  EXPECT_TRUE(PauseShown()) << "the run waits for the player";
  EXPECT_EQ(FrameX(), x);
  Ok({{"cmd", "tap"}, {"binding", "GameManager.Resume"}});
  Step(1.5);
  // Up was held all along: from the first frame the riding buttons are back, it drives.
  EXPECT_TRUE(Accelerating());
  EXPECT_GT(FrameX() - x, 1.f);
  EXPECT_NE(Clock(), clock);
}

TEST_F(HeldControls, UpHeldThroughAPauseDrivesAgainOnceThePauseIsClosed) {
  ASSERT_NO_FATAL_FAILURE(StartRiding());
  Key("Up", true);
  Step(1);
  Key("Escape", true);  // the back key pauses
  Key("Escape", false);
  Step(0.5);
  ASSERT_TRUE(PauseShown());
  EXPECT_FALSE(Accelerating()) << "the covered GAS button holds nothing";
  const float x = FrameX();
  Key("Escape", true);  // and closes the pause again
  Key("Escape", false);
  Step(1.5);
  EXPECT_FALSE(PauseShown());
  EXPECT_TRUE(Accelerating());
  EXPECT_GT(FrameX() - x, 1.f);
}

TEST_F(HeldControls, AFingerAndAKeyOnTheThrottleAreOnePress) {
  ASSERT_NO_FATAL_FAILURE(StartRiding());
  auto gas = [&](const char* how) { Ok({{"cmd", how}, {"binding", "GameManager.Accelerate"}}); };
  gas("press");  // the finger
  Key("Up", true);
  Step(0.2);
  Key("Up", false);
  Step(0.5);
  EXPECT_TRUE(Accelerating()) << "the key let go of the finger's press";
  Key("Up", true);
  gas("release");
  EXPECT_TRUE(Accelerating()) << "the finger let go of the key's press";
  Step(0.5);
  EXPECT_TRUE(Accelerating());
  // Keys ride, so the touch controls have faded.
  EXPECT_EQ(Ok({{"cmd", "get"}, {"path", "Canvas/uiInGame/touchControls"}})["alpha"], 0);
  Key("Up", false);
  EXPECT_FALSE(Accelerating());
}
