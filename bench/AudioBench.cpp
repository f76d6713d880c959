// Rendering the shipped sound bank: the whole bank (what a first scene load
// costs) and its longest music loop on one thread.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/SoundBank.hpp"
#include "platform/audio/SoundRecipe.hpp"
#include "platform/audio/SoundSynth.hpp"
#include "platform/device/Log.hpp"

namespace {

std::string BankText() {
  std::ifstream f(bw::SoundBank::DefaultPath(BW_ASSET_DIR));
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The file is read once outside the timed loop, so the measured time covers parsing the text and
// not the disk.
void BM_RenderWholeBank(benchmark::State& state) {
  std::string text = BankText();
  size_t rows = 0;
  for (auto _ : state) {
    auto bank = bw::SoundBank::Parse(text, "bank.json");
    rows = bank.size();
    benchmark::DoNotOptimize(bank);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
// Wall time, because the CPU time of the calling thread would leave out work done on other
// threads.
BENCHMARK(BM_RenderWholeBank)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderOneMusicLoop(benchmark::State& state) {
  nlohmann::json bank = nlohmann::json::parse(BankText());
  // Collected first, since parsing the recipe takes the finished instrument map.
  bw::SoundRecipe::Instruments instruments;
  for (auto it = bank["instruments"].begin(); it != bank["instruments"].end(); ++it)
    instruments[it.key()] = bw::SoundRecipe::ParseInstrument(*it, it.key());
  nlohmann::json row;
  // Without a match row stays null; with several the last one wins.
  for (const auto& r : bank["sounds"])
    if (r["name"] == "GhostSelection") row = r;
  bw::SoundRecipe recipe = bw::SoundRecipe::Parse(row["recipe"], instruments, true, "recipe");
  // The recipe is already parsed, so an iteration times the synthesis alone.
  for (auto _ : state) benchmark::DoNotOptimize(bw::SoundSynth::Render(recipe, bw::SoundSynth::kDefaultSampleRate));
  // Set against the time per iteration, this gives the speed: 20 seconds rendered in 100 ms is 200
  // times faster than playback.
  state.counters["seconds of sound"] = recipe.length;
}
BENCHMARK(BM_RenderOneMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
