// The physics world with real simulation: contacts, filtering, rays, joints,
// velocity limits and handles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/device/Heap.hpp"
#include "platform/physics/PhysicsWorld.hpp"

using namespace bw;

namespace {

// Each test builds bodies, colliders and joints from definition structs, advances a real
// simulation in fixed steps and compares the outcome with numbers worked out by hand. The world
// hands out ids, and later calls go through these. Contact events are read after each step, so the
// helper that counts them looks between steps and not at the end. Most tests share a fixture with
// flat ground whose top is at y 0, while those that need their own ground or settings make a world
// themselves.
constexpr float kStep = 0.02f;

struct WorldFixture : ::testing::Test {
  PhysicsWorld world;
  ColliderId ground;

  void SetUp() override {
    ColliderDef g;
    // Box takes half sizes: 0.5 up and down from y -0.5 puts the top at 0, so a ball at rest has
    // its centre at its own radius.
    g.shape = ShapeDesc::Box({50, 0.5f, 50});
    g.position = {0, -0.5f, 0};
    ground = world.CreateCollider(g);
  }
  // The layer goes to both the body and its collider, and the returned id is the body's. A test
  // that has to name the collider builds its ball by hand.
  BodyId Ball(Vec3 at, float radius = 0.5f, int layer = 0, float mass = 1) {
    BodyDef d;
    d.position = at;
    d.mass = mass;
    d.layer = layer;
    BodyId b = world.CreateBody(d);
    ColliderDef c;
    c.shape = ShapeDesc::Sphere(radius);
    c.body = b;
    c.layer = layer;
    world.CreateCollider(c);
    return b;
  }
  // Steps the world and counts contact events. Without a first collider each event counts; with
  // one, only events between the two given colliders do, whichever side each is on. The trigger
  // flag is written only on a match and keeps the last one.
  int Run(float seconds, ColliderId a = {}, ColliderId b = {}, bool* trigger = nullptr) {
    int hits = 0;
    // Rounded, so that a float quotient just under a whole number does not lose a step: 3 s gives
    // 150 steps.
    for (int i = 0; i < std::lround(seconds / kStep); ++i) {
      world.Step(kStep);
      for (const ContactEvent& e : world.Events()) {
        bool match = !a || ((e.a == a && e.b == b) || (e.a == b && e.b == a));
        if (match) {
          ++hits;
          if (trigger) *trigger = e.trigger;
        }
      }
    }
    return hits;
  }
};

TEST_F(WorldFixture, BallFallsRestsOnGroundAndReportsOneCollision) {
  BodyId ball = Ball({0, 3, 0});
  int events = Run(3.f);
  EXPECT_NEAR(world.GetPosition(ball).y, 0.5f, 0.03f);
  EXPECT_EQ(events, 1);  // resting contact is not a new collision
}

// The contact pools are sized for a level, not Bullet's 4,096: a world is
// cheap to make, and more touching pairs than the pools hold still collide.
TEST(PhysicsWorldMemory, AWorldIsCheapAndMoreContactsThanItsPoolsStillHold) {
  const size_t before = Heap::InUse();
  auto world = std::make_unique<PhysicsWorld>();
  const size_t made = Heap::InUse();
  // When the heap figure is zero the size check is skipped, and only the contact half of the test
  // counts.
  if (before > 0) {
    EXPECT_LT(made - before, size_t{1} << 20) << (made - before) / 1024 << " kB for an empty world";
  }

  ColliderDef g;
  g.shape = ShapeDesc::Box({50, 0.5f, 50});
  g.position = {0, -0.5f, 0};
  world->CreateCollider(g);
  std::vector<BodyId> balls;
  for (int i = 0; i < 18; ++i)
    for (int k = 0; k < 17; ++k) {  // 306 balls, each touching the ground apart from the others
      BodyDef d;
      // Centres are 2 apart and radii 0.5, which leaves a gap of 1 between neighbours, so each
      // ball has to rest on a ground contact of its own.
      d.position = {-17.f + 2.f * i, 1.f, -16.f + 2.f * k};
      d.mass = 1;
      BodyId b = world->CreateBody(d);
      ColliderDef c;
      c.shape = ShapeDesc::Sphere(0.5f);
      c.body = b;
      world->CreateCollider(c);
      balls.push_back(b);
    }
  for (int i = 0; i < 100; ++i) world->Step(kStep);
  int resting = 0;
  // A ball whose contact was dropped would sink through the ground and not be counted.
  for (BodyId b : balls) resting += std::fabs(world->GetPosition(b).y - 0.5f) < 0.03f;
  EXPECT_EQ(resting, static_cast<int>(balls.size()));
}

TEST_F(WorldFixture, FastWheelTurnsAsFarAsItsSpinSaysAndIsClamped) {
  BodyDef d;
  d.position = {0, 5, 0};
  // With no gravity and, below, no angular drag, nothing but the limit changes the spin.
  d.useGravity = false;
  d.maxAngularVelocity = 60;
  BodyId wheel = world.CreateBody(d);
  ColliderDef c;
  c.shape = ShapeDesc::Cylinder(0.35f, 0.2f, 2);
  c.body = wheel;
  world.CreateCollider(c);
  world.SetAngularDrag(wheel, 0);
  // A big impulse is cut to the limit; the body then turns 60 rad/s.
  world.ApplyTorque(wheel, {0, 0, -100}, ForceKind::Impulse);
  world.Step(kStep);
  EXPECT_NEAR(world.GetAngularVelocity(wheel).z, -60.f, 0.01f);
  // 60 rad/s for 0.1 s is 6 rad: 343.8 degrees clockwise.
  float before = world.GetEulerZ(wheel);
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  // Adding 720 keeps the difference positive when the angle wraps. The turn of 6 rad is just short
  // of a full circle, so the remainder is the whole turn.
  float turned = std::fmod(before - world.GetEulerZ(wheel) + 720.f, 360.f);
  EXPECT_NEAR(turned, 6.f * kRad2Deg, 2.f);
}

TEST_F(WorldFixture, ContinuousForceActsOverTheWholeStepImpulseAtOnce) {
  BodyDef d;
  d.useGravity = false;
  d.position = {0, 10, 0};
  d.mass = 2;
  BodyId b = world.CreateBody(d);
  world.ApplyForce(b, {10, 0, 0}, ForceKind::Continuous);  // 10 N on 2 kg for 0.02 s
  world.Step(kStep);
  EXPECT_NEAR(world.GetVelocity(b).x, 0.1f, 1e-4f);
  // No force is applied before this step, so the velocity has to stay at 0.1; a force that was
  // kept would make it 0.2.
  world.Step(kStep);  // cleared after its step
  EXPECT_NEAR(world.GetVelocity(b).x, 0.1f, 1e-4f);
  world.ApplyForce(b, {0, 4, 0}, ForceKind::Impulse);
  // Read without a step in between: 4 on a mass of 2 changes the velocity by 2 at once.
  EXPECT_NEAR(world.GetVelocity(b).y, 2.f, 1e-4f);
}

TEST_F(WorldFixture, ForceAtPointBelowTheCentreTurnsTheBody) {
  BodyDef d;
  d.useGravity = false;
  d.position = {0, 10, 0};
  BodyId b = world.CreateBody(d);
  ColliderDef c;
  c.shape = ShapeDesc::Box({1, 0.2f, 0.2f});
  c.body = b;
  world.CreateCollider(c);
  // Pushing up at the front end lifts the nose: positive rotation about z.
  world.ApplyForceAt(b, {0, 20, 0}, {1, 10, 0});
  world.Step(kStep);
  EXPECT_GT(world.GetAngularVelocity(b).z, 0.1f);
  EXPECT_GT(world.GetVelocity(b).y, 0.f);
}

TEST_F(WorldFixture, IgnoredLayersPassThroughUntilTheMatrixAllowsThemAgain) {
  world.SetLayerCollision(3, 0, false);
  BodyId ball = Ball({0, 2, 0}, 0.5f, 3);
  Run(1.f);
  EXPECT_LT(world.GetPosition(ball).y, 0.f);  // fell into the ground
  world.SetLayerCollision(3, 0, true);
  // A new ball is needed, since the first has already sunk into the ground. It starts 3 units to
  // the side, clear of the first.
  BodyId other = Ball({3, 2, 0}, 0.5f, 3);
  Run(2.f);
  EXPECT_NEAR(world.GetPosition(other).y, 0.5f, 0.03f);
  // A pair of layers that was never set collides by default.
  EXPECT_FALSE(world.GetLayerCollision(7, 7) == false);
}

TEST_F(WorldFixture, LayerIgnoredWithItselfAndPairIgnore) {
  world.SetLayerCollision(4, 4, false);
  // Five times as heavy as the ball that falls on it, and already resting on the ground.
  BodyId low = Ball({0, 0.5f, 0}, 0.5f, 4, 5);
  BodyId high = Ball({0, 2.0f, 0}, 0.5f, 4);
  Run(1.f);
  // Both end on the ground with their centres at the same height. Had they collided, the upper one
  // would have come to rest a full unit higher or rolled aside.
  EXPECT_NEAR(world.GetPosition(high).y, world.GetPosition(low).y, 0.1f);  // passed into it
  // Pair ignore on layer 0.
  BodyDef d;
  d.position = {5, 2, 0};
  BodyId b = world.CreateBody(d);
  ColliderDef c;
  c.shape = ShapeDesc::Sphere(0.5f);
  c.body = b;
  ColliderId bc = world.CreateCollider(c);
  // Both colliders stay on layer 0, which still collides with itself; only this one pair is
  // exempt.
  world.IgnoreCollision(bc, ground);
  Run(1.f);
  EXPECT_LT(world.GetPosition(b).y, 0.f);
}

TEST_F(WorldFixture, TriggerReportsOnceAndDoesNotPush) {
  ColliderDef t;
  t.shape = ShapeDesc::Box({2, 0.5f, 2});
  t.position = {0, 3, 0};
  t.isTrigger = true;
  ColliderId trig = world.CreateCollider(t);
  BodyDef d;
  d.position = {0, 6, 0};
  BodyId b = world.CreateBody(d);
  ColliderDef c;
  c.shape = ShapeDesc::Sphere(0.3f);
  c.body = b;
  ColliderId bc = world.CreateCollider(c);
  bool wasTrigger = false;
  // The ball overlaps the zone from 3.5 down to 2.5 for several steps, yet this counts as one
  // event. Its landing on the ground is another pair and is left out.
  EXPECT_EQ(Run(2.f, trig, bc, &wasTrigger), 1);
  EXPECT_TRUE(wasTrigger);
  EXPECT_NEAR(world.GetPosition(b).y, 0.3f, 0.03f);  // fell through to the ground
}

TEST_F(WorldFixture, TriggerCarriedByABodyMeetsStaticGround) {
  BodyDef d;
  d.position = {0, 3, 0};
  BodyId b = world.CreateBody(d);
  ColliderDef solid;
  solid.shape = ShapeDesc::Sphere(0.5f);
  solid.body = b;
  world.CreateCollider(solid);
  ColliderDef head;
  head.shape = ShapeDesc::Sphere(0.3f);
  head.body = b;
  head.localPosition = {0, 1.f, 0};
  head.isTrigger = true;
  ColliderId hc = world.CreateCollider(head);
  // Upright, the head's centre is one unit above the ball's, so it stays clear of the ground.
  EXPECT_EQ(Run(1.f, hc, ground), 0);  // the ball keeps the head up
  // Turned over, the head's centre is at 1.1 - 1 = 0.1, and with a radius of 0.3 it already
  // overlaps the ground. It stays in contact while the ball drops, and that is still one event.
  world.SetPose(b, {0, 1.1f, 0}, Quat::AngleAxis(180, {0, 0, 1}));  // upside down, head on the ground
  EXPECT_EQ(Run(0.2f, hc, ground), 1);
}

TEST_F(WorldFixture, RayHonoursMaskAndSkipsTheShapeItStartsIn) {
  BodyId ball = Ball({0, 0.5f, 0}, 0.5f, 2);
  Run(0.1f);
  RayHit hit;
  ASSERT_TRUE(world.CastRay({0, 5, 0}, {0, -1, 0}, 10, ~0u, &hit));
  EXPECT_EQ(hit.body, ball);
  // The ball's top is at y 1, so a ray from 5 travels 4.
  EXPECT_NEAR(hit.distance, 4.f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1.f, 0.01f);
  // Clearing bit 2 hides the ball's layer, and the same ray goes on to the ground.
  ASSERT_TRUE(world.CastRay({0, 5, 0}, {0, -1, 0}, 10, ~(1u << 2), &hit));
  EXPECT_EQ(hit.collider, ground);
  // Starts at the ball's centre. The ground is 0.5 below, within the reach of 0.6, and the ball
  // around the origin must not be the answer.
  ASSERT_TRUE(world.CastRay(world.GetPosition(ball), {0, -1, 0}, 0.6f, ~0u, &hit));
  EXPECT_EQ(hit.collider, ground);
  EXPECT_FALSE(world.CastRay({0, 5, 0}, {0, 1, 0}, 10, ~0u, &hit));
}

TEST_F(WorldFixture, FreezeStopsRotationAndRemovingItFreesTheAxis) {
  BodyDef d;
  d.useGravity = false;
  d.position = {0, 5, 0};
  d.angularVelocity = {0, 0, 3};
  BodyId b = world.CreateBody(d);
  // The body already spins at 3 rad/s, so the freeze has to stop existing motion as well as resist
  // the impulse that follows.
  world.SetFreeze(b, {}, {true, true, true});
  float z = world.GetEulerZ(b);
  world.ApplyTorque(b, {0, 0, 5}, ForceKind::Impulse);
  Run(0.2f);
  EXPECT_NEAR(world.GetEulerZ(b), z, 1e-3f);
  // Empty sets lift the freeze, and a much smaller impulse is then enough to turn the body.
  world.SetFreeze(b, {}, {});
  world.ApplyTorque(b, {0, 0, 0.05f}, ForceKind::Impulse);
  Run(0.2f);
  EXPECT_GT(std::fabs(world.GetAngularVelocity(b).z), 0.1f);
}

TEST_F(WorldFixture, HingeHoldsPendulumWithinLimitsAndDestroyFreesIt) {
  BodyDef d;
  d.position = {1, 5, 0};
  BodyId bob = world.CreateBody(d);
  ColliderDef c;
  c.shape = ShapeDesc::Sphere(0.2f);
  c.body = bob;
  world.CreateCollider(c);
  // No connected body is given, so the hinge holds the bob to a fixed point in the world.
  HingeDef h;
  h.body = bob;
  h.anchor = {-1, 0, 0};  // the pivot at (0, 5, 0)
  h.axis = {0, 0, 1};
  JointId j = world.CreateHinge(h);
  Run(2.f);
  Vec3 p = world.GetPosition(bob);
  EXPECT_NEAR((p - Vec3{0, 5, 0}).Length(), 1.f, 0.03f);
  EXPECT_NEAR(p.z, 0.f, 0.01f);
  world.DestroyJoint(j);
  EXPECT_FALSE(world.IsValid(j));
  Run(1.f);
  // Held by the hinge, the bob could get no lower than 4, so this shows that it fell free.
  EXPECT_LT(world.GetPosition(bob).y, 3.f);

  // Limited to +-30 degrees: a level start swings to about 30 degrees below.
  BodyId arm = world.CreateBody(d);
  world.CreateCollider({.shape = ShapeDesc::Sphere(0.2f), .body = arm});
  // The definition is reused with the same anchor and axis; only the body and the limits differ.
  h.body = arm;
  h.useLimits = true;
  h.minAngle = -30;
  h.maxAngle = 30;
  world.CreateHinge(h);
  Run(2.f);
  // The angle of the arm seen from the pivot at (0, 5): it starts at 0, and -30 means y 4.5 and x
  // about 0.87.
  float angle = std::atan2(world.GetPosition(arm).y - 5.f, world.GetPosition(arm).x) * kRad2Deg;
  EXPECT_NEAR(angle, -30.f, 3.f);
}

TEST_F(WorldFixture, ConfigurableDriveMovesTheAnchorToTheTarget) {
  BodyDef fd;
  fd.position = {0, 5, 0};
  fd.kinematic = true;
  BodyId frame = world.CreateBody(fd);
  BodyDef hd;
  hd.position = {0, 5, 0};
  // Gravity would make the spring sag below its target.
  hd.useGravity = false;
  BodyId hips = world.CreateBody(hd);
  ConfigurableJointDef j;
  j.body = hips;
  j.connectedBody = frame;
  j.xMotion = j.yMotion = JointMotion::Limited;
  j.linearLimit = 0.5f;
  j.positionSpring = 200;
  j.positionDamper = 10;
  JointId id = world.CreateConfigurableJoint(j);
  // About 0.32 from the centre, inside the limit of 0.5, so the drive can reach it. The offset is
  // in the frame's axes, which puts the hips at (-0.3, 5.1).
  world.SetTargetPosition(id, {-0.3f, 0.1f, 0});
  Run(2.f);
  EXPECT_NEAR(world.GetPosition(hips).x, -0.3f, 0.03f);
  EXPECT_NEAR(world.GetPosition(hips).y, 5.1f, 0.03f);
  EXPECT_NEAR(world.GetJointOffset(id).x, -0.3f, 0.03f);
  world.SetTargetPosition(id, {0.8f, 0, 0});  // beyond the limit: stops at it
  Run(2.f);
  EXPECT_NEAR(world.GetPosition(hips).x, 0.5f, 0.05f);
}

TEST_F(WorldFixture, ReconnectingAJointHoldsTheBodiesWhereTheyAre) {
  BodyDef d;
  d.position = {0, 3, 0};
  d.kinematic = true;
  BodyId a = world.CreateBody(d);
  d.position = {4, 3, 0};
  BodyId b = world.CreateBody(d);
  d.kinematic = false;
  d.position = {4, 2, 0};
  BodyId hand = world.CreateBody(d);
  HingeDef h;
  h.body = hand;
  h.connectedBody = a;
  JointId j = world.CreateHinge(h);
  // The hand was held at (4, -1) from the first body. If that offset were carried over to the
  // second, the hand would be dragged to (8, 2); it has to be measured afresh from where the
  // bodies are now.
  world.SetConnectedBody(j, b);
  EXPECT_EQ(world.GetConnectedBody(j), b);
  Run(1.f);
  EXPECT_NEAR(world.GetPosition(hand).y, 2.f, 0.02f);
  EXPECT_NEAR(world.GetPosition(hand).x, 4.f, 0.02f);
}

TEST_F(WorldFixture, DestroyedHandlesReadAsAbsentEvenWhenTheSlotIsReused) {
  BodyId first = Ball({0, 2, 0});
  world.DestroyBody(first);
  BodyId second = Ball({0, 2, 0});
  // The slot is the same, so the index alone cannot tell the two apart; the old id must still be
  // recognised as out of date.
  EXPECT_EQ(first.index, second.index);
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_TRUE(world.IsValid(second));
  // If only the index were looked at, this would set the second ball moving.
  world.SetVelocity(first, {100, 0, 0});  // ignored
  EXPECT_EQ(world.GetVelocity(second).x, 0.f);
}

TEST_F(WorldFixture, EventsComeInColliderOrder) {
  std::vector<BodyId> balls;
  // The balls start in contact with the ground and 2 units apart, so a single step yields one
  // event per ball and none between balls.
  for (int i = 0; i < 5; ++i) balls.push_back(Ball({i * 2.f, 0.5f, 0}));
  world.Step(kStep);
  const auto& ev = world.Events();
  ASSERT_EQ(ev.size(), 5u);
  for (size_t i = 1; i < ev.size(); ++i) EXPECT_LT(ev[i - 1].b.index, ev[i].b.index);
  // The ground was created before the balls, and it is the first side of each event.
  for (auto& e : ev) EXPECT_EQ(e.a, ground);
}

}  // namespace

TEST(PhysicsWorldLongGround, RaysAndWheelsMeetALongStaticBoxEverywhere) {
  PhysicsWorld world;
  ColliderDef g;
  g.shape = ShapeDesc::Box({140, 0.5f, 4});
  g.position = {120, -0.5f, 0};
  world.CreateCollider(g);
  int misses = 0;
  // The box runs from -20 to 260, so the rays stay 5 units or so inside its ends.
  for (float x = -15; x < 255; x += 0.37f) {
    RayHit hit;
    // A hit at the wrong distance counts as a miss too: the ray starts 0.33 above the surface and
    // must report that.
    if (!world.CastRay({x, 0.33f, 0}, {0, -1, 0}, 0.4f, ~0u, &hit) || std::fabs(hit.distance - 0.33f) > 0.01f) ++misses;
  }
  EXPECT_EQ(misses, 0);
  // A wheel rolling along it keeps its pace: no phantom bumps.
  BodyDef d;
  d.position = {0, 0.33f, 0};
  d.velocity = {5, 0, 0};
  // Speed divided by radius, negative for rolling towards +x. The wheel starts without slipping,
  // so friction has no reason to speed it up or slow it down.
  d.angularVelocity = {0, 0, -5 / 0.33f};
  d.angularDrag = 0;
  d.maxAngularVelocity = 60;
  // Together with the locked rotation below, this keeps the wheel in the x-y plane, so any loss of
  // pace comes from the ground.
  d.freezePosition = {false, false, true};
  d.freezeRotation = {true, true, false};
  BodyId wheel = world.CreateBody(d);
  ColliderDef c;
  c.shape = ShapeDesc::Cylinder(0.33f, 0.18f, 2);
  c.body = wheel;
  world.CreateCollider(c);
  for (int i = 0; i < 150; ++i) world.Step(0.02f);
  // 150 steps of 0.02 s are 3 s, and at 5 units per second that is 15 units.
  EXPECT_NEAR(world.GetPosition(wheel).x, 15.f, 0.5f);
}

// A driven wheel spinning at 60 rad/s: Bullet clamps how far a body turns per
// step but not its spin, so one step per game step pulls the wheel along as
// finely sliced steps do, and the wheel turns as far as it spins.
TEST(PhysicsWorldTraction, FastDrivenWheelPullsAlikeAtEverySubStepCount) {
  struct Run {
    float distanceAfterOneSecond = 0;
    float speed = 0, spin = 0, turned = 0;
  };
  // Runs the same ride in a fresh world, so the number of sub-steps is the only difference between
  // results.
  auto ride = [](int subSteps) {
    PhysicsWorld::Settings s;
    s.subSteps = subSteps;
    PhysicsWorld world(s);
    ColliderDef g;
    g.shape = ShapeDesc::Box({200, 0.5f, 4});
    g.position = {150, -0.5f, 0};
    g.friction = 1.f;
    world.CreateCollider(g);
    BodyDef d;
    d.position = {0, 0.33f, 0};
    d.mass = 1.2f;
    d.angularDrag = 0;
    d.maxAngularVelocity = 60;
    d.freezePosition = {false, false, true};
    d.freezeRotation = {true, true, false};
    BodyId wheel = world.CreateBody(d);
    ColliderDef c;
    c.shape = ShapeDesc::Sphere(0.33f);
    c.body = wheel;
    c.friction = 1.6f;
    world.CreateCollider(c);
    Run r;
    float lastZ = world.GetEulerZ(wheel);
    for (int i = 0; i < 150; ++i) {
      world.ApplyTorque(wheel, {0, 0, -55 * kStep}, ForceKind::Impulse);  // the throttle's kick
      world.Step(kStep);
      float z = world.GetEulerZ(wheel);
      // At the limit the wheel turns 60 times 0.02, or 1.2 rad, per step, about 69 degrees. Adding
      // 720 before the remainder handles the wrap of the angle; a backward turn would read as
      // nearly a full circle.
      r.turned += std::fmod(lastZ - z + 720.f, 360.f) * kDeg2Rad;  // under half a turn per step
      lastZ = z;
      // Step 49 is the fiftieth, which completes the first second.
      if (i == 49) r.distanceAfterOneSecond = world.GetPosition(wheel).x;
    }
    r.speed = world.GetVelocity(wheel).x;
    r.spin = -world.GetAngularVelocity(wheel).z;
    return r;
  };
  // Bullet caps the turn per step at a quarter of pi, about 0.79 rad. At full spin four sub-steps
  // turn 0.3 rad each and stay below it, which makes this the reference; a single step asks for
  // 1.2 rad and goes past it.
  const Run fine = ride(4);
  for (int subSteps : {1, 2}) {
    const Run r = ride(subSteps);
    EXPECT_NEAR(r.distanceAfterOneSecond, fine.distanceAfterOneSecond, 0.03f * fine.distanceAfterOneSecond) << subSteps;
    EXPECT_NEAR(r.speed, fine.speed, 0.03f * fine.speed) << subSteps;
    EXPECT_NEAR(r.spin, fine.spin, 0.03f * fine.spin) << subSteps;
    EXPECT_NEAR(r.turned, fine.turned, 0.03f * fine.turned) << subSteps;  // and the wheel visibly turns as fast
  }
  // Shows that the wheel really got close to its limit of 60; at a low spin the rides would agree
  // without the cap ever being reached.
  EXPECT_GT(fine.spin, 55.f);
}
