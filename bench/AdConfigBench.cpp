// A whole ad-configuration document parsed into a fresh holder, as the game
// does when the server answers: the shipped document, and one with a long
// list of other games (the part that grows with a catalogue).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "platform/device/Log.hpp"

namespace {

std::string Shipped() {
  std::ifstream in(std::string(BW_ASSET_DIR) + "/ads/defaultServerData.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_AdConfigParse(benchmark::State& state, int extraGames) {
  bw::Log::SetEcho(false);
  JAdController::IsAdsdisable = false;
  std::string text = Shipped();
  if (text.empty()) {
    state.SkipWithError("no shipped ad configuration");
    return;
  }
  // More games are "!"-separated entries of the "moregames" section.
  std::string more;
  for (int i = 0; i < extraGames; ++i) {
    std::string id = "game" + std::to_string(i);
    more += "!comId:brindlewisp|appId:" + id + "|url:https://brindlewisp.example/store/android/" + id + "|image:" +
            id + "|show:Yes";
  }
  size_t end = text.find("#rate:");
  if (extraGames > 0 && end == std::string::npos) {
    state.SkipWithError("the shipped document has no section after its games");
    return;
  }
  if (extraGames > 0) text.insert(end, more);
  size_t games = 0;
  for (auto _ : state) {
    AdsDataHelper h;
    h.Initialize(text);
    benchmark::DoNotOptimize(h.moreGameList.size());
    games = h.moreGameList.size();
    bw::Log::Clear();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["games"] = static_cast<double>(games);
}
BENCHMARK_CAPTURE(BM_AdConfigParse, shipped, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AdConfigParse, with_200_more_games, 200)->Unit(benchmark::kMicrosecond);

}  // namespace
