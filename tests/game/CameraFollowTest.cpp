// The chase cameras: the shorter arc across 0/360, the clamped damping
// factor, the missing target, and the 2D camera's fixed depth.
#include <gtest/gtest.h>

#include "game/CameraFollow2D.hpp"
#include "game/SmoothFollow.hpp"
#include "platform/core/Engine.hpp"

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
