// Cost of the component layer: a frame with many idle components or running
// sequences, and tearing a scene down against its object count (each count
// reports its cost per object, which stays flat when the cost is linear).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/Engine.hpp"

#include "ThreadCpuClock.hpp"

namespace {

// Timed by the thread's CPU: the machine's load falls on neither side.
using Clock = ThreadCpuClock;

struct Idle : bw::Component {
  int updates = 0;
  void OnUpdate() override { ++updates; }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  bw::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine.CreateObject("idle").AddComponent<Idle>();
  engine.Frame(1.f / 60.f);
  for (auto _ : state) engine.Frame(1.f / 60.f);
  state.counters["components"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct Ticker : bw::Component {
  int ticks = 0;
  bw::Sequence Tick() {
    for (;;) {
      co_await bw::NextFrame();
      ++ticks;
    }
  }
};

void BM_FrameWithRunningSequences(benchmark::State& state) {
  bw::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& t = engine.CreateObject("seq").AddComponent<Ticker>();
    t.StartSequence(t.Tick());
  }
  for (auto _ : state) engine.Frame(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithRunningSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// How the objects of the torn-down scene are made and how they go.
enum class Teardown { kSceneLoad, kSceneLoadWithSequences, kDestroyAtFrameEnd, kOneRootSceneLoad };

const bool kEmptyScene = (bw::Engine::RegisterScene("BenchEmpty", [](bw::Engine&) {}), true);

// Only the teardown is timed: building the objects is not.
void BM_SceneTeardown(benchmark::State& state, Teardown how) {
  const int n = static_cast<int>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    bw::Engine engine;
    engine.LoadSceneNow("BenchEmpty");
    bw::GameObject* root = how == Teardown::kOneRootSceneLoad ? &engine.CreateObject("root") : nullptr;
    std::vector<bw::GameObject*> made;
    made.reserve(n);
    for (int i = 0; i < n; ++i) {
      bw::GameObject& o = engine.CreateObject("piece", root ? &root->transform() : nullptr);
      auto& t = o.AddComponent<Ticker>();
      o.AddComponent<Idle>();
      if (how == Teardown::kSceneLoadWithSequences) t.StartSequence(t.Tick());
      made.push_back(&o);
    }
    engine.Frame(1.f / 60.f);
    auto t0 = Clock::now();
    if (how == Teardown::kDestroyAtFrameEnd) {
      for (bw::GameObject* o : made) engine.Destroy(*o);
      engine.Frame(1.f / 60.f);
    } else {
      engine.LoadSceneNow("BenchEmpty");
    }
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    seconds += dt;
    state.SetIterationTime(dt);
    if (!engine.objects().empty()) state.SkipWithError("objects survived the teardown");
  }
  state.counters["objects"] = n;
  state.counters["ns_per_object"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * n);
}
// Objects with two components each, the way a level's pieces are made.
BENCHMARK_CAPTURE(BM_SceneTeardown, scene_load, Teardown::kSceneLoad)
    ->Arg(1000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneTeardown, scene_load_every_object_running_a_sequence, Teardown::kSceneLoadWithSequences)
    ->Arg(1000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneTeardown, destroyed_at_frame_end, Teardown::kDestroyAtFrameEnd)
    ->Arg(1000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneTeardown, scene_load_all_under_one_root, Teardown::kOneRootSceneLoad)
    ->Arg(1000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
