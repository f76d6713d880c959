// The real binary under the driver against a configuration server that drops
// the connection mid-body and a picture folder that never answers: every
// step command comes back while the servers sit on their answers, the game
// falls back to the packaged document, the house ads give up on their
// pictures and hand the catalogue over, and the player's coins are as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "support/DriverProcess.hpp"
#include "support/LoopbackServer.hpp"

namespace {

struct Game {
  DriverProcess& game;
  std::vector<std::string> lines;  // the game's log so far (it keeps only its latest lines)
  long long next = 0;
  // Steps `frames` and says how long the command took, in milliseconds.
  double Step(int frames) {
    auto t0 = std::chrono::steady_clock::now();
    auto a = game.Send({{"cmd", "step"}, {"frames", frames}});
    EXPECT_TRUE(a.value("ok", false)) << a.dump();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  // Steps a few frames at a time, in real time, until `done` holds (at most about 60 s).
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      Step(6);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }
  bool Logged(const std::string& has, std::string* line = nullptr) {
    auto a = game.Send({{"cmd", "log"}, {"since", next}});
    for (auto& l : a["lines"]) lines.push_back(l["text"]);
    next = a["next"];
    for (const std::string& l : lines)
      if (l.find(has) != std::string::npos) {
        if (line) *line = l;
        return true;
      }
    return false;
  }
  nlohmann::json Fields(const char* cls) { return game.Send({{"cmd", "inspect"}, {"class", cls}})["fields"]; }
};

}  // namespace

TEST(NetworkFaultsDriver, TheGameFallsBackAndEveryStepReturnsWhileTheServersHoldTheirAnswers) {
  const char* configPath = "/mobilegames/datagames/selectgamecontrollerv2.php";
  LoopbackServer config, pictures;
  config.Misbehave(configPath, {LoopbackServer::Fault::CutMidBody, std::string(1200, 'x')});
  pictures.Misbehave("/imgads/.*", {LoopbackServer::Fault::Silent});
  config.Start();
  pictures.Start();

  const std::string dir = MakeTempDir("netfaults");
  std::ofstream(dir + "/settings.json") << nlohmann::json{{"xmlUrlAndroid", config.Url(configPath)},
                                                          {"imagePathUrl", pictures.Url("/imgads/")},
                                                          {"adConfigTimeoutSeconds", 30},
                                                          {"pictureTimeoutSeconds", 1.5}}
                                               .dump();
  {
    // A player past the first start: the menu stays the menu.
    DriverProcess first({"--data-dir", dir + "/data"});
    for (const char* key : {"First Time", "IsAccepted"})
      ASSERT_TRUE(first.Send({{"cmd", "set_pref"}, {"key", key}, {"type", "int"}, {"value", 1}})["ok"]);
    ASSERT_TRUE(first.Send({{"cmd", "set_pref"}, {"key", "Coins"}, {"type", "int"}, {"value", 2500}})["ok"]);
    ASSERT_TRUE(first.Send({{"cmd", "quit"}})["ok"]);
    ASSERT_EQ(first.Wait(), 0);
  }
  DriverProcess process({"--scene", "Menu", "--data-dir", dir + "/data", "--settings", dir + "/settings.json"});
  Game g{process};

  // The configuration request is out and the server has sent half its answer.
  ASSERT_TRUE(g.StepUntil([&] { return config.reachedGate() == 1; }));
  g.Logged("");
  const uint64_t before = process.Send({{"cmd", "step"}, {"frames", 0}})["frame"];
  const double held = g.Step(600);
  EXPECT_EQ(process.Send({{"cmd", "step"}, {"frames", 0}})["frame"], before + 600);
  // Those frames ended while the server still held the rest of the body.
  EXPECT_EQ(config.atGate(), 1);
  EXPECT_FALSE(g.Logged("Ads: configuration"));

  config.OpenGate();  // the server drops the connection
  ASSERT_TRUE(g.StepUntil([&] { return g.Logged("Ads: configuration"); }));
  std::string line;
  ASSERT_TRUE(g.Logged("Ads: configuration request failed", &line));
  EXPECT_NE(line.find("using the packaged document"), std::string::npos) << line;
  EXPECT_EQ(g.Fields("AdsDataHelper")["comId"], "brindlewisp");  // the packaged document's

  // The pictures of the packaged document's games: requested, never answered.
  ASSERT_TRUE(g.StepUntil([&] { return pictures.reachedGate() >= 2; }));
  const double pictureHeld = g.Step(600);
  EXPECT_GE(pictures.atGate(), 2);
  // Each gives up at its time limit: the catalogue is handed over without pictures.
  ASSERT_TRUE(g.StepUntil([&] { return g.Fields("JMoreGameList")["isExitPicReady"] == true; }));
  EXPECT_EQ(g.Fields("JMoreGameList")["noOfMoreGames"], 3);
  const double settled = g.Step(600);
  std::printf("  600 driver frames: %.1f ms with the configuration held, %.1f ms with pictures held, %.1f ms after\n",
              held, pictureHeld, settled);

  EXPECT_EQ(process.Send({{"cmd", "scene"}})["scene"], "Menu");
  EXPECT_EQ(process.Send({{"cmd", "prefs"}, {"key", "Coins"}})["value"], 2500);
  EXPECT_TRUE(process.Send({{"cmd", "quit"}})["ok"]);
  EXPECT_EQ(process.Wait(), 0);
}
