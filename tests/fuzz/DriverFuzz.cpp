// The automation driver: each line of the input is one command, handled in
// turn on a fresh game that starts in the menu of a returning player (a
// tap can take it into a level). Frames asked for in range are capped, so
// an input cannot spend minutes stepping; out-of-range counts go through.
#include <nlohmann/json.hpp>
#include <cstdio>
#include <sstream>

#include "app/Driver.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Random.hpp"
#include "platform/prefs/Prefs.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

constexpr int kMaxLines = 8;
constexpr double kMaxFrames = 240;  // per input, over all its lines

// Frames a well-formed step asks for, 0 when it asks for none or is not one.
double FramesAskedFor(const std::string& line) {
  auto cmd = nlohmann::json::parse(line, nullptr, false);
  if (!cmd.is_object() || cmd.value("cmd", nlohmann::json()) != "step") return 0;
  if (cmd.contains("frames") && cmd["frames"].is_number()) return std::max(0.0, cmd["frames"].get<double>());
  if (cmd.contains("seconds") && cmd["seconds"].is_number())
    return std::max(0.0, cmd["seconds"].get<double>() * 60.0);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  static const bool opened = bw::Prefs::Open(bw::fuzz::Scratch::Dir() + "/prefs.db");
  (void)opened;
  std::vector<std::string> lines;
  std::istringstream in(bw::fuzz::Text(data, size));
  double frames = 0;
  for (std::string line; std::getline(in, line) && lines.size() < kMaxLines;) {
    double f = FramesAskedFor(line);
    // Counts the driver would run (it refuses above 216000) add up; others are refused at once.
    if (f <= 216000) frames += f;
    if (frames > kMaxFrames) return 0;
    lines.push_back(line);
  }
  bw::Prefs::DeleteAll();
  bw::Prefs::SetInt("First Time", 1);
  bw::Random::Seed(1);
  bw::Device::Reset();
  bw::Engine engine;
  if (!engine.LoadSceneNow("Menu")) std::abort();
  Driver driver(engine);
  for (const std::string& line : lines) {
    std::string answer = driver.Handle(line);
    if (std::getenv("BW_FUZZ_ECHO")) std::fprintf(stderr, "%s\n-> %s\n", line.c_str(), answer.c_str());
    auto parsed = nlohmann::json::parse(answer, nullptr, false);
    // Every line gets one JSON answer saying whether it worked.
    if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean()) std::abort();
    if (driver.quitRequested() || bw::Device::QuitRequested()) break;
  }
  return 0;
}
