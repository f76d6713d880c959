// One physics step of the test track (one bike, its rider, every joint)
// through our physics service, against the same bodies and joints copied
// into a plain Bullet world. Both run in the same loop, so the ratio
// (ours / raw, budget 1.05) compares like with like. A second run adds fixed
// colliders beside the track, to show how our share grows with them; a third
// does the same on every shipped level, as a level run builds it. The raw
// world keeps Bullet's default of refreshing every static bounding box each
// step, which ours skips: past a thousand fixed colliders ours is the faster.
#include <benchmark/benchmark.h>

#include <chrono>

#include "progress/GameData.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/BulletMirror.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/prefs/Prefs.hpp"
#include "bench/LevelBenchmarks.hpp"
#include "game/TestTrack.hpp"

#include "ThreadCpuClock.hpp"

// Timed by the thread's CPU: the machine's load falls on neither side.
using Clock = ThreadCpuClock;

namespace {

// Steps the engine's physics and its raw copy side by side, riding the bike.
void StepAgainstRawBullet(benchmark::State& state, bw::Engine& engine) {
  auto* bike = engine.FindComponent<Motorcycle_Controller>();
  if (!bike || !bike->rearWheel) {
    state.SkipWithError("no bike in the scene");
    return;
  }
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
  int colliders = 0;
  for (auto& o : engine.objects()) colliders += static_cast<int>(o->GetComponents<bw::Collider>().size());
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours / n;
  state.counters["raw_us"] = plain / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
  state.counters["overhead_us"] = (ours - plain) / n;
  state.counters["bodies"] = raw.BodyCount();
  state.counters["joints"] = raw.JointCount();
  state.counters["colliders"] = colliders;
}

// `extraFixed` static boxes in rows beside the track, clear of the bike.
void StepTestTrackAgainstRawBullet(benchmark::State& state, int extraFixed) {
  bw::Log::SetEcho(false);
  bw::Engine engine;
  engine.LoadSceneNow(TestTrack::kSceneName);
  for (int i = 0; i < extraFixed; ++i) {
    bw::GameObject& post = engine.CreateObject("post");
    post.transform().SetPosition({static_cast<float>(i % 128) * 2.f, 1.f, -6.f - static_cast<float>(i / 128) * 2.f});
    bw::Collider::AddBox(post, {0.5f, 2.f, 0.5f});
  }
  engine.Step(30);  // the bike settles and its start-up runs
  StepAgainstRawBullet(state, engine);
  state.counters["extra_fixed"] = extraFixed;
}

void BM_PhysicsStepTestTrackVsRawBullet(benchmark::State& state) { StepTestTrackAgainstRawBullet(state, 0); }
void BM_PhysicsStepWithFixedColliders(benchmark::State& state) {
  StepTestTrackAgainstRawBullet(state, static_cast<int>(state.range(0)));
}

// A shipped level as the level run builds it, for a returning player.
void BM_PhysicsStepLevelVsRawBullet(benchmark::State& state) {
  bw::Log::SetEcho(false);
  bw::Prefs::DeleteAll();
  bw::Prefs::SetInt("First Time", 1);
  GameData::SetLevel(static_cast<int>(state.range(0)));
  bw::Engine engine;
  if (!engine.LoadSceneNow("InGame")) {
    state.SkipWithError("no InGame scene");
    return;
  }
  engine.Step(60);  // the level is built and the bike has settled
  StepAgainstRawBullet(state, engine);
  state.counters["level"] = static_cast<double>(state.range(0));
}

}  // namespace

// A few seconds of riding per run: the bike travels the flat and reaches the ramp.
// Repetitions come from the command line (the budget command asks for its RUNS).
BENCHMARK(BM_PhysicsStepTestTrackVsRawBullet)->Iterations(250);
BENCHMARK(BM_PhysicsStepWithFixedColliders)
    ->Arg(0)->Arg(256)->Arg(1024)->Arg(4096)->Iterations(250);
// Every level file present when the program starts (levels are data).
[[maybe_unused]] const bool BM_PhysicsStepLevelVsRawBulletAdded = bwbench::AddLevelBenchmark([] {
  bwbench::RegisterPerLevel("BM_PhysicsStepLevelVsRawBullet", BM_PhysicsStepLevelVsRawBullet)->Iterations(250);
});
