/*
 * Turns the numbers in the bike templates into bar lengths and keeps the bars, buy button and
 * owned badge in step with the item the menu shows. Load reads the templates and scales each
 * figure against the best bike. OnUpdate polls the menu, the coins and the buy button, and touches
 * the widgets only when one of them differs from the last pass.
 */
#include "scenes/GarageFigures.hpp"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "frontend/Menu.hpp"
#include "game/BikeFactory.hpp"
#include "platform/ui/Animator.hpp"
#include "progress/GameData.hpp"

namespace {

// The contains test must come first: operator[] on a const json object is undefined for a missing
// key.
float Number(const nlohmann::json& o, const char* key) {
  return o.is_object() && o.contains(key) && o[key].is_number() ? o[key].get<float>() : 0.f;
}

int Price(const std::vector<int32_t>& prices, int i) {
  return i >= 0 && i < static_cast<int>(prices.size()) ? prices[static_cast<size_t>(i)] : 0;
}

}  // namespace

std::vector<GarageFigures::Figures> GarageFigures::Load(const std::string& dirIn) {
  const std::string dir = dirIn.empty() ? BikeFactory::DefaultDir() : dirIn;
  const int count = BikeFactory::BikeCount(dir);
  // Rows start at zero and are indexed by bike number, so a skipped template keeps its place.
  std::vector<Figures> raw(static_cast<size_t>(count) + 1, Figures{});
  for (int n = 1; n <= count; ++n) {
    std::ifstream in(dir + "/bike" + std::to_string(n) + ".json");
    // With exceptions off, a missing or malformed file yields a discarded value instead of
    // throwing.
    const nlohmann::json bike = nlohmann::json::parse(in, nullptr, false);
    if (bike.is_discarded() || !bike.is_object()) continue;  // the bike factory reports bad templates
    const nlohmann::json none;
    const nlohmann::json& c = bike.contains("controller") ? bike["controller"] : none;
    float mass = 0;
    for (const char* part : {"frame", "rearFork", "rearWheel", "frontFork", "frontWheel"})
      if (bike.contains(part)) mass += Number(bike[part], "mass");
    const float speed = Number(c, "speed");
    raw[n] = {speed, mass > 0 ? speed / mass : 0.f, Number(c, "inAirRotationSpeed") * Number(c, "frameMaxAngularVelocity")};
  }
  // Against the best of each, never quite empty so a bar always shows.
  for (size_t k = 0; k < 3; ++k) {
    // Speeds of 40 and 50 become 0.8 and 1; a 2 beside them would give 0.04 and is raised to 0.08.
    // A best of 0 would divide by zero, so that column stays 0.
    float best = 0;
    for (const Figures& f : raw) best = std::max(best, f[k]);
    for (Figures& f : raw) f[k] = best > 0 ? std::max(0.08f, f[k] / best) : 0.f;
  }
  return raw;
}

void GarageFigures::OnUpdate() {
  const Menu* menu = Menu::instance.get();
  bw::Image* buy = buyImage.get();
  if (!menu || !buy) return;
  const bool bike = kind == Kind::Bike;
  const int index = bike ? menu->bikeindex : menu->Gostindex;
  const int coins = GameData::GetCoins();
  const int buyShown = buy->gameObject().activeSelf() ? 1 : 0;
  // shownBuy_ starts at -1 and buyShown is 0 or 1, so the first pass always gets through.
  if (index == shownIndex_ && coins == shownCoins_ && buyShown == shownBuy_) return;
  shownIndex_ = index;
  shownCoins_ = coins;
  shownBuy_ = buyShown;
  if (index >= 0 && index < static_cast<int>(figures.size()))
    for (size_t k = 0; k < bars.size() && k < 3; ++k)
      if (bw::Image* bar = bars[k].get()) bar->SetFillAmount(figures[static_cast<size_t>(index)][k]);
  // An index outside the price list counts as price 0.
  const bool shortOfCoins = coins < Price(bike ? menu->bikepriceval : menu->gostpriceval, index);
  buy->color = shortOfCoins ? shortColor : buyColor;
  // A beat says "buy me"; not while it cannot be afforded.
  if (bw::Animator* beat = buy->GetComponent<bw::Animator>(); beat && buyShown && (shortOfCoins || bike))
    beat->SetEnabled(!shortOfCoins);
  if (bw::GameObject* badge = ownedBadge.get()) badge->SetActive(!buyShown);
}

BW_REFLECT(GarageFigures) {
  r.Field<&GarageFigures::buyImage>("buyImage").Field<&GarageFigures::ownedBadge>("ownedBadge");
}
