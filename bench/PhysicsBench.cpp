// One physics step of the test track (one bike, its rider, every joint)
// through our physics service, against the same bodies and joints copied
// into a plain Bullet world. Both run in the same loop, so the ratio
// (ours / raw, budget 1.3) compares like with like.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/BulletMirror.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "scenes/TestTrack.hpp"

using Clock = std::chrono::steady_clock;

static void BM_PhysicsStepTestTrackVsRawBullet(benchmark::State& state) {
  bw::Log::SetEcho(false);
  bw::Engine engine;
  engine.LoadSceneNow(TestTrack::kSceneName);
  engine.Step(30);  // the bike settles and its start-up runs
  auto* bike = engine.FindComponent<Motorcycle_Controller>();
  bw::PhysicsService& physics = bw::PhysicsService::Of(engine);
  bw::BulletMirror raw(physics.world());
  const bw::BodyId wheel = bike->rearWheel->id();
  const bw::Vec3 drive{0, 0, -bike->speed * bw::Engine::kFixedStep};

  double ours = 0, plain = 0;
  for (auto _ : state) {
    // Both worlds get the same throttle so both keep riding.
    auto t0 = Clock::now();
    physics.world().ApplyTorque(wheel, drive, bw::ForceKind::Impulse);
    physics.OnPhysicsStep(bw::Engine::kFixedStep);
    auto t1 = Clock::now();
    raw.ApplyTorqueImpulse(wheel, drive);
    raw.Step(bw::Engine::kFixedStep);
    auto t2 = Clock::now();
    ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
    plain += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours / n;
  state.counters["raw_us"] = plain / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
  state.counters["bodies"] = raw.BodyCount();
  state.counters["joints"] = raw.JointCount();
}
// A few seconds of riding per run: the bike travels the flat and reaches the ramp.
BENCHMARK(BM_PhysicsStepTestTrackVsRawBullet)->Iterations(250)->Repetitions(5)->ReportAggregatesOnly(false);
