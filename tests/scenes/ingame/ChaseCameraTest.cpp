// The chase camera of the game scene shows what comes a second before the
// bike gets there: ramps, gaps and gates of a shipped level, ridden by its
// recorded track, are inside the picture (below the HUD's top bar) with the
// bike one second of riding before the bike reaches them, on a wide screen
// and on a narrow one.
#include "support/LevelRunFixture.hpp"
#include "support/PicturePoint.hpp"

#include "game/InputTrack.hpp"
#include "game/LevelLibrary.hpp"
#include "game/TrackPlayer.hpp"
#include "platform/render/Camera.hpp"

TEST_F(LevelRun, RampsGapsAndGatesAreOnScreenASecondBeforeTheBikeGetsThere) {
  struct Place {
    const char* what;
    bw::Vec3 at;  // a point of it on the track's centre line
  };
  // Level 5 ("Gap Jump"): its first kicker, the far edge of the gap after it,
  // the first gate's banner, the plateau kicker and the far side of its gap.
  const Place places[] = {{"ramp", {30, 0, 0}},       {"gap's far edge", {46, 0, 0}}, {"gate", {109, 3.7f, 0}},
                          {"high ramp", {233, 6, 0}}, {"landing", {248, 0, 0}}};
  InputTrack track;
  ASSERT_TRUE(InputTrack::Load(InputTrack::PathOf(4), &track, nullptr));
  for (const ScreenShape screen : {kScreenShapes[0], kScreenShapes[1]}) {
    SCOPED_TRACE(screen.name());
    ScreenForTest onScreen(screen);
    const float aspect = screen.aspect();
    GameData::SetLevel(4);
    bw::Prefs::SetInt("First Time", 1);
    engine = std::make_unique<bw::Engine>();
    TrackPlayer::Create(*engine).track = &track;
    ASSERT_TRUE(engine->LoadSceneNow("InGame"));
    size_t next = 0;
    for (int f = 0; f < 60 * 60 && next < std::size(places) && !gm().runState.finish; ++f) {
      Frames(1);
      Motorcycle_Controller* bike = gm().playercontroller.get();
      ASSERT_TRUE(bike);
      const float x = bike->body->position().x, v = bike->body->velocity().x;
      if (v <= 1.f || x + v < places[next].at.x) continue;
      const bw::CameraView view = bw::Camera::Main(*engine)->View();
      float sx = 0, sy = 0;
      ASSERT_TRUE(ProjectToPicture(view, aspect, places[next].at, &sx, &sy)) << places[next].what;
      EXPECT_LT(std::fabs(sx), 0.95f) << places[next].what << " is off the side, " << v << " m/s";
      EXPECT_GT(sy, -0.95f) << places[next].what << " is below the picture";
      EXPECT_LT(sy, 0.75f) << places[next].what << " is behind the top bar";
      // And the bike with it, its rear wheel too.
      EXPECT_TRUE(InPicture(view, aspect, bike->body->position() - bw::Vec3{1, 0, 0})) << "the bike is off the picture";
      ++next;
    }
    EXPECT_EQ(next, std::size(places)) << "the ride never came within a second of every place";
  }
}

// In the air the camera frames the landing: on every shipped level, at each
// touch-down after a flight (the rear wheel off the ground for half a second
// or more) of its recorded ride, the point where the bike comes down was in
// the picture a second before (or, for a shorter flight, from its take-off),
// on a wide screen and on a narrow one.
TEST_F(LevelRun, EveryLandingIsOnScreenASecondBeforeTouchDown) {
  const int levels = LevelLibrary::Count();
  ASSERT_GT(levels, 0);
  int flights = 0;
  for (const ScreenShape screen : {kScreenShapes[0], kScreenShapes[1]}) {
    for (int level = 0; level < levels; ++level) {
      SCOPED_TRACE("level " + std::to_string(level + 1) + " at " + screen.name());
      ScreenForTest onScreen(screen);
      InputTrack track;
      ASSERT_TRUE(InputTrack::Load(InputTrack::PathOf(level), &track, nullptr));
      GameData::SetLevel(level);
      bw::Prefs::SetInt("First Time", 1);
      engine = std::make_unique<bw::Engine>();
      TrackPlayer::Create(*engine).track = &track;
      ASSERT_TRUE(engine->LoadSceneNow("InGame"));
      std::vector<bw::CameraView> views;
      int takeOff = -1;
      for (int f = 0; f < 60 * 120 && !gm().runState.finish && !gm().runState.crash; ++f) {
        Frames(1);
        Motorcycle_Controller* bike = gm().playercontroller.get();
        ASSERT_TRUE(bike);
        views.push_back(bw::Camera::Main(*engine)->View());
        const int now = static_cast<int>(views.size()) - 1;
        if (bike->inAir) {
          if (takeOff < 0) takeOff = now;
          continue;
        }
        if (takeOff >= 0 && now - takeOff >= 30) {
          ++flights;
          const int seen = std::max(now - 60, takeOff);
          const bw::Vec3 down = bike->body->position();
          float sx = 0, sy = 0;
          ASSERT_TRUE(ProjectToPicture(views[seen], screen.aspect(), down, &sx, &sy)) << "flight from frame " << takeOff;
          EXPECT_LT(std::fabs(sx), 0.95f) << "the landing at x " << down.x << " was off the side " << (now - seen)
                                          << " frames before, after " << (now - takeOff) << " frames in the air";
          EXPECT_GT(sy, -0.95f) << "the landing at x " << down.x << " was below the picture " << (now - seen)
                                << " frames before";
          EXPECT_LT(sy, 0.75f) << "the landing at x " << down.x << " was behind the top bar";
        }
        takeOff = -1;
      }
      EXPECT_TRUE(gm().runState.finish) << "the recorded ride did not finish";
    }
  }
  EXPECT_GT(flights, 5) << "the shipped levels have jumps";
}
