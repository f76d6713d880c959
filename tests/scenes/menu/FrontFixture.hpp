#pragma once
// The real front-end scenes ("Splash", "SignInPage", "Menu") on a headless
// engine stepped by hand at the driver's frame rate, with a fresh in-memory
// store, a set device clock and seeded random numbers. Buttons are touched
// by their binding labels through the same hit test a finger uses, so a
// button that is covered, off screen or switched off cannot be tapped.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ads/JAllCalls.hpp"
#include "frontend/Menu.hpp"
#include "frontend/PageTween.hpp"
#include "frontend/PopUpManager.hpp"
#include "frontend/SoundManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Clock.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/ui/UiInput.hpp"

struct FrontScene : ::testing::Test {
  std::unique_ptr<bw::Engine> engine;
  static constexpr const char* kNow = "2026-03-01T12:00:00Z";

  void SetUp() override {
    bw::Log::SetEcho(false);
    bw::Prefs::DeleteAll();
    bw::Random::Seed(20260301);
    bw::Device::Reset();
    bw::Device::SetScreenSize(1280, 720);
    JAllCalls::ResetStatics();
    Menu::ResetStatics();
    SetClock(kNow);
  }
  void TearDown() override {
    engine.reset();
    bw::Clock::Reset();
    bw::Config::Clear();
    bw::Device::Reset();
  }

  static void SetClock(const std::string& utc) { bw::Clock::SetUtc(*bw::Clock::ParseUtc(utc)); }
  static std::string HoursAfter(const std::string& utc, double hours) {
    auto t = *bw::Clock::ParseUtc(utc) + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                            std::chrono::duration<double, std::ratio<3600>>(hours));
    return bw::Clock::FormatUtc(t);
  }

  // Loads `scene` as a player reaches it and lets its first frames run.
  void Open(const std::string& scene) {
    engine.reset();
    engine = std::make_unique<bw::Engine>();
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    engine->Step(2);
  }
  // The menu of a returning player ("First Time" 1) who claimed a reward an
  // hour ago, so it opens on the main page; with `putAway` the pop-ups its
  // start may bring up are closed as a player closes them.
  void OpenMenu(bool putAway = true) {
    bw::Prefs::SetInt("First Time", 1);
    if (!bw::Prefs::HasKey("claimedRewardTime")) bw::Prefs::SetString("claimedRewardTime", HoursAfter(kNow, -1));
    Open("Menu");
    Seconds(1);
    if (putAway) PutPopUpsAway();
  }
  void PutPopUpsAway() {
    for (int i = 0; i < 4 && Tap("PopUpManager.ButtonClose").empty(); ++i) Seconds(1);
    if (Tap("PopUpManager.RateBackClick").empty()) Seconds(1);
  }

  Menu& menu() { return *Menu::instance; }
  PopUpManager& popUps() { return *PopUpManager::instance; }
  void Seconds(float s) { engine->StepSeconds(s); }
  std::string Scene() const { return engine->ActiveSceneName(); }

  bw::GameObject* Touchable(const std::string& label) {
    auto& ui = engine->Service<bw::UiInput>();
    for (bw::GameObject* o : ui.FindByBinding(label))
      if (ui.WhyNotTouchable(*o).empty()) return o;
    return nullptr;
  }
  // "" when a touch clicked it, else why not (of the first button so bound).
  std::string Tap(const std::string& label) {
    auto& ui = engine->Service<bw::UiInput>();
    if (bw::GameObject* o = Touchable(label)) return ui.Tap(*o);
    auto found = ui.FindByBinding(label);
    return found.empty() ? "no button " + label : ui.WhyNotTouchable(*found.front());
  }
  // Taps and lets the page motions finish.
  void TapAndSettle(const std::string& label) {
    ASSERT_EQ(Tap(label), "") << label;
    Seconds(1);
  }

  // A page is up when its root is active and its sliding content rests at home.
  static bool Up(const PageTween* page) {
    if (!page || !page->gameObject().activeInHierarchy()) return false;
    for (const TweenComponentDetail& d : page->tweeContents)
      if (d.tweenType == TweenType::moveTo && d.tweenObj && d.tweenObj->transform().localPosition().Length() > 1)
        return false;
    return true;
  }
  static bool Up(const bw::Ref<PageTween>& page) { return Up(page.get()); }

  static bool Playing(const std::string& sound) {
    if (SoundManager* m = SoundManager::instance.get())
      for (const Sound& s : m->sounds)
        if (s.name == sound) return s.source && s.source->IsPlaying();
    return false;
  }
};
