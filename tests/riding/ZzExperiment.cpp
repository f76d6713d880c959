// scratch: tuning runs (removed before hand-off)
#include <gtest/gtest.h>
#include <cstdio>
#include <cmath>
#include "game/Motorcycle_Controller.hpp"
#include "game/BikeFactory.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
using namespace bw;
// Prints one line of bike state for comparing runs by eye. Score and crash are static members of
// the controller class, so they are not tied to the mc passed in.
static void Dump(Engine& e, Motorcycle_Controller* mc, const char* tag) {
  auto* b = mc->body.get();
  Vec3 p = b->position(), v = b->velocity();
  printf("%s t=%.2f pos=(%.2f,%.2f,%.2f) v=(%.2f,%.2f) z=%.1f wz=%.2f rw=%.1f ground=%d air=%d score=%d crash=%d\n", tag,
         e.time(), p.x, p.y, p.z, v.x, v.y, b->rotation().EulerAngles().z, b->angularVelocity().z,
         mc->rearWheel->angularVelocity().z, mc->onGround, mc->inAir, Motorcycle_Controller::score, Motorcycle_Controller::crash);
}
// GoogleTest skips tests with the DISABLED_ prefix unless told to run them. BIKE, SCRIPT and DUR
// in the environment pick the bike, the input pattern and the length in seconds.
TEST(ZzExperiment, DISABLED_Ride) {
  Log::SetEcho(false);
  int bike = getenv("BIKE") ? atoi(getenv("BIKE")) : 1;
  Engine e;
  e.LoadSceneNow("TestTrack");
  Motorcycle_Controller* mc = e.FindComponent<Motorcycle_Controller>();
  // The scene's own bike serves as number 1. For another number it is destroyed and a frame is run
  // before the replacement is built, and mc must then point to the new controller.
  if (bike != 1) { e.Destroy(mc->gameObject()); e.Step(1); mc = BikeFactory::Create(e, bike, 1, {0, 0.02f, 0}); }
  ASSERT_TRUE(mc);
  const char* script = getenv("SCRIPT") ? getenv("SCRIPT") : "A";
  float dur = getenv("DUR") ? atof(getenv("DUR")) : 6;
  // Time is counted at 60 frames a second, so DUR=2 gives 120 turns.
  for (int f = 0; f < dur * 60; ++f) {
    float t = f / 60.f;
    std::string s = script;
    // script: A = accelerate all the time; F = flip test: accelerate, lean back once airborne
    if (s == "A") mc->Accelerate();
    // Throttle for three seconds, then release and brake, repeated on every later frame.
    if (s == "B") { if (t < 3) mc->Accelerate(); else { mc->StopAcceleration(); mc->StartBrake(); } }
    if (s == "F") { mc->Accelerate(); if (mc->body->position().x > 63 && mc->inAir) mc->LeftRot(); else mc->StopLeftRot(); }
    if (s == "W") { mc->Accelerate(); if (t > 2) mc->LeftRot(); }
    // No input at all; a script name that matches no branch behaves the same way.
    if (s == "I") {}
    e.Step(1);
    if (f % 15 == 0) Dump(e, mc, script);
    if (getenv("WHEELS") && f % 15 == 0) { auto fw=mc->frontWheel->position(), rw=mc->rearWheel->position(), ff=mc->frontFork->position();
      printf("   fw=(%.2f,%.2f) wz=%.1f rw=(%.2f,%.2f) fork=(%.2f,%.2f) forkz=%.1f\n", fw.x,fw.y, mc->frontWheel->angularVelocity().z, rw.x,rw.y, ff.x,ff.y, mc->frontFork->rotation().EulerAngles().z); }
  }
}
TEST(ZzExperiment, DISABLED_Roll) {
  // The absolute value is the box's half length and a negative sign selects the mesh instead. 10
  // puts the box at x -5 to 15, 140 at -5 to 275, both with their top at y = 0.
  for (float half : {10.f, 140.f, -1.f}) {
    PhysicsWorld w;
    ColliderDef g; g.shape = ShapeDesc::Box({std::fabs(half), 0.5f, 4}); g.position = {std::fabs(half) - 5, -0.5f, 0};
    // The position is reset because the vertices already hold world coordinates. The winding 0,2,1
    // gives (280,0,8) x (280,0,0) = (0,2240,0), so the surface faces up.
    if (half < 0) g.shape = ShapeDesc::Mesh({{-20,0,-4},{260,0,-4},{260,0,4},{-20,0,4}}, {0,2,1,0,3,2}), g.position = {};
    w.CreateCollider(g);
    // The centre starts one radius above the ground, and the spin of -5 / 0.33, about -15.2 rad/s,
    // matches 5 m/s of rolling without slip. That is well under the limit of 60.
    BodyDef d; d.position = {0, 0.33f, 0}; d.velocity = {5, 0, 0}; d.angularVelocity = {0, 0, -5 / 0.33f}; d.maxAngularVelocity = 60;
    d.freezePosition = {false, false, true}; d.freezeRotation = {true, true, false};
    BodyId b = w.CreateBody(d);
    ColliderDef c; c.shape = ShapeDesc::Cylinder(0.33f, 0.18f, 2); c.body = b; w.CreateCollider(c);
    for (int i = 0; i < 150; ++i) { w.Step(0.02f); if (i % 25 == 0) printf("half %.0f x=%.2f y=%.3f vx=%.2f\n", half, w.GetPosition(b).x, w.GetPosition(b).y, w.GetVelocity(b).x); }
  }
}

#include "platform/physics/PhysicsService.hpp"
#include <chrono>
TEST(ZzExperiment, DISABLED_Cost) {
  Log::SetEcho(false);
  Engine e;
  e.LoadSceneNow("TestTrack");
  e.Step(30);
  auto* mc = e.FindComponent<Motorcycle_Controller>();
  auto& ps = PhysicsService::Of(e);

  for (int round = 0; round < 3; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    // Only the physics step is timed, not a whole engine frame. DRIVE adds a torque impulse to the
    // rear wheel before each step.
    for (int i = 0; i < 200; ++i) { if (getenv("DRIVE")) ps.world().ApplyTorque(mc->rearWheel->id(), {0,0,-1.1f}, ForceKind::Impulse); ps.OnPhysicsStep(0.02f); }
    auto t1 = std::chrono::steady_clock::now();
    printf("step us %.1f x=%.1f\n", std::chrono::duration<double, std::micro>(t1 - t0).count() / 200, mc->body->position().x);
  }
}
