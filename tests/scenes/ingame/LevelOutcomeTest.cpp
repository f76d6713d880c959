// Completion, failure and the save-me offer, from the detectors' reports (or
// a real crash into a wall) to the pages, the coins and the respawn.
#include "support/LevelRunFixture.hpp"

#include "frontend/PopUpManager.hpp"
#include "frontend/SoundNames.hpp"
#include "game/LevelLibrary.hpp"

namespace {
std::string Str(int v) { return std::to_string(v); }
}  // namespace

// The reward is 150 to 249 coins plus half the score, rounded down: a score of 301 adds 150, so
// the reward lies from 300 to 399. Indexes count from 0, so level 11 is the last of the twelve and
// has nothing to unlock.
TEST_F(LevelRun, CompletionPaysOnceUnlocksTheNextLevelAndOffersTheDoubleReward) {
  struct Case {
    int level;
    int score;
    bool unlocksNext;
  };
  for (const Case& c : {Case{0, 0, true}, Case{9, 301, true}, Case{10, 301, true}, Case{11, 57, false}}) {
    SCOPED_TRACE("level " + Str(c.level) + " score " + Str(c.score));
    // Coins and unlocks are stored, so without this a level opened by an earlier case could pass
    // for one opened by this case.
    bw::Prefs::DeleteAll();
    // A purse that is not empty shows that the reward is added to the balance and does not replace
    // it.
    GameData::SetCoins(40);
    Start(c.level);
    gm().runState.score = c.score;
    gm().LevelCompleteByTime();
    gm().LevelCompleteByTime();  // the rider brushing the finish twice
    // The amount is settled as soon as the run completes, though the coins are paid only when the
    // page opens.
    const int reward = gm().rewardCoins;
    EXPECT_GE(reward - c.score / 2, 150);
    EXPECT_LT(reward - c.score / 2, 250);
    EXPECT_EQ(gm().rewardText->text, Str(reward));
    EXPECT_EQ(gm().levelCompleteScoreText->text, Str(c.score));
    EXPECT_EQ(gm().totalText->text, "-");
    EXPECT_FALSE(Shown(gm().uiInGame));

    // This check and the next stand just before and just after the 3 s at which the page opens.
    // The balance must still be 40 before it and include the reward after it.
    Seconds(2.9f);
    EXPECT_FALSE(Shown(gm().levelCompletePage));
    EXPECT_EQ(GameData::GetCoins(), 40);
    Seconds(0.2f);
    EXPECT_TRUE(Shown(gm().levelCompletePage));
    EXPECT_EQ(GameData::GetCoins(), 40 + reward);
    EXPECT_EQ(GameData::IsLevelUnlock(c.level + 1), c.unlocksNext);
    EXPECT_TRUE(Shown(gm().claim2xBtn));
    EXPECT_FALSE(Shown(gm().nextLevelBtn));
    // Brings the total to 6.2 s after the finish. By then the offer to double the reward has given
    // way to the button for the next level, and the balance has not moved again.
    Seconds(3.1f);
    EXPECT_FALSE(Shown(gm().claim2xBtn));
    EXPECT_TRUE(Shown(gm().nextLevelBtn));
    EXPECT_EQ(GameData::GetCoins(), 40 + reward);
  }
}

TEST_F(LevelRun, TheSameSeedGivesTheSameReward) {
  int rewards[2];
  for (int& r : rewards) {
    // Seeded before the scene starts, so any random draw made during the start is repeated as well
    // as the one for the reward.
    bw::Random::Seed(99);
    Start();
    gm().RewardPlayer();
    r = gm().rewardCoins;
  }
  EXPECT_EQ(rewards[0], rewards[1]);
}

TEST_F(LevelRun, AWatchedDoubleRewardVideoPaysOnceMoreAndAFailedOnePaysNothing) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "not watched");
    bw::Prefs::DeleteAll();
    Start();
    gm().LevelCompleteByTime();
    Seconds(3.1f);
    const int reward = gm().rewardCoins;
    // The stored values were just deleted, so the purse holds the reward and nothing else. This is
    // why the doubled balance below is exactly 2 * reward.
    ASSERT_EQ(GameData::GetCoins(), reward);
    ASSERT_EQ(Tap("GameManager.ButtonClaim2x"), "");
    // Records what the video was asked for, since the report that comes back carries no such
    // detail.
    EXPECT_EQ(gm().rewardType, "Claim2X");
    // No ad network in this build: the test answers for it.
    if (watched) JAllCalls::CallBackVideo();
    else JAllCalls::CallBackVideoFailed();
    Seconds(0.3f);
    if (watched) {
      EXPECT_EQ(GameData::GetCoins(), 2 * reward);
      EXPECT_EQ(gm().totalText->text, Str(2 * reward));
      EXPECT_FALSE(Shown(gm().claim2xBtn));
      EXPECT_TRUE(Shown(gm().nextLevelBtn));
      EXPECT_EQ(PopUpManager::instance->header->text, "Awesome!!!");
      EXPECT_EQ(PopUpManager::instance->buttonText->text, "RATE");
    } else {
      EXPECT_EQ(GameData::GetCoins(), reward);
      EXPECT_EQ(gm().totalText->text, "-");
      // After a failed video the offer is still there for another try; a few seconds later the
      // next-level button appears without any further payment.
      EXPECT_TRUE(Shown(gm().claim2xBtn));
      Seconds(3.f);
      EXPECT_TRUE(Shown(gm().nextLevelBtn));
      EXPECT_EQ(GameData::GetCoins(), reward);
    }
  }
}

TEST_F(LevelRun, ARewardedViewReportedSeveralTimesPaysOnce) {
  // Networks may report one view more than once, close together or late.
  for (float apart : {0.f, 0.5f}) {
    SCOPED_TRACE("reports " + std::to_string(apart) + " s apart");
    bw::Prefs::DeleteAll();
    Start();
    gm().LevelCompleteByTime();
    Seconds(3.1f);
    const int reward = gm().rewardCoins;
    ASSERT_EQ(Tap("GameManager.ButtonClaim2x"), "");
    // With no gap, all six reports arrive before the engine takes another step; with 0.5 s between
    // them they are spread over 3 s, so most arrive after the first has been paid out.
    for (int i = 0; i < 6; ++i) {
      JAllCalls::CallBackVideo();
      if (apart > 0) Seconds(apart);
    }
    Seconds(0.3f);
    EXPECT_EQ(GameData::GetCoins(), 2 * reward);
    EXPECT_EQ(gm().totalText->text, Str(2 * reward));
    EXPECT_EQ(gm().rewardType, "");
  }
}

// The first report replaces the crashed bike. The second must leave the new one alone, which is
// checked both by its still being alive and by the game still using the same object.
TEST_F(LevelRun, ASaveMeViewReportedTwiceRespawnsOnce) {
  UseWallLevel();
  Start();
  RideIntoTheWall();
  Seconds(2.f);
  ASSERT_EQ(Tap("GameManager.ContinueAtSaveMe"), "");
  JAllCalls::CallBackVideo();
  Seconds(0.3f);
  // A Ref turns false once its object is destroyed, so it can tell later whether this bike was
  // replaced.
  bw::Ref<Motorcycle_Controller> respawned = gm().playercontroller;
  ASSERT_TRUE(respawned);
  JAllCalls::CallBackVideo();
  Seconds(0.3f);
  EXPECT_TRUE(respawned);
  EXPECT_EQ(gm().playercontroller.get(), respawned.get());
}

TEST_F(LevelRun, NextLevelAdvancesTheIndexAndReloads) {
  Start(2);
  gm().LevelCompleteByTime();
  // The next-level button takes the place of the double-reward offer only about 6 s after the
  // finish, so an earlier tap would find no button.
  Seconds(6.2f);
  ASSERT_EQ(Tap("GameManager.NextLevel"), "");
  EXPECT_EQ(GameData::GetLevel(), 3);
  // Longer than the 3.65 s the loading sequence takes before the scene is replaced.
  Seconds(3.8f);
  EXPECT_EQ(gm().levelText->text, "Level 4");
  EXPECT_FALSE(Shown(gm().levelCompletePage));
}

TEST_F(LevelRun, TheEndOfTheLevelListLeadsToTheMenuOrTheNearestLevel) {
  const int last = LevelLibrary::Count() - 1;
  struct Case {
    const char* what;
    int stored;
    bool finishFirst;
    std::string scene;  // where the player ends
    int level;          // the level index stored then
  };
  // With twelve levels the last index is 11. A stored 16 is brought back to 11 and a stored -3 up
  // to 0, and the corrected index is stored. After finishing level 11 the index stays at 11 and
  // the menu opens.
  const Case cases[] = {
      {"NEXT after the last level", last, true, "Menu", last},
      {"an index past the list", last + 5, false, "InGame", last},
      {"a negative index", -3, false, "InGame", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bw::Prefs::DeleteAll();
    Start(c.stored);
    if (c.finishFirst) {
      gm().LevelCompleteByTime();
      Seconds(6.2f);
      ASSERT_EQ(Tap("GameManager.NextLevel"), "");
      Seconds(4.f);
    }
    EXPECT_EQ(engine->ActiveSceneName(), c.scene);
    EXPECT_EQ(GameData::GetLevel(), c.level);
    if (c.scene == "InGame") EXPECT_EQ(gm().levelText->text, "Level " + Str(c.level + 1));
  }
}

// The failure comes after the completion page is already up, and the wait of 2.2 s outlasts the 2
// s failure delay, so a page that was going to open would have done so.
TEST_F(LevelRun, TheFailurePageNeverCoversTheCompletionPage) {
  Start();
  gm().LevelCompleteByTime();
  Seconds(3.1f);
  gm().LevelFailedByTime();
  Seconds(2.2f);
  EXPECT_TRUE(Shown(gm().levelCompletePage));
  EXPECT_FALSE(Shown(gm().levelFailedPage));
}

TEST_F(LevelRun, ACrashWithoutAGateFailsTheRun) {
  Start();
  gm().LevelFailedByTime();
  // Together with the next wait this brackets the failure delay: nothing at 1.9 s, the page at 2.1
  // s.
  Seconds(1.9f);
  EXPECT_FALSE(Shown(gm().levelFailedPage));
  Seconds(0.2f);
  EXPECT_TRUE(Shown(gm().levelFailedPage));
  EXPECT_FALSE(Shown(gm().uiInGame));
}

TEST_F(LevelRun, TheSaveMeCountdownRunsOutIntoTheFailurePage) {
  UseWallLevel();
  Start();
  RideIntoTheWall();
  ASSERT_TRUE(gm().runState.lastPoint) << "the gate was not passed";
  Seconds(1.4f);
  EXPECT_FALSE(gm().saveMePage->gameObject().activeSelf());
  // Steps one frame at a time and stops on the frame the page appears, so the countdown is counted
  // from its start. The limit of 30 frames keeps a page that never opens from hanging the test.
  for (int f = 0; f < 30 && !gm().saveMePage->gameObject().activeSelf(); ++f) Frames(1);
  ASSERT_TRUE(gm().saveMePage->gameObject().activeSelf());
  EXPECT_FALSE(Shown(gm().uiInGame));
  EXPECT_EQ(gm().saveMeSeconds->text, "4");

  int steps = 0;
  float last = Fill();
  for (int f = 0; f < 60 * 10 && !Shown(gm().levelFailedPage); ++f) {
    Frames(1);
    // Counts the frames in which the fill changed, not the frames that passed, because the
    // countdown does not have to move in every frame.
    if (Fill() != last) ++steps;
    last = Fill();
  }
  EXPECT_TRUE(Shown(gm().levelFailedPage));
  EXPECT_EQ(steps, 101);  // 100 steps of 0.01 leave a float rest above 0
  EXPECT_EQ(gm().saveMeSeconds->text, "0");
  // Running out is quieter than a failed run: no failure music.
  EXPECT_FALSE(Playing("LevelFailedBG"));
}

TEST_F(LevelRun, AFailedSaveMeVideoResumesTheCountdownWhereItStopped) {
  UseWallLevel();
  Start();
  RideIntoTheWall();
  Seconds(2.f);
  ASSERT_EQ(Tap("GameManager.ContinueAtSaveMe"), "");
  // Read right after the tap. An exact comparison 2 s later is sound because a stopped countdown
  // does not touch the value.
  const float stoppedAt = Fill();
  ASSERT_LT(stoppedAt, 1.f);
  Seconds(2.f);
  EXPECT_EQ(Fill(), stoppedAt);
  JAllCalls::CallBackVideoFailed();
  EXPECT_EQ(gm().rewardType, "");
  Frames(4);
  EXPECT_LT(Fill(), stoppedAt);
  // The small allowance rules out a countdown that takes off the 2 s spent waiting for the video;
  // the check before it rules out one that starts again from full.
  EXPECT_GT(Fill(), stoppedAt - 0.05f);
}

TEST_F(LevelRun, AWatchedSaveMeVideoRespawnsAtTheGateWithTheGatesScore) {
  UseWallLevel();
  Start();
  RideIntoTheWall();
  ASSERT_EQ(gm().runState.scoreAtLastPoint, 100);
  // Differs from the 100 stored at the gate, so the score after the respawn shows which of the two
  // was used.
  gm().runState.score = 170;  // flips after the gate do not survive the respawn
  Seconds(2.f);  // the page has slid in
  ASSERT_EQ(Tap("GameManager.ContinueAtSaveMe"), "");
  // Taken before the report, because gm().playercontroller refers to the new bike afterwards.
  bw::Ref<Motorcycle_Controller> crashed = gm().playercontroller;
  JAllCalls::CallBackVideo();
  Seconds(0.2f);
  // The crashed bike is still there 0.2 s after the report and gone at 0.3 s, so the swap falls
  // between the two checks.
  EXPECT_TRUE(crashed);
  Seconds(0.1f);
  EXPECT_FALSE(crashed);
  ASSERT_TRUE(gm().playercontroller);
  EXPECT_NEAR(gm().playercontroller->transform().position().x, gm().runState.lastPoint->position().x, 0.5f);
  EXPECT_EQ(gm().runState.score, 100);
  EXPECT_TRUE(Shown(gm().uiInGame));
  Frames(2);
  EXPECT_FALSE(gm().runState.crash);
  EXPECT_TRUE(gm().runState.isControllable);
  // The run goes on: the held throttle moves the new bike.
  const float x = gm().playercontroller->body->position().x;
  gm().Accelerate();
  Seconds(2.f);
  EXPECT_GT(gm().playercontroller->body->position().x, x + 1.5f);
}

TEST_F(LevelRun, DecliningTheSaveMeFailsAtOnceWhileTheCountdownGoesOn) {
  UseWallLevel();
  Start();
  RideIntoTheWall();
  Seconds(2.f);
  ASSERT_EQ(Tap("GameManager.NoAtSaveMe"), "");
  EXPECT_TRUE(Shown(gm().levelFailedPage));
  // Declining opens the failure page but does not stop the countdown. It reaches 0 behind that
  // page and must not change what is shown.
  const float at = Fill();
  Seconds(0.5f);
  EXPECT_LT(Fill(), at);
  // The hidden save-me page leaves the failure page's buttons free.
  EXPECT_EQ(engine->Service<bw::UiInput>().WhyNotTouchable(*Button("GameManager.Retry(level failed)")), "");
  Seconds(4.f);
  EXPECT_EQ(Fill(), 0.f);
  EXPECT_TRUE(Shown(gm().levelFailedPage));
  EXPECT_EQ(Tap("GameManager.Retry(level failed)"), "");
}

// A run from its start through a gate, a crash, the failure and a completion
// asks only for sounds the shipped bank holds: none is reported missing.
TEST_F(LevelRun, EverySoundOfARunIsInTheBank) {
  UseWallLevel();
  // Marks the current place in the log, so only lines written during this run are examined.
  const int mark = bw::Log::Count();
  Start();
  RideIntoTheWall();
  Frames(1);
  EXPECT_TRUE(Playing(sound_names::kBodyFall));
  EXPECT_TRUE(Playing(sound_names::kHeadChop));
  // One of two death sounds may be chosen, so either is accepted.
  EXPECT_TRUE(Playing(sound_names::GhostDeath(1)) || Playing(sound_names::GhostDeath(2)));
  gm().LevelFailedByTime();
  Seconds(2.2f);
  EXPECT_TRUE(Playing(sound_names::kLevelFailedBG));
  gm().LevelCompleteByTime();
  Seconds(3.1f);
  int checked = 0;
  for (const bw::LogLine& l : bw::Log::Since(mark)) {
    EXPECT_EQ(l.text.find("No Sound Found With"), std::string::npos) << l.text;
    ++checked;
  }
  // Without this, a run that logged nothing would pass the loop above without testing anything.
  EXPECT_GT(checked, 0);
}
