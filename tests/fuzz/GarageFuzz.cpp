// The garage's price and rider lists beside the shipped bike templates: the
// input up to a line "--" is prices.json, the rest riders.json. Whatever
// they hold, every bike and ghost has a price of whole coins from 0 up and
// number 1 is free.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/BikeFactory.hpp"
#include "scenes/GarageCatalog.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  namespace fs = std::filesystem;
  static const std::string dir = [] {
    const std::string d = bw::fuzz::Scratch::Dir() + "/bikes";
    fs::create_directories(d);
    for (int n = 1; fs::exists(BikeFactory::DefaultDir() + "/bike" + std::to_string(n) + ".json"); ++n)
      fs::copy_file(BikeFactory::DefaultDir() + "/bike" + std::to_string(n) + ".json",
                    d + "/bike" + std::to_string(n) + ".json", fs::copy_options::overwrite_existing);
    return d;
  }();
  const std::string text = bw::fuzz::Text(data, size);
  const size_t cut = text.find("\n--\n");
  bw::fuzz::Scratch::Write("bikes/prices.json", text.substr(0, cut));
  bw::fuzz::Scratch::Write("bikes/riders.json", cut == std::string::npos ? "" : text.substr(cut + 4));
  BikeFactory::ClearCache();
  const GarageCatalog c = GarageCatalog::Load(dir);
  if (c.bikePrices.size() != static_cast<size_t>(c.bikeCount()) + 1) std::abort();
  if (c.ghostPrices.size() != static_cast<size_t>(c.ghostCount()) + 1) std::abort();
  for (int p : c.bikePrices)
    if (p < 0) std::abort();
  for (int p : c.ghostPrices)
    if (p < 0) std::abort();
  if (c.bikeCount() >= 1 && c.bikePrices[1] != 0) std::abort();
  return 0;
}
