/*
 * Lists the sound names the game may request and tests a name against the same rules. All joins
 * the fixed names with three numbered families, while IsAsked takes a numbered name apart again
 * through NumberAfter.
 */
#include "frontend/SoundNames.hpp"

#include <algorithm>
#include <cctype>

namespace sound_names {

namespace {

const std::vector<std::string>& Plain() {
  static const std::vector<std::string> names = {
      kMenuBG, kBikeSelection, kGhostSelection, kEngineSound, kLevelComplete, kLevelFailedBG, kLevelFailedFX,
      kButton, kItemBuy,       kDailyClaim,     kStartPoint,  kCheckpoint,    kBodyFall,      kHeadChop,
      kFlip,   kLanding,       kFinishLine};
  return names;
}

// The number after `prefix` in `name`, or 0 when `name` is not prefix + digits.
int NumberAfter(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  // Rejects "Bike0" and "Bike01", so each number has the one spelling that std::to_string gives.
  if (name[prefix.size()] == '0') return 0;
  int n = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    // Tested before the multiplication: n is at most 100000 there, so the next value is at most
    // 1000009 and fits an int.
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

}  // namespace

// With 5 bikes: 17 fixed names + 4 + 2 + 5 = 28.
std::vector<std::string> All(int bikeCount) {
  std::vector<std::string> names = Plain();
  for (int i = 1; i <= kInGameTracks; ++i) names.push_back(InGame(i));
  for (int i = 1; i <= kGhostDeaths; ++i) names.push_back(GhostDeath(i));
  for (int i = 1; i <= bikeCount; ++i) names.push_back(Bike(i));
  return names;
}

bool IsAsked(const std::string& name) {
  if (std::find(Plain().begin(), Plain().end(), name) != Plain().end()) return true;
  const int track = NumberAfter(name, "InGame"), death = NumberAfter(name, "GhostDeath");
  return (track >= 1 && track <= kInGameTracks) || (death >= 1 && death <= kGhostDeaths) || NumberAfter(name, "Bike") >= 1;
}

}  // namespace sound_names
