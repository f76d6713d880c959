// The bike with real physics: drive, brake, wheel limit, lean torques, the
// lean pose, flips, and the flip window as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RideScene.hpp"
#include "game/InputTrack.hpp"
#include "game/TrackBot.hpp"
#include "platform/input/InputState.hpp"
#include "platform/render/ParticleEmitter.hpp"

using namespace bw;

TEST(MotorcycleController, AcceleratingMovesForwardAndBrakingSlowsDown) {
  RideScene s;
  s.Ride(0.5f);  // settle on the suspension
  float startX = s.frame().position().x;
  s.bike->Accelerate();
  s.Ride(3.f);
  float fast = s.frame().velocity().x;
  EXPECT_GT(fast, 6.f);
  EXPECT_GT(s.frame().position().x - startX, 8.f);
  EXPECT_TRUE(s.bike->onGround);
  EXPECT_TRUE(s.bike->dirt->IsPlaying());
  s.bike->StopAcceleration();
  s.bike->StartBrake();
  s.Ride(1.f);
  EXPECT_LT(s.frame().velocity().x, fast - 2.f);
  EXPECT_FALSE(s.bike->dirt->IsPlaying());
  EXPECT_FALSE(s.bike->crash());
}

TEST(MotorcycleController, RearWheelNeverSpinsFasterThanSpeed) {
  RideScene s;
  float fastest = 0;
  auto watch = [&] { fastest = std::max(fastest, s.bike->rearWheel->angularVelocity().Length()); };
  s.bike->Accelerate();
  s.Ride(2.f, watch);
  s.bike->StopAcceleration();
  s.bike->StartBrake();  // the brake's kick is far above the limit
  s.Ride(1.f, watch);
  EXPECT_GT(fastest, s.bike->speed * 0.9f);
  EXPECT_LE(fastest, s.bike->speed + 1e-3f);
}

TEST(MotorcycleController, LeaningInTheAirTurnsTheNose) {
  struct Case {
    bool back;
    float sign;  // of the frame's spin about z: + is nose up
  };
  for (Case c : {Case{true, 1.f}, Case{false, -1.f}}) {
    RideScene s({}, {0, 30, 0});
    s.Ride(0.1f);
    if (c.back) s.bike->LeftRot();
    else s.bike->RightRot();
    s.Ride(0.5f);
    EXPECT_TRUE(s.bike->inAir);
    EXPECT_GT(c.sign * s.frame().angularVelocity().z, 1.f) << (c.back ? "back" : "forward");
  }
}

TEST(MotorcycleController, LeanPoseFollowsOnlyWhileALeanInputIsActive) {
  RideScene s;
  // Only the pose is looked at: without the ground lean torque a long lean
  // cannot tip the bike over backwards.
  s.bike->groundedWeightFactor = 0;
  s.Ride(0.2f);
  FlexJoint& hips = *s.bike->hips;
  const Vec3 back = s.bike->leanBackwardTargetPosition;
  s.bike->LeftRot();
  s.Ride(1.f);
  EXPECT_LT((hips.targetPosition() - back).Length(), 0.2f * back.Length());
  // The hips really move back toward the target.
  EXPECT_LT(hips.CurrentOffset().x, 0.5f * back.x);

  // Tapping lean-forward while holding lean-back: its release clears the
  // active flag, so the pose stops although lean-back is still held.
  s.bike->RightRot();
  s.Ride(0.1f);
  s.bike->StopRightRot();
  Vec3 held = hips.targetPosition();
  s.Ride(0.5f);
  EXPECT_TRUE(s.bike->left());
  EXPECT_FALSE(s.bike->leftORright());
  EXPECT_EQ(hips.targetPosition(), held);
}

TEST(MotorcycleController, LeanTorqueFollowsTheHeldButtonNotTheActiveFlag) {
  RideScene s({}, {0, 30, 0});
  s.bike->LeftRot();
  s.bike->RightRot();
  s.bike->StopRightRot();  // clears leftORright, left stays held
  s.Ride(0.5f);
  EXPECT_GT(s.frame().angularVelocity().z, 1.f);
}

TEST(MotorcycleController, TiltSetsLeanUntilReleased) {
  RideScene s;
  s.bike->usingAccelerometer = true;
  bw::InputState& device = bw::InputState::Main();
  device.SetAccelerometer({0.2f, 0, -1});
  s.Ride(0.1f);
  EXPECT_TRUE(s.bike->left() && s.bike->leftORright());
  device.SetAccelerometer({0, 0, -1});  // levelled
  s.Ride(0.1f);
  EXPECT_TRUE(s.bike->left());
  s.bike->StopLeftRot();
  s.Ride(0.1f);
  EXPECT_FALSE(s.bike->left());
}

// Tilt steers only with the screen in either landscape orientation.
TEST(MotorcycleController, TiltSteersOnlyInLandscape) {
  struct Case {
    ScreenOrientation orientation;
    float tiltX;
    bool left, right;
  };
  const Case cases[] = {
      {ScreenOrientation::Landscape, 0.2f, true, false},
      {ScreenOrientation::LandscapeFlipped, 0.2f, true, false},
      {ScreenOrientation::LandscapeFlipped, -0.2f, false, true},
      {ScreenOrientation::Portrait, 0.2f, false, false},
      {ScreenOrientation::PortraitFlipped, -0.2f, false, false},
      {ScreenOrientation::Landscape, 0.05f, false, false},  // within the dead zone
  };
  bw::InputState& device = bw::InputState::Main();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    RideScene s;
    s.bike->usingAccelerometer = true;
    device.SetAccelerometer({c.tiltX, 0, -1});
    device.SetOrientation(c.orientation);
    s.Ride(0.1f);
    EXPECT_EQ(s.bike->left(), c.left);
    EXPECT_EQ(s.bike->right(), c.right);
    EXPECT_EQ(s.bike->leftORright(), c.left || c.right);
  }
  device.SetAccelerometer({0, 0, -1});
  device.SetOrientation(ScreenOrientation::Landscape);
}

TEST(MotorcycleController, BackFlipOffTheRampScoresOnce) {
  Engine engine;
  Log::SetEcho(false);
  ASSERT_TRUE(engine.LoadSceneNow(TestTrack::kSceneName));
  auto* bike = engine.FindComponent<Motorcycle_Controller>();
  ASSERT_TRUE(bike);
  // Full throttle; off the kicker, lean back over the top, then balance for
  // the landing as the riding bot does (leaning against the spin to stop it).
  TrackBot balance;
  bool overTheTop = false;
  for (int f = 0; f < 60 * 10; ++f) {
    bike->Accelerate();
    float z = bike->body->rotation().EulerAngles().z;
    float x = bike->body->position().x;
    bool flying = bike->inAir && x > TestTrack::kRampStart + 8 && x < TestTrack::kGateB;
    overTheTop = overTheTop || (flying && z > 230.f && z < 300.f);
    uint8_t lean = flying && !overTheTop ? InputTrack::kLeanBack : balance.Decide(*bike);
    if (lean & InputTrack::kLeanBack) bike->LeftRot();
    else bike->StopLeftRot();
    if (lean & InputTrack::kLeanForward) bike->RightRot();
    else bike->StopRightRot();
    engine.Step(1);
  }
  auto* back = engine.Find("backflip particle")->GetComponent<ParticleEmitter>();
  auto* front = engine.Find("frontflip particle")->GetComponent<ParticleEmitter>();
  EXPECT_FALSE(bike->crash());
  EXPECT_EQ(back->emittedTotal(), 1);
  EXPECT_EQ(front->emittedTotal(), 0);
  EXPECT_EQ(bike->score(), 100 + 100);  // gate A and the flip
  EXPECT_GT(bike->body->position().x, TestTrack::kRampStart + 40);  // rode on after landing
}

TEST(MotorcycleController, FlipWindow) {
  struct Case {
    std::vector<float> sweep;  // frame Euler z per frame, degrees
    int score, back, front;
  };
  const Case cases[] = {
      {{200, 215, 330}, 100, 1, 0},
      {{200, 215, 20}, 150, 0, 1},
      {{200, 230, 330, 20}, 0, 0, 0},       // never inside (210, 220), even across 0
      {{200, 330}, 0, 0, 0},                // a fast spin jumps the window: nothing armed
      {{210, 330, 20}, 0, 0, 0},            // bounds are strict
      {{220, 330}, 0, 0, 0},
      {{215, 320}, 0, 0, 0},
      {{215, 320.5f}, 100, 1, 0},
      {{215, 30}, 0, 0, 0},
      {{215, 29.5f}, 150, 0, 1},
      {{215, 330, 330, 20}, 100, 1, 0},     // disarmed after scoring
      {{215, 216, 330, 215, 10}, 250, 1, 1},
  };
  for (const Case& c : cases) {
    RideScene s({}, {40, 0.02f, 0});  // far from where the level started
    s.Ride(1.f / 60);
    auto* back = s.engine.Find("backflip particle")->GetComponent<ParticleEmitter>();
    auto* front = s.engine.Find("frontflip particle")->GetComponent<ParticleEmitter>();
    for (float z : c.sweep) s.bike->DetectFlip(z);
    std::string label = "sweep ending " + std::to_string(c.sweep.back());
    EXPECT_EQ(s.bike->score(), c.score) << label;
    EXPECT_EQ(back->emittedTotal(), c.back) << label;
    EXPECT_EQ(front->emittedTotal(), c.front) << label;
    // The celebration bursts at the bike.
    for (ParticleEmitter* fx : {back, front})
      for (const Vec3& p : fx->positions) EXPECT_LT((p - s.frame().position()).Length(), 0.01f) << label;
  }
}
