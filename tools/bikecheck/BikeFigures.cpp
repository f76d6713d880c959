#include "BikeFigures.hpp"

#include <algorithm>
#include <cmath>

#include "game/BikeFactory.hpp"
#include "game/LevelBuilder.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/RigidBody.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;  // the game's frame
constexpr float kWheelieLift = 0.3f;  // metres of front-wheel rise that count as a wheelie

// A long flat run read through the level file rules, so its ground is what
// the shipped levels are made of.
const char* kFlat = R"({"name": "Flat", "pieces": [
  {"tag": "Ground", "surface": [[-20, 0], [2000, 0]], "thickness": 2, "depth": 6},
  {"tag": "Finish", "position": [1990, 0], "size": [1, 4, 4]},
  {"tag": "FinalPlane", "position": [900, -30], "size": [4000, 1, 60]}]})";

struct Run {
  bw::Engine engine;
  Motorcycle_Controller* bike = nullptr;
  bool crashed = false;

  Run(int bikeNo, bw::Vec3 spawn) {
    bw::Engine::ConstructionScope scope(engine);
    BikeFactory::CreateFlipParticles(engine);
    bike = BikeFactory::Create(engine, bikeNo, 1, spawn);
    LevelData flat;
    std::string error;
    if (LevelLibrary::Parse(kFlat, "flat.json", &flat, &error)) LevelBuilder::Build(engine, flat);
  }
  bw::RigidBody& frame() { return *bike->body; }
  float vx() { return frame().velocity().x; }
  float x() { return frame().position().x; }
  // Nose up in degrees, -180 to 180.
  float Pitch() {
    float z = frame().rotation().EulerAngles().z;
    return z > 180.f ? z - 360.f : z;
  }
  void Frame() {
    engine.Step(1, kFrame);
    crashed = crashed || bike->run().crash;
  }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(std::lround(s / kFrame)); i < n; ++i) Frame();
  }
  // Full throttle until the frame moves at `v` m/s (or `limit` seconds pass); then lets go.
  void SpeedUpTo(float v, float limit = 10.f) {
    bike->Accelerate();
    for (float t = 0; t < limit && vx() < v; t += kFrame) Frame();
    bike->StopAcceleration();
  }
};

float Wrap180(float d) {
  while (d > 180.f) d -= 360.f;
  while (d < -180.f) d += 360.f;
  return d;
}

}  // namespace

BikeFigures BikeFigures::Measure(int bikeNo) {
  BikeFigures f;
  f.bike = bikeNo;
  f.name = BikeFactory::BikeName(bikeNo);
  const bw::Vec3 spawn{0, LevelBuilder::kBikeLift, 0};

  {  // Throttle from standstill: time to 10 m/s, speed after 12 s.
    Run r(bikeNo, spawn);
    r.Seconds(0.5f);
    for (bw::RigidBody* b : r.bike->gameObject().GetComponentsInChildren<bw::RigidBody>()) f.mass += b->mass;
    r.bike->Accelerate();
    float t = 0;
    for (; t < 12.f; t += kFrame) {
      r.Frame();
      if (f.to10 == 0 && r.vx() >= 10.f) f.to10 = t + kFrame;
      f.gasPitch = std::max(f.gasPitch, r.Pitch());
    }
    f.topSpeed = r.vx();
    f.accel = f.to10 > 0 ? 10.f / f.to10 : 0;
    if (r.crashed) f.crashes += " throttle";
  }
  {  // Coasting from 12 m/s.
    Run r(bikeNo, spawn);
    r.Seconds(0.5f);
    r.SpeedUpTo(12.f);
    const float v0 = r.vx();
    r.Seconds(2.f);
    f.coastDecel = (v0 - r.vx()) / 2.f;
    if (r.crashed) f.crashes += " coast";
  }
  {  // Braking from 8 m/s until it stands, then on.
    Run r(bikeNo, spawn);
    r.Seconds(0.5f);
    r.SpeedUpTo(8.f);
    const float x0 = r.x();
    r.bike->StartBrake();
    for (float t = 0; t < 10.f && r.vx() > 0.05f; t += kFrame) r.Frame();
    f.brakeStop = r.x() - x0;
    r.Seconds(2.f);
    f.brakeReverses = r.vx() < -0.5f;
    if (r.crashed) f.crashes += " brake";
  }
  // Wheelies: BACK on the ground until the front wheel is up, then let go of
  // everything and roll on; rolling without throttle, and with it from standstill.
  for (bool gas : {false, true}) {
    Run r(bikeNo, spawn);
    r.Seconds(0.5f);
    if (!gas) r.SpeedUpTo(3.f);
    const float rest = r.bike->frontWheel->position().y;
    if (gas) r.bike->Accelerate();
    r.bike->LeftRot();
    float t = 0;
    for (; t < 1.5f && r.bike->frontWheel->position().y - rest < kWheelieLift; t += kFrame) r.Frame();
    (gas ? f.wheelieGasTime : f.wheelieTime) = r.bike->frontWheel->position().y - rest >= kWheelieLift ? t : 0;
    r.bike->StopLeftRot();
    r.bike->StopAcceleration();
    r.Seconds(2.f);
    if (r.crashed) f.crashes += gas ? " wheelie+gas" : " wheelie";
  }
  // In the air: BACK held for a full turn, then let go (or turned against).
  for (bool counter : {false, true}) {
    Run r(bikeNo, {0, 140, 0});
    r.Seconds(0.1f);
    float last = r.frame().rotation().EulerAngles().z, turned = 0, t = 0;
    auto track = [&] {
      r.Frame();
      const float z = r.frame().rotation().EulerAngles().z;
      turned += Wrap180(z - last);
      last = z;
      t += kFrame;
    };
    r.bike->LeftRot();
    while (t < 1.f - kFrame / 2) track();
    if (!counter) f.flipRate = turned / t;
    while (turned < 360.f && t < 4.f) track();
    if (!counter) f.flipTime = turned >= 360.f ? t : 0;
    r.bike->StopLeftRot();
    const float atRelease = turned;
    if (counter) {
      r.bike->RightRot();
      for (int i = 0; i < 120 && r.frame().angularVelocity().z > 0; ++i) track();
      f.counterStop = turned - atRelease;
    } else {
      for (int i = 0; i < 60; ++i) track();
      f.airStop = turned - atRelease;
    }
  }
  return f;
}
