#pragma once
// The house ads as the game builds them (presenter, components and pages),
// a configuration holder, an ad controller with the picture base address,
// and the loopback picture folder. Frames are stepped by hand; downloads
// need a little real time, so waiting for them sleeps between frames.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "houseads/BigAd2017.hpp"
#include "houseads/HouseAdsPages.hpp"
#include "houseads/JAdsHandler.hpp"
#include "houseads/JMoreGameList.hpp"
#include "houseads/SmallAd2017.hpp"
#include "houseads/PictureServer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"
#include "platform/net/Http.hpp"
#include "platform/ui/Image.hpp"

struct HouseAdsScene : ::testing::Test {
  PictureServer pictures;
  bw::Engine engine;
  AdsDataHelper* config = nullptr;
  JAdController* controller = nullptr;
  JAdsHandler* ads = nullptr;
  JMoreGameList* games = nullptr;
  BigAd2017* big = nullptr;
  SmallAd2017* small = nullptr;

  void SetUp() override {
    bw::Device::Reset();
    bw::Log::SetEcho(false);
    bw::Random::Seed(7);
    pictures.Start();
    {
      bw::Engine::ConstructionScope scope(engine);
      bw::GameObject& c = engine.CreateObject("AdController");
      config = &c.AddComponent<AdsDataHelper>();
      controller = &c.AddComponent<JAdController>();
      // Its start-up stays off: each test plays the configuration's arrival.
      controller->SetEnabled(false);
      controller->imagePathUrl = pictures.Base();
      ads = &HouseAdsPages::Build(engine);
    }
    games = ads->_moreGame2017.get();
    big = ads->_bigAd2017.get();
    small = ads->_smallAd2017.get();
    engine.Step(1);
  }
  void TearDown() override {
    // Nothing of this test may arrive in the next one.
    for (int i = 0; i < 2000 && bw::Http::Pending() > 0; ++i) {
      bw::Http::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bw::Config::Clear();
    bw::Device::Reset();
    bw::Log::SetEcho(true);
  }

  // The image shows a downloaded picture (not the placeholder, not nothing).
  static bool ShowsPicture(const bw::Image* img) {
    return img && img->picture && img->picture != HouseAdsPages::Placeholder();
  }
  static MoreGameDetail Game(const std::string& appId, const std::string& extra = "", bool showAds = true) {
    return {"com." + appId, appId, "market://details?id=com.makers." + appId, extra, showAds};
  }

  // Steps 1/60 s frames until `done` holds (true), giving up after 20,000
  // frames (over 10 s of real time on a busy machine).
  bool FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000; ++i) {
      if (done()) return true;
      engine.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  // The configuration arrived: the ad controller starts the house ads.
  void StartHouseAds() { ads->InitializeHouseAds(); }
  // Starts them and waits for the catalogue's hand-over with every download
  // ended and delivered.
  void StartAndSettle() {
    StartHouseAds();
    ASSERT_TRUE(FramesUntil([&] { return games->isExitPicReady && bw::Http::Pending() == 0; }));
    for (int i = 0; i < 20; ++i) {
      engine.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};
