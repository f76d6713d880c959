// The run clock, the best results it keeps and the shadow of the best run,
// on shipped levels ridden by their recorded tracks in the real game scene.
#include "support/LevelRunFixture.hpp"

#include <cstring>

#include <nlohmann/json.hpp>

#include "game/InputTrack.hpp"
#include "game/RunClock.hpp"
#include "game/RunRecord.hpp"
#include "game/ShadowBike.hpp"
#include "game/ShadowRun.hpp"
#include "game/TrackPlayer.hpp"

namespace {

struct RunClockTest : LevelRun {
  InputTrack track;
  bw::Vec3 finishedAt{};  // the live frame's position at the finish

  // Loads the level with its recorded ride holding the controls (set up
  // before the first frame, as levelcheck does).
  void Ride(int level) {
    std::string error;
    ASSERT_TRUE(InputTrack::Load(InputTrack::PathOf(level), &track, &error)) << error;
    GameData::SetLevel(level);
    GameData::SetBikeNo(track.bike);
    bw::Prefs::SetInt("First Time", 1);
    engine.reset();
    engine = std::make_unique<bw::Engine>();
    TrackPlayer::Create(*engine).track = &track;
    ASSERT_TRUE(engine->LoadSceneNow("InGame"));
  }
  // Frames until the finish (false when it is not reached in time).
  bool ToTheFinish() {
    for (int f = 0; f < 60 * 90 && !gm().runState.finish; ++f) Frames(1);
    if (gm().runState.finish && gm().playercontroller) finishedAt = gm().playercontroller->body->position();
    return gm().runState.finish;
  }
  RunClock& clock() { return *gm().runClock; }
  ShadowBike& shadow() { return *engine->FindComponent<ShadowBike>(true); }
  static float StoredTime(int level) { return GameData::GetBestTime(level); }
};

}  // namespace

TEST_F(RunClockTest, TheClockShowsTheRecordedRidesTimeAtTheFinish) {
  Ride(0);
  Seconds(5.f);
  EXPECT_EQ(gm().runClock->clockText->text, RunClock::Format(clock().seconds()));
  EXPECT_GT(clock().seconds(), 4.5f);
  ASSERT_TRUE(ToTheFinish());
  EXPECT_FLOAT_EQ(clock().seconds(), track.finishStep * RunRecord::kStep);
  Seconds(4.f);  // on past the run-out: the clock stood still at the finish
  EXPECT_FLOAT_EQ(clock().seconds(), track.finishStep * RunRecord::kStep);
  ASSERT_TRUE(Shown(gm().levelCompletePage));
  EXPECT_EQ(gm().levelCompleteTimeText->text, RunClock::Format(track.finishStep * RunRecord::kStep));
}

TEST_F(RunClockTest, TheBestTimeIsStoredOnceAndOnlyWhenBetter) {
  struct Case {
    float storedBefore;  // 0: none; -1: this ride's own time
    bool newBest;
    const char* label;
  };
  const Case cases[] = {
      {0.f, true, "no best yet"},
      {99.f, true, "a slower best is beaten"},
      {1.f, false, "a faster best stands"},
      {-1.f, false, "the same time is no new best"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    bw::Prefs::DeleteAll();
    InputTrack t;
    ASSERT_TRUE(InputTrack::Load(InputTrack::PathOf(0), &t, nullptr));
    const float time = t.finishStep * RunRecord::kStep;
    const float before = c.storedBefore < 0 ? time : c.storedBefore;
    if (before > 0) GameData::SetBestTime(0, before);
    GameData::SetBestScore(0, 50);
    Ride(0);
    ASSERT_TRUE(ToTheFinish());
    EXPECT_FLOAT_EQ(StoredTime(0), c.newBest ? time : before);
    EXPECT_EQ(gm().bestTimeText->text, c.newBest ? "NEW BEST!" : "BEST " + RunClock::Format(before));
    EXPECT_EQ(GameData::GetBestScore(0), std::max(50, gm().runState.score));
    EXPECT_EQ(!GameData::GetBestRun(0).empty(), c.newBest);
    // The finish reported again (a second touch, a second call) keeps what is stored.
    GameData::SetBestTime(0, 123.f);
    gm().LevelCompleteByTime();
    EXPECT_EQ(clock().Finish(gm().runState.score).newBest, c.newBest);
    EXPECT_FLOAT_EQ(StoredTime(0), 123.f);
  }
}

TEST_F(RunClockTest, ASplitAtAGateIsShownAgainstTheBestRunsSplit) {
  struct Case {
    float offset;  // the stored best's split relative to this ride's
    char sign;
    bool ahead;
  };
  for (Case c : {Case{+0.5f, '-', true}, Case{-0.75f, '+', false}}) {
    SCOPED_TRACE(std::string(1, c.sign));
    bw::Prefs::DeleteAll();
    // First a plain ride, to learn its time at gate 1.
    Ride(0);
    ASSERT_TRUE(ToTheFinish());
    ASSERT_GE(clock().record().splits.size(), 1u);
    const float split = clock().record().splits[0];
    ASSERT_GT(split, 0.f);
    EXPECT_LT(split, clock().seconds());
    // A stored best whose gate-1 split is `offset` from it.
    RunRecord best = clock().record();
    best.splits[0] = split + c.offset;
    bw::Prefs::DeleteAll();
    GameData::SetBestRun(0, best.ToText());
    GameData::SetBestTime(0, 999.f);

    Ride(0);
    Frames(1);
    bw::Text& text = *clock().splitText;
    for (int f = 0; f < 60 * 60 && !text.gameObject().activeSelf(); ++f) Frames(1);
    ASSERT_TRUE(text.gameObject().activeSelf()) << "no split shown";
    char diff[16];
    std::snprintf(diff, sizeof diff, "%c%.2f", c.sign, std::fabs(c.offset));
    EXPECT_EQ(text.text, "GATE 1  " + RunClock::Format(split) + "  " + diff);
    EXPECT_EQ(text.color, c.ahead ? clock().aheadColor : clock().behindColor);
    // It goes after a few seconds.
    Seconds(clock().splitShowSeconds + 0.1f);
    EXPECT_FALSE(text.gameObject().activeSelf());
  }
}

TEST_F(RunClockTest, TheShadowReplaysTheStoredBestRunToWhereItEnded) {
  // A level ridden with the lean controls, so the lean pose is part of the run.
  const int level = 2;
  Ride(level);
  EXPECT_FALSE(shadow().shown()) << "no best run yet, no shadow";
  ASSERT_TRUE(ToTheFinish());
  const bw::Vec3 live = finishedAt;
  RunRecord stored;
  std::string error;
  ASSERT_TRUE(RunRecord::FromText(GameData::GetBestRun(level), &stored, &error)) << error;
  EXPECT_EQ(stored.steps(), track.finishStep);
  // The frame at the finish step (the frame polled here may have run one more step).
  EXPECT_LT((stored.end - live).Length(), 0.5f);

  // The next run of the level brings the shadow, which ends exactly there.
  Ride(level);
  Frames(1);
  ASSERT_TRUE(shadow().shown());
  EXPECT_EQ(shadow().replay().steps(), stored.steps());
  EXPECT_EQ(shadow().replay().End(), stored.end);
  // Drawn in step with the clock, see-through, and the live ride is untouched by it.
  Seconds(6.f);
  const int step = static_cast<int>(clock().drawSeconds() / RunRecord::kStep);
  const bw::Transform* frame = shadow().transform().GetChild(shadow().replay().framePart);
  EXPECT_LT((frame->position() - shadow().replay().At(step, shadow().replay().framePart).position).Length(), 0.5f);
  EXPECT_LT(frame->gameObject().GetComponent<bw::ShapeVisual>()->color.a, 1.f);
  ASSERT_TRUE(ToTheFinish());
  EXPECT_FLOAT_EQ(clock().seconds(), track.finishStep * RunRecord::kStep);
}

TEST_F(RunClockTest, ReplayingTheSameRunTwiceGivesTheSameFramePositions) {
  Ride(3);
  ASSERT_TRUE(ToTheFinish());
  RunRecord run;
  ASSERT_TRUE(RunRecord::FromText(GameData::GetBestRun(3), &run));
  ShadowRun a, b;
  ASSERT_TRUE(ShadowRun::Replay(run, &a));
  ASSERT_TRUE(ShadowRun::Replay(run, &b));
  ASSERT_EQ(a.poses.size(), b.poses.size());
  ASSERT_GT(a.steps(), 100);
  EXPECT_EQ(std::memcmp(a.poses.data(), b.poses.data(), a.poses.size() * sizeof(ShadowRun::Pose)), 0);
  // The replay neither finished nor scored the live level's run.
  EXPECT_TRUE(gm().runState.finish);
  EXPECT_EQ(GameManager::instance.get(), &gm());
}

TEST_F(RunClockTest, NoShadowWhenTheBestRunWasRiddenOnAnotherLevelFile) {
  Ride(0);
  ASSERT_TRUE(ToTheFinish());
  RunRecord run;
  ASSERT_TRUE(RunRecord::FromText(GameData::GetBestRun(0), &run));
  run.levelHash = "0000000000000000";
  GameData::SetBestRun(0, run.ToText());
  Ride(0);
  Frames(2);
  EXPECT_FALSE(shadow().shown());
  // Stored texts that are no run at all are passed over the same way, with
  // one short line, and the level is played (a run nested 150,000 deep once
  // crashed every start of its level while its error text was built).
  // The stored run with its control runs replaced by raw text.
  auto withControls = [&](const std::string& runs) {
    nlohmann::json doc = nlohmann::json::parse(run.ToText());
    doc["controls"] = "@";
    std::string text = doc.dump();
    return text.replace(text.find("\"@\""), 3, "[" + runs + "]");
  };
  const std::string deep = std::string(150000, '[') + std::string(150000, ']');
  const std::string nearlyDeep = std::string(60, '[') + std::string(60, ']');
  struct Case {
    std::string stored;
    const char* says;
  };
  const Case cases[] = {
      {"{\"version\": 1, \"level\": 0}", "(document): [json.exception.out_of_range.403] key 'bike' not found"},
      {withControls("[4294967296000, 2, " + deep + "]"), "(document): nested deeper than 64 levels"},
      {withControls("[4294967296000, 2, " + nearlyDeep + "]"), "controls: bad run [4294967296000,2,[[[[[[[[[[[[[[[[[[[[..."},
      {"{\"version\": 1, \"level\": \"" + std::string(1 << 20, 'x') + "\"}", "(document): [json.exception.type_error.302]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    GameData::SetBestRun(0, c.stored);
    const int mark = bw::Log::Count();
    Ride(0);
    Frames(2);
    EXPECT_FALSE(shadow().shown());
    EXPECT_TRUE(gm().playercontroller);
    bool said = false;
    for (const bw::LogLine& l : bw::Log::Since(mark))
      if (l.text.find("cannot be read (") != std::string::npos) {
        said = true;
        EXPECT_NE(l.text.find(c.says), std::string::npos) << l.text;
        EXPECT_LT(l.text.size(), 300u);
      }
    EXPECT_TRUE(said);
  }
}

TEST_F(RunClockTest, ARunThatWentOnFromAGateKeepsItsTimeButLeavesNoShadow) {
  Ride(0);
  Seconds(8.f);  // past the first gate
  ASSERT_TRUE(gm().runState.lastPoint);
  gm().ReSpawn();
  Seconds(1.f);
  clock().Finish(gm().runState.score);
  EXPECT_GT(StoredTime(0), 0.f);
  EXPECT_EQ(GameData::GetBestRun(0), "");
}
