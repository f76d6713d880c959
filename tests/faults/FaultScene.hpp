#pragma once
// The game's menu scene on a hand-stepped engine, as a player's device runs
// it, with its ad configuration and house-ad pictures served by loopback
// servers that misbehave. Progress is stored before the scene starts so a
// test can show that none of it is lost.
//
// Frames are 1/60 s; downloads need a little real time, so waiting for one
// sleeps a millisecond between frames. Every frame's own duration is kept, to
// be printed beside a run without faults (never asserted: the machine is shared).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "ads/JAllCalls.hpp"
#include "progress/GameData.hpp"
#include "houseads/JMoreGameList.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"
#include "platform/net/Http.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/sdk/AdNetworks.hpp"
#include "support/LoopbackServer.hpp"
#include "support/PictureServer.hpp"

using Fault = LoopbackServer::Fault;

// Wall-clock durations of frames, in milliseconds, for the printed comparison.
struct FrameTimes {
  std::vector<double> ms;
  double Median() const {
    if (ms.empty()) return 0;
    std::vector<double> s = ms;
    std::nth_element(s.begin(), s.begin() + s.size() / 2, s.end());
    return s[s.size() / 2];
  }
  double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

struct FaultScene : ::testing::Test {
  static constexpr const char* kConfigPath = "/mobilegames/datagames/selectgamecontrollerv2.php";
  static constexpr int kCoins = 4321;
  static constexpr int kLevel = 3;

  // Made afresh by Reset(): the configuration endpoint and the picture folder.
  std::unique_ptr<LoopbackServer> configServer;
  std::unique_ptr<PictureServer> pictureServer;
  std::unique_ptr<bw::Engine> engine;
  int mark = 0;

  LoopbackServer& config() { return *configServer; }
  PictureServer& pictures() { return *pictureServer; }

  void SetUp() override { Reset(); }
  void TearDown() override {
    End();
    bw::Log::SetEcho(true);
  }

  // A device as it was installed, with the player's progress, and servers
  // without routes.
  void Reset() {
    End();
    configServer = std::make_unique<LoopbackServer>();
    pictureServer = std::make_unique<PictureServer>();
    bw::Log::SetEcho(false);
    bw::Prefs::DeleteAll();
    bw::Device::Reset();
    bw::Config::Clear();
    bw::Random::Seed(17);
    bw::AdNetworks::Reset();
    JAdController::ResetStatics();
    JAllCalls::ResetStatics();
    bw::Config::Set("adLoadSeconds", 0.0);
    bw::Prefs::SetInt("IsAccepted", 1);
    bw::Prefs::SetInt("First Time", 1);
    GameData::SetCoins(kCoins);
    GameData::SetLevel(kLevel);
  }
  void End() {
    engine.reset();
    configServer.reset();
    pictureServer.reset();
    // Nothing of this run may arrive in the next one.
    for (int i = 0; i < 5000 && bw::Http::Pending() > 0; ++i) {
      bw::Http::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bw::AdNetworks::Reset();
    bw::Config::Clear();
    bw::Device::Reset();
  }

  // Starts both servers (routes must be made before) and the menu scene
  // with the addresses pointing at them.
  void Start(float configTimeoutSeconds = 30.f, float pictureTimeoutSeconds = 30.f) {
    config().Start();
    pictures().Start();
    bw::Config::Set("xmlUrlAndroid", config().Url(kConfigPath));
    bw::Config::Set("imagePathUrl", pictures().Base());
    bw::Config::Set("adConfigTimeoutSeconds", static_cast<double>(configTimeoutSeconds));
    bw::Config::Set("pictureTimeoutSeconds", static_cast<double>(pictureTimeoutSeconds));
    engine = std::make_unique<bw::Engine>();
    ASSERT_TRUE(engine->LoadSceneNow("Menu"));
    mark = bw::Log::Count();
  }

  // One frame, its duration added to `times` when given.
  void Frame(FrameTimes* times = nullptr) {
    auto t0 = std::chrono::steady_clock::now();
    engine->Step(1);
    if (times) times->ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  void Frames(int n, FrameTimes* times = nullptr) {
    for (int i = 0; i < n; ++i) Frame(times);
  }
  // Frames until `done` holds, sleeping 1 ms between them; false after
  // 20,000 frames (over 20 s of real time).
  bool FramesUntil(const std::function<bool()>& done, FrameTimes* times = nullptr) {
    for (int i = 0; i < 20000; ++i) {
      if (done()) return true;
      Frame(times);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  std::vector<std::string> Lines(const std::string& has) const {
    std::vector<std::string> out;
    for (const bw::LogLine& l : bw::Log::Since(mark))
      if (l.text.find(has) != std::string::npos) out.push_back(l.text);
    return out;
  }
  // The controller's start-up has parsed a document (served or packaged).
  bool Configured() const { return !Lines("Ads: configuration").empty(); }

  AdsDataHelper& helper() { return *AdsDataHelper::instance; }
  JMoreGameList& catalogue() { return *JMoreGameList::instance; }

  // What the player had stays as it was, and the scene still runs.
  void ExpectNothingLostAndStillRunning() {
    EXPECT_EQ(GameData::GetCoins(), kCoins);
    EXPECT_EQ(GameData::GetLevel(), kLevel);
    EXPECT_EQ(engine->ActiveSceneName(), "Menu");
    const uint64_t before = engine->frameCount();
    Frames(30);
    EXPECT_EQ(engine->frameCount(), before + 30);
    EXPECT_TRUE(JAdController::instance && AdsDataHelper::instance && JMoreGameList::instance);
  }

  static void Print(const char* what, const FrameTimes& t) {
    std::printf("  %-44s %4zu frames  median %6.3f ms  max %7.3f ms\n", what, t.ms.size(), t.Median(), t.Max());
  }
};

// A document of the given menu switch word whose games have the picture
// names a test serves: feature "feat", exit "exit", and the list "one",
// "two", "three" (no suffixes), the big-ad game "big".
inline std::string ServedDocument(const std::string& menuWord = "Admob") {
  auto game = [](const std::string& id) {
    return "comId:makers|appId:" + id + "|url:market://details?id=com.makers." + id + "|image:|show:Yes";
  };
  return "sno:7#comid:makers#appid:cinderloop#url:http://x#adspages:menu:" + menuWord +
         "|settings:0|levelSel:0|upgrade:0|store:0|loading:0|modeSel:0|levelCom:0|levelFail:0|gameWin:0|paused:0|"
         "other:0#adstiming:interstitial:60|video:15#exitgame:" +
         game("exit") + "#featuregame:" + game("feat") + "#bigadgame:" + game("big") + "#moregames:" + game("one") +
         "!" + game("two") + "!" + game("three") +
         "#rate:Yes#banner:Yes#cbanner:Yes#rewardedvideo:Yes#notification:Yes#share:Yes#visitor:here#unused:"
         "#versions:0.0.0#priority:Google;Unity;Facebook";
}
