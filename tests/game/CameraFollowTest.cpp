// The chase cameras: the shorter arc across 0/360, the clamped damping
// factor, the missing target, the look-ahead, the framing of a deadly beam
// ahead, and the 2D camera's fixed depth.
#include <gtest/gtest.h>

#include "game/CameraFollow2D.hpp"
#include "game/SmoothFollow.hpp"
#include "game/TestTrack.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "support/PicturePoint.hpp"

using namespace bw;

namespace {
struct Cameras {
  Engine engine;
  Transform* target = nullptr;
  Transform* cam = nullptr;
  template <class T>
  T& Make() {
    Engine::ConstructionScope scope(engine);
    target = &engine.CreateObject("Target").transform();
    cam = &engine.CreateObject("Main Camera").transform();
    auto& c = cam->gameObject().AddComponent<T>();
    c.target = target;
    return c;
  }
};
}  // namespace

TEST(CameraFollow, SmoothFollowTurnsTheShortWayAndClampsItsFactor) {
  struct Case {
    float targetHeading, cameraHeading, frameSeconds, expectedHeading;
    float damping = 3.f;
  };
  const Case cases[] = {
      {350, 10, 1.f / 60, 10 - 20 * 3.f / 60},  // through 0, not through 180
      {10, 350, 1.f / 60, 350 + 20 * 3.f / 60},
      {90, 0, 0.25f, 90, 6.f},                   // 6 * 0.25 > 1: exactly on the wanted heading
  };
  for (const Case& c : cases) {
    Cameras s;
    auto& follow = s.Make<SmoothFollow>();
    follow.rotationDamping = c.damping;
    s.target->SetPositionAndRotation({0, 1, 0}, Quat::Euler(0, c.targetHeading, 0));
    s.cam->SetPositionAndRotation({0, 6, 10}, Quat::Euler(0, c.cameraHeading, 0));
    s.engine.Step(1, c.frameSeconds);
    float heading = s.cam->eulerAngles().y;
    float expected = std::fmod(c.expectedHeading + 360.f, 360.f);
    EXPECT_NEAR(DeltaAngle(heading, expected), 0.f, 0.05f) << c.targetHeading << " from " << c.cameraHeading;
    // `distance` behind the target along the heading, looking at it.
    Vec3 offset = s.cam->position() - s.target->position();
    EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), follow.distance, 1e-3f);
  }
}

TEST(CameraFollow, SmoothFollowRisesWithDampingAndLooksAtTheTarget) {
  Cameras s;
  auto& follow = s.Make<SmoothFollow>();
  s.cam->SetPosition({0, 0, 10});
  s.engine.Step(1, 0.1f);
  EXPECT_NEAR(s.cam->position().y, 5.f * 2 * 0.1f, 1e-3f);  // heightDamping 2 over 0.1 s
  Vec3 toTarget = (s.target->position() - s.cam->position()).Normalized();
  EXPECT_GT(s.cam->forward().Dot(toTarget), 0.999f);
  // A destroyed target leaves the camera where it is.
  s.engine.Destroy(s.target->gameObject());
  s.engine.Step(1);
  Vec3 before = s.cam->position();
  s.engine.Step(2);
  EXPECT_FALSE(follow.target);
  EXPECT_EQ(s.cam->position(), before);
}

TEST(CameraFollow, TwoDimensionalFollowNeverChangesDepth) {
  Cameras s;
  s.Make<CameraFollow2D>();
  s.cam->SetPosition({0, 0, -12});
  for (Vec3 p : {Vec3{3, 1, 4}, Vec3{-7, 2, -9}}) {
    s.target->SetPosition(p);
    s.engine.Step(1);
    EXPECT_EQ(s.cam->position(), (Vec3{p.x, p.y, -12}));
  }
}

TEST(CameraFollow, SmoothFollowLooksAheadOfAMovingTargetOnlyWhenAskedTo) {
  struct Case {
    float lookAhead;   // seconds
    float speed;       // m/s along x
    float expectAhead; // metres the camera's focus settles ahead of the target
  };
  const Case cases[] = {
      {0.f, 10.f, 0.f},  // the plain chase camera
      {0.5f, 10.f, 5.f},
      {0.5f, 30.f, 8.f},  // held at maxLookAhead
      {0.5f, -10.f, -5.f},
  };
  for (const Case& c : cases) {
    Cameras s;
    auto& follow = s.Make<SmoothFollow>();
    follow.lookAhead = c.lookAhead;
    follow.maxLookAhead = 8.f;
    follow.height = 2.f;
    for (int f = 0; f < 600; ++f) {
      s.target->SetPosition({c.speed * f / 60.f, 1, 0});
      s.engine.Step(1);
    }
    // Straight behind the focus, looking at it.
    const Vec3 target = s.target->position();
    const float ahead = s.cam->position().x - target.x;
    EXPECT_NEAR(ahead, c.expectAhead, 0.05f) << c.lookAhead << " s at " << c.speed << " m/s";
    const Vec3 focus = target + Vec3{ahead, 0, 0};
    EXPECT_GT(s.cam->forward().Dot((focus - s.cam->position()).Normalized()), 0.999f);
  }
}

// A deadly beam over the track ahead comes into the picture with the target
// two seconds of travel before the target gets under it; a deadly crate on
// the track and a harmless roof over it leave the camera where it would be.
TEST(CameraFollow, SmoothFollowFramesADeadlyBeamAheadAndNothingElse) {
  struct Case {
    const char* what;
    const char* tag;  // null: nothing there
    Vec3 centre, size;
    bool framed;
    float y = 0.6f;  // metres: the target's height, riding along
  };
  const Case cases[] = {
      {"nothing", nullptr, {}, {}, false},
      {"a deadly beam", "Obstacles", {68, 2.65f, 0}, {16, 0.5f, 6}, true},
      {"a deadly beam, from higher up", "Obstacles", {68, 2.65f, 0}, {16, 0.5f, 6}, true, 2.2f},
      {"a deadly crate", "Obstacles", {60.5f, 0.25f, 0}, {1, 0.5f, 2}, false},  // lower than the target
      {"a roof", "Ground", {68, 2.65f, 0}, {16, 0.5f, 6}, false},
  };
  Device::SetScreenSize(1280, 720);
  Vec3 plain{};  // where the camera stands with nothing ahead
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cameras s;
    auto& follow = s.Make<SmoothFollow>();
    {
      Engine::ConstructionScope scope(s.engine);
      s.cam->gameObject().AddComponent<Camera>().fieldOfView = 50;
      TestTrack::AddGround(s.engine, -20, 200);
      if (c.tag) {
        GameObject& piece = s.engine.CreateObject("Piece");
        piece.SetTag(c.tag);
        piece.transform().SetPosition(c.centre);
        Collider::AddBox(piece, c.size);
      }
    }
    follow.distance = 11;
    follow.height = 4;
    follow.lookAhead = 0.6f;
    follow.maxLookAhead = 7;
    follow.hazardSeconds = 2;
    // At 12 m/s up to 25 m before the beam's near end (x 60).
    for (int f = 0; f * 12.f / 60.f <= 35.f; ++f) {
      s.target->SetPosition({f * 12.f / 60.f, c.y, 0});
      s.engine.Step(1);
    }
    const CameraView view = s.cam->gameObject().GetComponent<Camera>()->View();
    EXPECT_TRUE(InPicture(view, 16.f / 9.f, s.target->position()));
    EXPECT_EQ(InPicture(view, 16.f / 9.f, {60, 2.4f, 0}) && InPicture(view, 16.f / 9.f, {60, 2.9f, 0}), c.framed);
    if (!c.tag) plain = s.cam->position();
    if (!c.framed) EXPECT_LT((s.cam->position() - plain).Length(), 1e-3f);
  }
}
