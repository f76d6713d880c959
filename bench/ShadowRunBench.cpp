// What the shadow of a best run costs when a level starts: replaying the
// longest shipped level's recorded ride (ShadowRun, every physics step and
// every drawn part kept) in its private world. The game runs it once, on the
// level's first frame, when the level has a best run.
#include <benchmark/benchmark.h>

#include "game/InputTrack.hpp"
#include "scenes/LevelCheck.hpp"
#include "game/LevelLibrary.hpp"
#include "game/RunRecord.hpp"
#include "game/ShadowRun.hpp"
#include "progress/GameData.hpp"
#include "platform/device/Log.hpp"

namespace {

void BM_ShadowReplayOfTheLongestLevel(benchmark::State& state) {
  bw::Log::SetEcho(false);
  // The longest recorded ride, ridden once to leave its run as the best one.
  InputTrack longest;
  for (int i = 0; i < LevelLibrary::Count(); ++i) {
    InputTrack t;
    if (InputTrack::Load(InputTrack::PathOf(i), &t, nullptr) && t.finishStep > longest.finishStep) longest = t;
  }
  GameData::SetBestTime(longest.level, 0);  // so the ride is the best one, however often this runs
  if (longest.finishStep <= 0 || !LevelCheck::Play(longest).finished) {
    state.SkipWithError("no recorded ride finishes");
    return;
  }
  RunRecord run;
  if (!RunRecord::FromText(GameData::GetBestRun(longest.level), &run)) {
    state.SkipWithError("the ride left no best run");
    return;
  }
  ShadowRun replay;
  for (auto _ : state) {
    ShadowRun::Replay(run, &replay);
    benchmark::DoNotOptimize(replay.poses.data());
  }
  state.counters["steps"] = run.steps();
  state.counters["steps_per_s"] = benchmark::Counter(run.steps(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ShadowReplayOfTheLongestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
