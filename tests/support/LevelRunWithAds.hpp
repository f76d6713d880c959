#pragma once
// A level run with the ad framework live: the simulated networks fresh, ads
// loading at once, and no configuration server, so the packaged document
// decides what is shown.
#include <chrono>
#include <string>
#include <thread>

#include "ads/JAdController.hpp"
#include "platform/sdk/AdMobAds.hpp"
#include "platform/sdk/AdMobRewardedVideo.hpp"
#include "platform/sdk/AdNetworks.hpp"
#include "platform/sdk/AudienceAds.hpp"
#include "support/LevelRunFixture.hpp"
#include "support/LoopbackServer.hpp"

struct LevelRunWithAds : LevelRun {
  void SetUp() override {
    LevelRun::SetUp();
    keepAdFramework = true;
    bw::AdNetworks::Reset();
    bw::AdMobAds::Reset();
    bw::AudienceAds::Reset();
    bw::AdMobRewardedVideo::Instance().Reset();
    JAdController::ResetStatics();
    bw::Config::Set("adLoadSeconds", 0.0);
    bw::Config::Set("xmlUrlAndroid", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x.php");
    bw::Prefs::SetInt("IsAccepted", 1);
  }
  void TearDown() override {
    LevelRun::TearDown();
    bw::AdNetworks::Reset();
  }

  // After Start: frames until the ad configuration is read, then two more,
  // in which the networks load their ads.
  void AwaitAds() {
    bool configured = false;
    for (int i = 0; i < 2000 && !configured; ++i) {
      Frames(1);
      for (const bw::LogLine& l : bw::Log::Since(0))
        configured = configured || l.text.rfind("Ads: configuration", 0) == 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(configured);
    Frames(2);
  }
};
