#include "scenes/GarageCatalog.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/BikeFactory.hpp"
#include "platform/device/DataFile.hpp"
#include "platform/device/Log.hpp"

using nlohmann::json;

namespace {

constexpr int kFallbackPrice = 1000;
// A price or rider list is a few hundred bytes.
constexpr size_t kMaxListBytes = 1 << 20;

// The list's document, or null (with one warning line) when it cannot be
// read or is not JSON: the garage then falls back to its defaults.
json ReadJson(const std::string& path) {
  std::string text, field, problem;
  json doc;
  if (!bw::DataFile::Read(path, kMaxListBytes, &text, &problem) ||
      !bw::DataFile::ParseJson(text, &doc, &field, &problem)) {
    bw::Log::Warning("garage: " + path + ": " + (field.empty() ? "(file)" : field) + ": " + problem);
    return json();
  }
  return doc;
}

// Prices for numbers 1..count from `list` (a JSON array by number).
std::vector<int> Prices(const json& list, int count, const std::string& what, const std::string& path) {
  // Here -1 marks a number without a valid price. For the list [0, 0, 500, "x", 800] and a count
  // of 5, numbers 3 and 5 have none and cost 800, the dearest valid price.
  std::vector<int> prices(count + 1, -1);
  int dearest = -1;
  if (list.is_array())
    for (int n = 1; n <= count && n < static_cast<int>(list.size()); ++n)
      if (list[n].is_number_integer() && list[n].get<long long>() >= 0 && list[n].get<long long>() <= 1000000000) {
        // The range check above, done in long long, ensures that the value fits an int.
        prices[n] = list[n].get<int>();
        if (n > 1) dearest = std::max(dearest, prices[n]);  // number 1 is free anyway
      }
  // Reached when no number above 1 has a valid price, including when the list is absent.
  if (dearest < 0) dearest = kFallbackPrice;
  prices[0] = 0;
  if (count >= 1) prices[1] = 0;  // number 1 is always owned
  for (int n = 2; n <= count; ++n)
    if (prices[n] < 0) {
      bw::Log::Warning("garage: " + path + ": no price for " + what + " " + std::to_string(n) + "; it costs " +
                       std::to_string(dearest));
      prices[n] = dearest;
    }
  return prices;
}

}  // namespace

GarageCatalog GarageCatalog::Load(const std::string& dirIn) {
  const std::string dir = dirIn.empty() ? BikeFactory::DefaultDir() : dirIn;
  GarageCatalog c;
  const int bikes = BikeFactory::BikeCount(dir);
  c.bikeNames.push_back("");
  for (int n = 1; n <= bikes; ++n) {
    std::string name = BikeFactory::BikeName(n, dir);
    c.bikeNames.push_back(name.empty() ? "Bike " + std::to_string(n) : name);
  }
  c.ghostNames.push_back("");
  const json riders = ReadJson(dir + "/riders.json");
  if (riders.is_object() && riders.contains("riders") && riders["riders"].is_array())
    for (const json& r : riders["riders"])
      c.ghostNames.push_back(r.is_object() && r.contains("name") && r["name"].is_string()
                                 ? r["name"].get<std::string>()
                                 : "Ghost " + std::to_string(c.ghostNames.size()));
  const std::string pricePath = dir + "/prices.json";
  const json prices = ReadJson(pricePath);
  const json none;
  c.bikePrices = Prices(prices.is_object() && prices.contains("bikes") ? prices["bikes"] : none, c.bikeCount(), "bike",
                        pricePath);
  c.ghostPrices = Prices(prices.is_object() && prices.contains("ghosts") ? prices["ghosts"] : none, c.ghostCount(),
                         "ghost", pricePath);
  return c;
}
