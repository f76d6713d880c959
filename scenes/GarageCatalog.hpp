#pragma once
// What the garage offers, read from the data beside the bike templates:
// the bikes (bikeN.json, their names), the rider figures (riders.json) and
// the coin prices of both (prices.json). Checked once where it enters: a
// missing or malformed price list, or a price that is missing or not a
// whole number of coins from 0 up, gives one warning line and the dearest
// listed price (or 1000 when none is) for what it lacks.
#include <string>
#include <vector>

struct GarageCatalog {
  // All by number; position 0 is an unused placeholder.
  std::vector<std::string> bikeNames;
  std::vector<std::string> ghostNames;
  std::vector<int> bikePrices;
  std::vector<int> ghostPrices;

  int bikeCount() const { return static_cast<int>(bikeNames.size()) - 1; }
  int ghostCount() const { return static_cast<int>(ghostNames.size()) - 1; }

  // From `dir` (the bike template folder by default).
  static GarageCatalog Load(const std::string& dir = "");
};
