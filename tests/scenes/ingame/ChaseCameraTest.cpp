// The chase camera of the game scene shows what comes a second before the
// bike gets there: ramps, gaps and gates of a shipped level, ridden by its
// recorded track, are inside the picture (below the HUD's top bar) one
// second of riding before the bike reaches them.
#include "support/LevelRunFixture.hpp"

#include "game/InputTrack.hpp"
#include "game/TrackPlayer.hpp"
#include "platform/render/Camera.hpp"

namespace {

// Where a world point lands in a 16:9 picture: -1..1 across, -1..1 up; false behind the camera.
bool Project(const bw::CameraView& v, bw::Vec3 p, float* x, float* y) {
  const bw::Vec3 c = v.rotation.Inverse() * (p - v.position);
  if (c.z >= -0.1f) return false;
  const float t = std::tan(v.fovY * 0.5f * bw::kDeg2Rad);
  *x = (c.x / -c.z) / (t * 16.f / 9.f);
  *y = (c.y / -c.z) / t;
  return true;
}

}  // namespace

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
    float sx = 0, sy = 0;
    ASSERT_TRUE(Project(bw::Camera::Main(*engine)->View(), places[next].at, &sx, &sy)) << places[next].what;
    EXPECT_LT(std::fabs(sx), 0.95f) << places[next].what << " is off the side, " << v << " m/s";
    EXPECT_GT(sy, -0.95f) << places[next].what << " is below the picture";
    EXPECT_LT(sy, 0.75f) << places[next].what << " is behind the top bar";
    ++next;
  }
  EXPECT_EQ(next, std::size(places)) << "the ride never came within a second of every place";
}
