// The benchmark program's entry: registers the per-level benchmarks once every
// static object exists, then runs what the command line selects.
#include <benchmark/benchmark.h>

#include "bench/LevelBenchmarks.hpp"
#include "game/LevelLibrary.hpp"

benchmark::internal::Benchmark* bwbench::RegisterPerLevel(const char* name, void (*fn)(benchmark::State&)) {
  benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, fn);
  for (int i = 0; i < LevelLibrary::Count(); ++i) b->Arg(i);
  return b;
}

int main(int argc, char** argv) {
  for (const bwbench::LevelBenchmarkSetup& setup : bwbench::LevelBenchmarks()) setup();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
