// What a rider sees and hears while riding: the engine with the music off,
// a rising text and a sound for each flip, a text at each gate, a sound at
// each landing after a flight, and the finish's text and sound.
#include "support/LevelRunFixture.hpp"

#include <set>

#include "frontend/Settings.hpp"
#include "game/InputTrack.hpp"
#include "game/RideCues.hpp"
#include "game/TrackPlayer.hpp"

namespace {
const bw::Text* Cue() { return RideCues::instance ? RideCues::instance->cueText.get() : nullptr; }
}  // namespace

TEST_F(LevelRun, WithTheMusicOffTheEngineIsHeardAndEachFlipShowsItsPointsWithASound) {
  Settings::SetAudio("music", 0);
  Settings::SetAudio("sound", 1);
  bw::Prefs::SetInt("OneTimeCheck", 1);
  Start(0);
  Frames(10);
  EXPECT_TRUE(Playing("EngineSound"));
  EXPECT_FALSE(Playing("InGame" + std::to_string(gm().inGameMusicIndex)));

  Motorcycle_Controller* bike = gm().playercontroller.get();
  ASSERT_TRUE(bike && Cue());
  EXPECT_FALSE(Cue()->gameObject().activeInHierarchy());
  struct Case {
    std::vector<float> sweep;
    const char* text;
  };
  for (const Case& c : {Case{{200, 215, 330}, "+100 BACKFLIP"}, Case{{200, 215, 20}, "+150 FRONTFLIP"}}) {
    SCOPED_TRACE(c.text);
    Seconds(2);  // the last cue has gone
    EXPECT_FALSE(Cue()->gameObject().activeInHierarchy());
    for (float z : c.sweep) bike->DetectFlip(z);
    Frames(1);
    EXPECT_TRUE(Cue()->gameObject().activeInHierarchy());
    EXPECT_EQ(Cue()->text, c.text);
    EXPECT_TRUE(Playing("Flip"));
  }
}

TEST_F(LevelRun, ARecordedRideShowsEveryGateHearsItsLandingsAndEndsOnTheFinishCue) {
  InputTrack track;
  ASSERT_TRUE(InputTrack::Load(InputTrack::PathOf(4), &track, nullptr));  // "Gap Jump"
  bw::Prefs::SetInt("OneTimeCheck", 1);
  Settings::SetAudio("sound", 1);
  GameData::SetLevel(4);
  bw::Prefs::SetInt("First Time", 1);
  engine = std::make_unique<bw::Engine>();
  TrackPlayer::Create(*engine).track = &track;
  ASSERT_TRUE(engine->LoadSceneNow("InGame"));
  std::set<std::string> seen;
  int landings = 0;
  bool wasLanding = false;
  for (int f = 0; f < 60 * 60 && !gm().runState.finish; ++f) {
    Frames(1);
    if (Cue() && Cue()->gameObject().activeInHierarchy()) seen.insert(Cue()->text);
    const bool landing = Playing("Landing");
    landings += landing && !wasLanding;
    wasLanding = landing;
  }
  ASSERT_TRUE(gm().runState.finish);
  Frames(1);
  EXPECT_TRUE(seen.count("+100 GATE"));
  EXPECT_EQ(Cue()->text, "FINISH");
  EXPECT_TRUE(Playing("FinishLine"));
  EXPECT_GE(landings, 1) << "a gap is landed";
}
