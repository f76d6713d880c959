#pragma once
// Benchmarks with one run per shipped level. The level count comes from a
// setting (the level folder) that another file defines, so it cannot be read
// while static objects are still being built: these are registered from
// main, once everything is.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace bwbench {

using LevelBenchmarkSetup = std::function<void()>;

inline std::vector<LevelBenchmarkSetup>& LevelBenchmarks() {
  static std::vector<LevelBenchmarkSetup> list;
  return list;
}

// Collects a registration for main to run; returns a value so that it can
// stand at namespace scope.
inline bool AddLevelBenchmark(LevelBenchmarkSetup setup) {
  LevelBenchmarks().push_back(std::move(setup));
  return true;
}

// Registers `fn` with one argument per level file present (run from main).
benchmark::internal::Benchmark* RegisterPerLevel(const char* name, void (*fn)(benchmark::State&));

}  // namespace bwbench

