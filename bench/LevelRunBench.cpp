// A headless level run against real time: each shipped level played to its
// finish by its recorded ride, scene load included, as fast as the frame
// loop goes (budget: at least 300 times real time). The game time counted
// is all the run simulates: the ride and the run-out watched after the
// finish (4 s, a quarter of the first level's ride), which the wall clock times too.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/InputTrack.hpp"
#include "scenes/LevelCheck.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "bench/LevelBenchmarks.hpp"

namespace {

void BM_HeadlessLevelRun(benchmark::State& state) {
  bw::Log::SetEcho(false);
  const int level = static_cast<int>(state.range(0));
  InputTrack track;
  std::string error;
  if (!InputTrack::Load(InputTrack::PathOf(level), &track, &error)) {
    state.SkipWithError(("no recorded ride: " + error).c_str());
    return;
  }
  char dir[] = "/tmp/bw-levelrun-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temp folder");
    return;
  }
  bw::Prefs::Open(std::string(dir) + "/prefs.db");
  // The run-out as LevelCheck steps it: whole frames of 1/60 s.
  const double runOut = static_cast<int>(LevelCheck::kRunOut / (1.f / 60.f)) / 60.0;
  double game = 0, ride = 0, wall = 0;
  bool finished = true;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    LevelCheck::Outcome o = LevelCheck::Play(track);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ride += o.steps * bw::Engine::kFixedStep;
    game += o.steps * bw::Engine::kFixedStep + (o.finished ? runOut : 0.0);
    finished = finished && o.finished;
  }
  bw::Prefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!finished) state.SkipWithError("the recorded ride no longer finishes (levelcheck tells why)");
  state.counters["level"] = level;
  state.counters["game_seconds"] = game / static_cast<double>(state.iterations());
  state.counters["ride_seconds"] = ride / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = wall > 0 ? game / wall : 0;
}
// Every level file present when the program starts (levels are data).
[[maybe_unused]] const bool BM_HeadlessLevelRunAdded = bwbench::AddLevelBenchmark([] {
  bwbench::RegisterPerLevel("BM_HeadlessLevelRun", BM_HeadlessLevelRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
});

}  // namespace
