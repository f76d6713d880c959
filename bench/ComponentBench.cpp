// Per-frame cost of the component layer with many idle components.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.hpp"

namespace {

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

}  // namespace
