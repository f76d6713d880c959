// Preference store throughput: reads come from memory, writes are committed
// to a real file before each call returns.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"

namespace {

// A store file in its own temp folder, removed at the end of the benchmark.
class TempStore {
 public:
  TempStore() {
    char pattern[] = "/tmp/bw-prefs-bench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) dir_ = pattern;
    bw::Prefs::Open(dir_ + "/prefs.db");
  }
  ~TempStore() {
    bw::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("IsLevelUnlock" + std::to_string(i));
  return keys;
}

void BM_PrefsRead(benchmark::State& state) {
  TempStore store;
  const auto keys = Keys(1000);
  for (size_t i = 0; i < keys.size(); ++i) bw::Prefs::SetInt(keys[i], static_cast<int>(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bw::Prefs::GetInt(keys[i]));
    i = (i + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsRead);

void BM_PrefsWrite(benchmark::State& state) {
  TempStore store;
  const auto keys = Keys(1000);
  size_t i = 0;
  int value = 0;
  for (auto _ : state) {
    bw::Prefs::SetInt(keys[i], ++value);
    i = (i + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsWrite);

}  // namespace
