#pragma once
// The ad framework on a hand-stepped engine: the facade, the controller with
// its configuration holder, the adapters under "adsParent" (each may be left
// out), the house-ad presenter, and a recorder that stands for the level run
// (reward routes) and the notification component (toasts). The simulated
// networks answer loads in the next frame unless a test says otherwise.
//
// By default the controller's own start-up sequence does not run (the
// component starts disabled) and Configure() does its steps directly, so
// game times are exact; StartUp tests enable it and wait for the document.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "ads/JFacebookAds.hpp"
#include "ads/JGoogleAds.hpp"
#include "ads/JReceivers.hpp"
#include "ads/JRewardVideoHandler.hpp"
#include "ads/JUnityAds.hpp"
#include "houseads/BigAd2017.hpp"
#include "houseads/JAdsHandler.hpp"
#include "houseads/JMoreGameList.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/sdk/AdMobAds.hpp"
#include "platform/sdk/AdMobRewardedVideo.hpp"
#include "platform/sdk/AdNetworks.hpp"
#include "platform/sdk/AudienceAds.hpp"

// Stands for the level run and the notification component.
class AdRecorder : public bw::Component, public JRewardReceiver, public JToastReceiver {
  BW_CLASS(AdRecorder)
 public:
  int paidByDelay = 0, failed = 0, paid = 0;
  std::vector<std::string> toasts;
  void OnCreate() override {
    JReceivers::levelRun.Set(*this, *this);
    JReceivers::toast.Set(*this, *this);
  }
  void OnDestroy() override {
    JReceivers::levelRun.Clear(*this);
    JReceivers::toast.Clear(*this);
  }
  void CallBackRewardByDelay() override { ++paidByDelay; }
  void CallBackRewardFailed() override { ++failed; }
  void CallBackReward() override { ++paid; }
  void ToastMessage(const std::string& msg) override { toasts.push_back(msg); }
};

// A document with every switch on and the given pages, timing and priorities.
inline std::string AdDocument(const std::string& pages = "menu:ad", const std::string& timing = "i:120|v:30",
                              const std::string& priority = "Google;Unity;Facebook",
                              const std::string& versions = "v:0.0.0") {
  return "sno:1#c:x#a:cinderloop#u:http://x#p:" + pages + "#t:" + timing +
         "#e:c:x|a:y|u:http://e|i:e|s:Yes#f:c:x|a:y|u:http://f|i:f|s:Yes#b:c:x|a:y|u:http://b|i:b|s:Yes"
         "#m:c:x|a:y|u:http://m|i:m|s:Yes#r:Yes#b:Yes#cb:Yes"
         "#rv:Yes#n:Yes#s:Yes#v:here#-:#" +
         versions + "#p:" + priority;
}

// Which parts a fixture builds.
struct AdParts {
  bool google = true, unity = true, facebook = true, applovin = true;
  bool startUp = false;  // let the controller run its own start-up sequence
};

struct AdsFixture : ::testing::Test {
  std::unique_ptr<bw::Engine> engine;
  JAdController* controller = nullptr;
  AdsDataHelper* helper = nullptr;
  AdRecorder* recorder = nullptr;
  JAdsHandler* presenter = nullptr;
  bw::GameObject* adsParent = nullptr;
  int mark = 0;

  void SetUp() override {
    bw::Log::SetEcho(false);
    bw::Prefs::DeleteAll();
    bw::Device::Reset();
    bw::Config::Clear();
    bw::Random::Seed(7);
    bw::AdNetworks::Reset();
    bw::AdMobAds::Reset();
    bw::AudienceAds::Reset();
    bw::AdMobRewardedVideo::Instance().Reset();
    bw::AudioDevice::SetMasterVolume(1.f);
    JAdController::ResetStatics();
    JAllCalls::ResetStatics();
    bw::Config::Set("adLoadSeconds", 0.0);
    bw::Prefs::SetInt("IsAccepted", 1);
    mark = bw::Log::Count();
  }
  void TearDown() override {
    engine.reset();
    bw::AdNetworks::Reset();
    bw::Config::Clear();
  }

  void Build(AdParts parts = {}) {
    engine = std::make_unique<bw::Engine>();
    bw::Engine::ConstructionScope scope(*engine);
    engine->CreateObject("Services").AddComponent<JAllCalls>();
    recorder = &engine->CreateObject("Recorder").AddComponent<AdRecorder>();
    bw::GameObject& root = engine->CreateObject("JAdController");
    controller = &root.AddComponent<JAdController>();
    controller->defaultServerData = JAdController::PackagedDocument();
    controller->SetEnabled(parts.startUp);
    helper = &root.AddComponent<AdsDataHelper>();
    adsParent = &engine->CreateObject("adsParent", &root.transform());
    if (parts.google) engine->CreateObject("JGoogleAds", &adsParent->transform()).AddComponent<JGoogleAds>();
    if (parts.unity) engine->CreateObject("JUnityAds", &adsParent->transform()).AddComponent<JUnityAds>();
    if (parts.facebook) engine->CreateObject("JFacebookAds", &adsParent->transform()).AddComponent<JFacebookAds>();
    if (parts.applovin)
      engine->CreateObject("JRewardVideoHandler", &adsParent->transform()).AddComponent<JRewardVideoHandler>();
    adsParent->SetActive(false);
    bw::GameObject& houseAds = engine->CreateObject("JAdsHandler", &root.transform());
    houseAds.AddComponent<BigAd2017>();
    houseAds.AddComponent<JMoreGameList>();
    presenter = &houseAds.AddComponent<JAdsHandler>();
    presenter->adsParent = adsParent;
  }

  // The start-up steps after the document arrived, done directly.
  void Configure(const std::string& document) {
    controller->adsHelper = helper;
    controller->previousTime = Now();
    controller->Configure(document);
    if (controller->ShouldEnableAds()) {
      JAdController::shouldEnableAds = true;
      adsParent->SetActive(true);
      controller->InitializeAds();
    }
  }

  // Steps until the controller's start-up sequence has parsed a document.
  bool AwaitStartUp() {
    for (int i = 0; i < 3000; ++i) {
      if (Logged("Ads: configuration")) {
        engine->Step(1);
        return true;
      }
      engine->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  float Now() const { return static_cast<float>(engine->time()); }
  void Frames(int n) { engine->Step(n); }
  // Steps whole frames until game time reaches `t`.
  void StepTo(float t) {
    while (engine->time() + 1e-4 < t) engine->Step(1);
  }

  bw::AdNetworkState Net(const char* name) { return bw::AdNetworks::State(name); }
  int Shows(const char* name, bw::AdKind k) { return Net(name).kinds[static_cast<int>(k)].shows; }
  int AllShows() {
    int n = 0;
    for (const char* net : {"admob", "vendor", "audience"})
      for (int k = 0; k < 3; ++k) n += Net(net).kinds[k].shows;
    return n;
  }
  // Closes the full-screen ad on screen (as its close control does) and lets its events out.
  void CloseAd() {
    bw::AdNetworks::CloseShowing();
    Frames(1);
  }

  std::vector<std::string> Lines(const std::string& has) {
    std::vector<std::string> out;
    for (const bw::LogLine& l : bw::Log::Since(mark))
      if (l.text.find(has) != std::string::npos) out.push_back(l.text);
    return out;
  }
  bool Logged(const std::string& has) { return !Lines(has).empty(); }
  // The last decision line ("Ads: ...").
  std::string LastDecision() {
    std::string last;
    for (const bw::LogLine& l : bw::Log::Since(mark))
      if (l.text.rfind("Ads: ", 0) == 0) last = l.text;
    return last;
  }
};
