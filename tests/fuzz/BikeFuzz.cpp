// The bike template reader: a bike template, optionally followed by a line
// "---" and a riders document (else the shipped riders.json), built into a
// bike with its rider and stepped, as a level run would.
#include "game/BikeFactory.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {
std::string ShippedRiders() {
  std::ifstream in(BikeFactory::DefaultDir() + "/riders.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  static const std::string riders = ShippedRiders();
  std::string text = bw::fuzz::Text(data, size);
  std::string bike = text, ridersText = riders;
  if (auto cut = text.find("\n---\n"); cut != std::string::npos) {
    bike = text.substr(0, cut);
    ridersText = text.substr(cut + 5);
  }
  bw::fuzz::Scratch::Write("bike1.json", bike);
  bw::fuzz::Scratch::Write("riders.json", ridersText);
  BikeFactory::ClearCache();
  bw::Engine engine;
  if (BikeFactory::Create(engine, 1, 1, {0, 1, 0}, {}, bw::fuzz::Scratch::Dir())) engine.Step(3);
  return 0;
}
