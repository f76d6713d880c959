// The level run's set-up, help, pause and loading, driven through its buttons.
#include "support/LevelRunFixture.hpp"

#include <sys/stat.h>

#include <map>

#include "frontend/Settings.hpp"
#include "game/BikeFactory.hpp"
#include "game/GostController.hpp"
#include "game/RunClock.hpp"
#include "platform/device/Device.hpp"

// Plays the in-game scene as a player would: each test starts a run, presses buttons by name,
// steps the engine by frames or seconds, and then reads the pages, the bike, the clock and the
// stored values. Two kinds of time matter throughout. Game time stops when the time scale is 0, as
// behind the help and pause pages, while the panels keep sliding on real time. Loading runs on
// game time, so leaving a pause has to restore the scale first.
TEST_F(LevelRun, AFirstStartWaitsBehindTheHelpPageUntilItIsClosed) {
  Start(0, /*firstTime=*/true);
  EXPECT_EQ(engine->timeScale(), 0.f);
  // Game time, which must not advance while the scale is 0, although the engine goes on stepping
  // frames.
  const double frozenAt = engine->time();
  Seconds(0.5f);
  // The panel slides in on real time while the game stands still.
  EXPECT_EQ(gm().helpPage->transform().localPosition(), bw::Vec3(0, 0, 0));
  EXPECT_EQ(engine->time(), frozenAt);
  // Opening the page does not mark the help as seen; only closing it stores the 1 checked below.
  EXPECT_EQ(bw::Prefs::GetInt("First Time", 0), 0);

  ASSERT_EQ(Tap("GameManager.HelpDeTween"), "");
  Seconds(0.5f);
  EXPECT_EQ(engine->timeScale(), 1.f);
  EXPECT_GT(engine->time(), frozenAt);
  EXPECT_EQ(gm().helpPage->transform().localPosition(), bw::Vec3(-3290, -3290, 0));
  EXPECT_EQ(bw::Prefs::GetInt("First Time", 0), 1);

  // The next run starts riding at once.
  ASSERT_TRUE(engine->LoadSceneNow("InGame"));
  Frames(30);
  EXPECT_EQ(engine->timeScale(), 1.f);
  EXPECT_EQ(gm().helpPage->transform().localPosition(), bw::Vec3(-3290, -3290, 0));
}

TEST_F(LevelRun, TheRunIsBuiltFromTheStoredSelection) {
  GameData::SetBikeNo(2);
  Start(4);
  // The label counts from 1, the stored index from 0.
  EXPECT_EQ(gm().levelText->text, "Level 5");
  ASSERT_TRUE(gm().playercontroller);
  EXPECT_EQ(gm().playercontroller->gameObject().name(), BikeFactory::BikeName(2));
  ASSERT_TRUE(gm().ghostSelected);
  EXPECT_TRUE(gm().ghostSelected->gameObject().activeInHierarchy());
  EXPECT_NE(engine->Find("Level Gap Jump"), nullptr);
  // The audio switches know which in-game track to restart.
  ASSERT_TRUE(Settings::levelMusicIndex);
  EXPECT_EQ(Settings::levelMusicIndex(), gm().inGameMusicIndex);
  EXPECT_TRUE(Playing("InGame" + std::to_string(gm().inGameMusicIndex)));
  EXPECT_TRUE(bw::Device::NeverSleep());
  // The score is written straight into the run's state; one frame is enough for the label to
  // follow.
  gm().runState.score = 250;
  Frames(1);
  EXPECT_EQ(gm().scoreText->text, "Score: 250");
}

TEST_F(LevelRun, TheSceneRidesTheRunItIsHandedAndARetryRidesItAgain) {
  // A fatal failure inside Start returns only from Start, so it has to be caught here to end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(Start(RunSetup{.level = 4, .bike = 2, .ghost = 3}));
  // Used for the first start and again after the retry, so both are held to exactly the same run.
  auto ridesTheHandedRun = [&](const char* when) {
    EXPECT_EQ(gm().levelText->text, "Level 5") << when;
    EXPECT_NE(engine->Find("Level Gap Jump"), nullptr) << when;
    ASSERT_TRUE(gm().playercontroller) << when;
    EXPECT_EQ(gm().playercontroller->gameObject().name(), BikeFactory::BikeName(2)) << when;
    // Compares the objects themselves: the chosen ghost must be entry 3 of this bike's own
    // characters, not merely one like it.
    EXPECT_EQ(gm().ghostSelected.get(), gm().playercontroller->characters[3].get()) << when;
    EXPECT_EQ(gm().runClock->level(), 4) << when;
  };
  ridesTheHandedRun("handed");
  // The player's stored choice is neither read nor written.
  EXPECT_EQ(GameData::GetLevel(), 0);
  EXPECT_EQ(GameData::GetBikeNo(), 1);
  EXPECT_EQ(GameData::GetPlayerNo(), 1);

  ASSERT_EQ(Tap("GameManager.ShowPause"), "");
  Seconds(0.3f);
  ASSERT_EQ(Tap("GameManager.Retry(pause)"), "");
  Seconds(3.8f);
  ridesTheHandedRun("after a retry");
  EXPECT_EQ(GameData::GetLevel(), 0);
}

TEST_F(LevelRun, AFocusLossPausesARunBeingRiddenAndNothingElse) {
  struct Case {
    const char* when;
    // A plain function pointer, which the lambdas can turn into because they capture nothing; the
    // test is passed in instead.
    void (*before)(LevelRun&);
    bool pauses;
  };
  const Case cases[] = {
      {"riding", [](LevelRun&) {}, true},
      {"on the completion page", [](LevelRun& t) { t.gm().LevelCompleteByTime(); t.Seconds(3.2f); }, false},
      {"loading after a failed run",
       [](LevelRun& t) {
         t.gm().LevelFailedByTime();
         t.Seconds(2.1f);
         // The tap starts loading, and the focus is lost 0.5 s later, well within the 3.65 s the
         // loading takes.
         ASSERT_EQ(t.Tap("GameManager.Retry(level failed)"), "");
         t.Seconds(0.5f);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Start();
    // The throttle is held down, so a bike that was not really frozen would have moved by the time
    // its position is compared.
    ASSERT_EQ(Press("GameManager.Accelerate"), "");
    Seconds(1.f);
    c.before(*this);
    const float clockAt = gm().runClock->seconds();
    const float x = gm().playercontroller->body->position().x;
    engine->SetFocus(false);
    Seconds(1.f);
    // The page has to be visible and to have slid to the centre; one parked off the screen does
    // not count as a pause.
    EXPECT_EQ(Shown(gm().pausePage) && gm().pausePage->transform().localPosition() == bw::Vec3(0, 0, 0), c.pauses);
    EXPECT_EQ(engine->timeScale(), c.pauses ? 0.f : 1.f);
    if (c.pauses) {
      // The run stands still behind the page: the clock with it.
      EXPECT_EQ(gm().runClock->seconds(), clockAt);
      EXPECT_EQ(gm().playercontroller->body->position().x, x);
      EXPECT_FALSE(Shown(gm().uiInGame));
    }
    engine->SetFocus(true);
    Frames(2);
    EXPECT_EQ(engine->timeScale(), c.pauses ? 0.f : 1.f) << "the focus coming back resumes nothing by itself";
  }
}

TEST_F(LevelRun, PauseHoldsPhysicsAndGameTimeWhileThePanelStillMoves) {
  Start();
  ASSERT_EQ(Press("GameManager.Accelerate"), "");
  Seconds(1.f);
  // The save-me page would open about 1.5 s later. The pause lasts 3 s, so a call running on real
  // time would open it during the pause, while one on game time opens it within the 1.6 s after
  // the resume.
  gm().ShowSaveMeByTime();  // a delayed call that must wait out the pause
  ASSERT_EQ(Tap("GameManager.ShowPause"), "");
  const bw::Vec3 bikeAt = gm().playercontroller->body->position();
  const double gameTime = engine->time();
  Seconds(3.f);
  EXPECT_EQ(engine->timeScale(), 0.f);
  EXPECT_EQ(gm().pausePage->transform().localPosition(), bw::Vec3(0, 0, 0));
  EXPECT_FALSE(Shown(gm().uiInGame));
  EXPECT_EQ(gm().playercontroller->body->position(), bikeAt);
  EXPECT_EQ(engine->time(), gameTime);
  EXPECT_FALSE(gm().saveMePage->gameObject().activeSelf());

  // Settings and back keep the game paused.
  ASSERT_EQ(Tap("GameManager.ButtonSettings"), "");
  Seconds(0.3f);
  EXPECT_EQ(gm().settingsPage->transform().localScale(), bw::Vec3(1, 1, 1));
  EXPECT_EQ(gm().pausePage->transform().localPosition(), bw::Vec3(0, 3084, 0));
  // Also shows that buttons on the settings page respond while the time scale is 0.
  ASSERT_EQ(Tap("Settings.OnBtnClick(music)"), "");
  EXPECT_FALSE(Settings::GetAudio("music"));
  ASSERT_EQ(Tap("GameManager.ButtonSettingsBack"), "");
  Seconds(0.3f);
  // A height of 0 folds the settings page flat, which is its closed state.
  EXPECT_EQ(gm().settingsPage->transform().localScale(), bw::Vec3(1, 0, 1));
  EXPECT_EQ(engine->timeScale(), 0.f);

  ASSERT_EQ(Tap("GameManager.Resume"), "");
  Seconds(1.6f);
  EXPECT_EQ(engine->timeScale(), 1.f);
  // The save-me page may already have replaced the in-game controls by now, so either is accepted.
  EXPECT_TRUE(Shown(gm().uiInGame) || gm().saveMePage->gameObject().activeSelf());
  EXPECT_NE(gm().playercontroller->body->position(), bikeAt);
  EXPECT_TRUE(gm().saveMePage->gameObject().activeSelf());
}

TEST_F(LevelRun, RetryFromPauseRestoresTheTimeScaleAndReloadsAfterTheLoadingSequence) {
  Start();
  ASSERT_EQ(Tap("GameManager.ShowPause"), "");
  Seconds(0.5f);
  // Turns false when the old scene is destroyed, which is how the loop below notices the reload.
  bw::Ref<GameManager> before = &gm();
  ASSERT_EQ(Tap("GameManager.Retry(pause)"), "");
  // Must be restored at once: the loading sequence waits on game time and would never end with the
  // scale at 0.
  EXPECT_EQ(engine->timeScale(), 1.f);
  EXPECT_TRUE(gm().loadingPage->gameObject().activeSelf());
  const double from = engine->time();
  // Limited to 300 frames, so a scene that never reloads fails the check below and does not hang.
  for (int i = 0; i < 60 * 5 && before; ++i) Frames(1);
  ASSERT_FALSE(before) << "the scene was not reloaded";
  EXPECT_EQ(engine->ActiveSceneName(), "InGame");
  // 0.4 + 0.25 + 3 s of game time, ended in the first frame past them.
  EXPECT_GE(engine->time() - from, 3.65 - 1e-4);
  EXPECT_LT(engine->time() - from, 3.65 + 2.0 / 60);
}

TEST_F(LevelRun, AFailedRetryKeepsTheLevelAndStopsTheFailureMusic) {
  Start(3);
  gm().LevelFailedByTime();
  EXPECT_TRUE(Playing("LevelFailedBG"));
  EXPECT_FALSE(Playing("EngineSound"));
  Seconds(2.1f);
  ASSERT_TRUE(Shown(gm().levelFailedPage));
  ASSERT_EQ(Tap("GameManager.Retry(level failed)"), "");
  // The page is hidden as soon as the tap is handled, before loading has finished.
  EXPECT_FALSE(gm().levelFailedPage->activeSelf());
  EXPECT_FALSE(Playing("LevelFailedBG"));
  Seconds(3.8f);
  EXPECT_EQ(GameData::GetLevel(), 3);
  EXPECT_EQ(gm().levelText->text, "Level 4");
}

TEST_F(LevelRun, AMissingOrBrokenLevelFileFallsBackToTheSafeLevel) {
  namespace fs = std::filesystem;
  const fs::path broken = fs::temp_directory_path() / ("bw-level-broken-" + std::to_string(::getpid()));
  const fs::path empty = fs::temp_directory_path() / ("bw-level-empty-" + std::to_string(::getpid()));
  fs::create_directories(broken);
  fs::create_directories(empty);
  std::ofstream(broken / "level00.json") << R"({"name": "Broken", "pieces": [{"tag": "Lava", "position": [0, 0], "size": [1, 1]}]})";
  // Ground a continent thick (the bike would fall through it), a number past
  // a double's range, a FIFO and a directory where the level file should be.
  const std::string pieces = R"({"tag": "Finish", "position": [50, 0], "size": [1, 4]},
      {"tag": "FinalPlane", "position": [0, -30], "size": [400, 1]}]})";
  std::map<std::string, fs::path> odd;
  for (const char* kind : {"absurd", "overflow", "fifo", "directory"}) {
    odd[kind] = fs::temp_directory_path() / ("bw-level-" + std::string(kind) + "-" + std::to_string(::getpid()));
    fs::create_directories(odd[kind]);
  }
  std::ofstream(odd["absurd"] / "level00.json")
      << R"({"name": "Absurd", "pieces": [{"tag": "Ground", "surface": [[-20, 0], [80, 0]], "thickness": 1e308}, )" + pieces;
  std::ofstream(odd["overflow"] / "level00.json")
      << R"({"name": "Overflow", "pieces": [{"tag": "Ground", "position": [0, -1], "size": [100, 1e400]}, )" + pieces;
  ASSERT_EQ(::mkfifo((odd["fifo"] / "level00.json").c_str(), 0600), 0);
  fs::create_directories(odd["directory"] / "level00.json");
  struct Case {
    fs::path folder;
    int level;
  };
  // The folder of the broken level holds only level00.json, so level 7 tests a missing file beside
  // a bad one, and the empty folder tests a missing level 0.
  for (const Case& c : {Case{broken, 0}, Case{broken, 7}, Case{empty, 0}, Case{odd["absurd"], 0},
                        Case{odd["overflow"], 0}, Case{odd["fifo"], 0}, Case{odd["directory"], 0}}) {
    SCOPED_TRACE(c.folder.string() + " level " + std::to_string(c.level));
    // Set before the run starts, since the level is loaded during the start.
    bw::Config::Set("levelFolder", c.folder.string());
    const int mark = bw::Log::Count();
    Start(c.level);
    EXPECT_NE(engine->Find("Level Safe"), nullptr);
    int errors = 0;
    for (const bw::LogLine& l : bw::Log::Since(mark)) errors += l.level == bw::LogLevel::Error ? 1 : 0;
    // Exactly one error: the problem is reported, and it is not reported again while the
    // replacement level is being set up.
    EXPECT_EQ(errors, 1);
    // One second of riding shows that the fallback can be played: the bike has neither crashed nor
    // dropped below the ground.
    Seconds(1.f);
    EXPECT_FALSE(gm().runState.crash);
    EXPECT_GT(gm().playercontroller->body->position().y, 0.f);  // on the ground, not through it
  }
  for (auto& [kind, dir] : odd) fs::remove_all(dir);
}
