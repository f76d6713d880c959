#pragma once
// A level run in the real "InGame" scene, stepped by hand at the driver's
// frame rate, with a fresh in-memory preference store and seeded random
// numbers. Buttons are found and touched by their binding labels, through
// the same hit test a finger uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ads/JAllCalls.hpp"
#include "frontend/PageTween.hpp"
#include "frontend/SoundManager.hpp"
#include "progress/GameData.hpp"
#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/RunSetup.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiInput.hpp"
#include "support/TempFolder.hpp"

struct LevelRun : ::testing::Test {
  std::unique_ptr<bw::Engine> engine;
  // Keep the scene's ad framework (the simulated networks answer) rather
  // than answering for the networks in the test.
  bool keepAdFramework = false;

  void SetUp() override {
    bw::Log::SetEcho(false);
    bw::Prefs::DeleteAll();
    bw::Random::Seed(20261222);
    JAllCalls::ResetStatics();
  }
  void TearDown() override {
    engine.reset();
    bw::Config::Clear();
  }

  // Loads the scene as a player reaches it; `firstTime` leaves "First Time" unset.
  void Start(int level = 0, bool firstTime = false) {
    GameData::SetLevel(level);
    Load(std::nullopt, firstTime);
  }
  // Loads the scene handed `run`, as the level checker does.
  void Start(const RunSetup& run) { Load(run, false); }

  void Load(std::optional<RunSetup> run, bool firstTime) {
    if (!firstTime) bw::Prefs::SetInt("First Time", 1);
    engine = std::make_unique<bw::Engine>();
    if (run) RunRequest::Ask(*engine, *run);
    ASSERT_TRUE(engine->LoadSceneNow("InGame"));
    // These tests answer for the ad networks themselves (JAllCalls::CallBackVideo
    // and CallBackVideoFailed), so the scene's ad framework is taken out.
    bw::GameObject* ads = keepAdFramework ? nullptr : engine->Find("JAdController");
    if (ads) {
      ads->SetActive(false);
      engine->Destroy(*ads);
    }
    engine->Step(2);
    ASSERT_TRUE(GameManager::instance);
  }

  GameManager& gm() { return *GameManager::instance; }
  void Seconds(float s) { engine->StepSeconds(s); }
  void Frames(int n) { engine->Step(n); }

  bw::GameObject* Button(const std::string& label) {
    auto found = engine->Service<bw::UiInput>().FindByBinding(label);
    return found.empty() ? nullptr : found.front();
  }
  // "" when the tap clicked the button, else why not.
  std::string Tap(const std::string& label) {
    bw::GameObject* b = Button(label);
    return b ? engine->Service<bw::UiInput>().Tap(*b) : "no button " + label;
  }
  std::string Press(const std::string& label) {
    bw::GameObject* b = Button(label);
    return b ? engine->Service<bw::UiInput>().Press(*b) : "no button " + label;
  }

  static bool Shown(const bw::Ref<bw::GameObject>& o) { return o && o->activeInHierarchy(); }
  static bool Playing(const std::string& sound) {
    if (SoundManager* m = SoundManager::instance.get())
      for (const Sound& s : m->sounds)
        if (s.name == sound) return s.source && s.source->IsPlaying();
    return false;
  }
  float Fill() { return gm().saveMeTimer->fillAmount(); }

  // A level folder of one test level (index 0): flat ground, a checkpoint gate
  // at 8 m and a wall at 30 m that no bike gets over.
  void UseWallLevel() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bw-level-wall-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    RemoveAtExit(dir);
    std::ofstream(dir / "level00.json") << R"({"name": "Wall", "pieces": [
      {"tag": "Ground", "surface": [[-20, 0], [120, 0]], "thickness": 2},
      {"tag": "Checkpoint", "position": [8, 0], "size": [1, 4, 4]},
      {"tag": "Obstacles", "position": [30, 2], "size": [1, 4, 4]},
      {"tag": "Finish", "position": [110, 0], "size": [1, 4, 4]},
      {"tag": "FinalPlane", "position": [50, -30], "size": [400, 1, 40]}]})";
    bw::Config::Set("levelFolder", dir.string());
  }

  // Holds the throttle (as a finger would) until the bike crashes.
  void RideIntoTheWall() {
    ASSERT_EQ(Press("GameManager.Accelerate"), "");
    for (int i = 0; i < 60 * 20 && !gm().runState.crash; ++i) Frames(1);
    ASSERT_TRUE(gm().runState.crash) << "the bike never reached the wall";
  }
};
