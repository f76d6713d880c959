#pragma once
// A small headless riding scene for the tests: flat ground, the flip effects,
// a chase camera and one bike, with helpers to hold inputs for game seconds.
#include <functional>
#include <string>

#include "game/BikeFactory.hpp"
#include "game/BodyTrigger.hpp"
#include "game/Checkpoint.hpp"
#include "game/GameManager.hpp"
#include "game/GostController.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/SmoothFollow.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "game/TestTrack.hpp"

struct RideScene {
  RunState run;  // the run the scene's bikes ride in; outlives them
  bw::Engine engine;
  Motorcycle_Controller* bike = nullptr;
  SmoothFollow* camera = nullptr;

  // `extra` adds scene pieces before the bike is made.
  explicit RideScene(std::function<void(bw::Engine&)> extra = {}, bw::Vec3 spawn = {0, 0.02f, 0}, int bikeNo = 1,
                     bool withLevelRun = false, const std::string& bikeDir = BikeFactory::DefaultDir()) {
    bw::Log::SetEcho(false);
    bw::Engine::ConstructionScope scope(engine);
    TestTrack::AddGround(engine, -20, 120);
    camera = TestTrack::AddCamera(engine).GetComponent<SmoothFollow>();
    BikeFactory::CreateFlipParticles(engine);
    if (extra) extra(engine);
    if (withLevelRun) {
      // The level run's outcome operations, without its scene set-up.
      auto& gm = engine.CreateObject("GameManager").AddComponent<GameManager>();
      gm.SetEnabled(false);
      run.levelRun = &gm;
    }
    bike = Add(bikeNo, 1, spawn, bikeDir);
  }

  // A bike in this scene's run (a respawn makes another one).
  Motorcycle_Controller* Add(int bikeNo, int riderNo, bw::Vec3 at, const std::string& bikeDir = BikeFactory::DefaultDir()) {
    Motorcycle_Controller* b = BikeFactory::Create(engine, bikeNo, riderNo, at, {}, bikeDir);
    if (b) b->UseRun(run);
    return b;
  }

  // Steps whole frames of 1/60 s for `seconds` of game time, calling `each` before every frame.
  void Ride(float seconds, const std::function<void()>& each = {}) {
    int frames = static_cast<int>(seconds * 60.f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (each) each();
      engine.Step(1);
    }
  }
  bw::RigidBody& frame() const { return *bike->body; }
  static int CountLog(const std::string& text, int since = 0) {
    int n = 0;
    for (auto& l : bw::Log::Since(since))
      if (l.text == text) ++n;
    return n;
  }
};
