/*
 * Shows, browses and sells the items of one garage shelf. Next and Previous only move the index,
 * and Buy repaints nothing, so the caller runs Show afterwards to bring models, price, buttons and
 * captions in line. The index, lists and controls are references to the owner's fields, so a move
 * here is seen there at once and the owner has to outlive the shelf.
 */
#include "frontend/GarageShelf.hpp"

#include "frontend/PopUpManager.hpp"
#include "frontend/Settings.hpp"
#include "frontend/SoundNames.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Image.hpp"
#include "progress/GameData.hpp"

const GarageShelf::Kind GarageShelf::kBikes{"Bike", "SELECT", &GameData::IsBikeUnlock, &GameData::BuyBike, true};
const GarageShelf::Kind GarageShelf::kGhosts{"Ghost", "RIDE", &GameData::IsGostUnlock, &GameData::BuyGost, false};

namespace {

void SetShown(const bw::Ref<bw::GameObject>& o, bool on) {
  if (bw::GameObject* g = o.get()) g->SetActive(on);
}

// The choose button: its caption, and dimmed while the item shown is not
// owned (it still takes the tap, which only says so).
void ShowChoice(bw::Text* label, bool owned, const char* caption) {
  if (!label) return;
  label->SetText(owned ? caption : "LOCKED");
  if (auto* img = label->gameObject().GetComponentInParent<bw::Image>()) img->color.a = owned ? 1.f : 0.45f;
}

}  // namespace

bool GarageShelf::Owned() const { return kind_.owned(p_.index); }

int GarageShelf::Price() const {
  // An index outside the price list gives 0 rather than reading past its end.
  return p_.index >= 0 && p_.index < static_cast<int>(p_.prices.size()) ? p_.prices[p_.index] : 0;
}

void GarageShelf::Show() {
  const int count = static_cast<int>(p_.models.size());
  const bool owned = Owned();
  // Hiding them all first takes away the model browsed before, whichever it was; position 0 is
  // left as it is.
  for (int i = 1; i < count; ++i) SetShown(p_.models[i], false);
  if (count > 1) {
    if (p_.index >= 0 && p_.index < count) SetShown(p_.models[p_.index], true);
    if (!owned && p_.price) p_.price->SetText(std::to_string(Price()));
    if (bw::GameObject* b = p_.buyButton.get()) {
      b->SetActive(!owned);
      if (kind_.animateBuy)
        if (auto* a = b->GetComponent<bw::Animator>()) a->SetEnabled(!owned);
    }
  }
  if (p_.title && p_.index >= 0 && p_.index < static_cast<int>(p_.names.size())) p_.title->SetText(p_.names[p_.index]);
  ShowChoice(p_.chooseText.get(), owned, kind_.chooseCaption);
}

bool GarageShelf::Next() {
  // With four models 2 goes to 3, and 3 stays. The cast to int makes an empty list give -1, where
  // the unsigned size would wrap.
  if (p_.index >= static_cast<int>(p_.models.size()) - 1) return false;
  ++p_.index;
  return true;
}

bool GarageShelf::Previous() {
  // Stops at 1, since 0 is not an item to browse: 2 goes to 1, and 1 stays.
  if (p_.index < 2) return false;
  --p_.index;
  return true;
}

bool GarageShelf::Buy() {
  const int price = Price();
  if (!kind_.buy(p_.index, price)) {
    InsufficientCoins(price);
    return false;
  }
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(sound_names::kItemBuy);
  if (PopUpManager* pm = PopUpManager::instance.get())
    pm->PopUpContent("Awesome", std::string("Congrats!! You've Unlocked A New ") + kind_.item,
                     "Would You Like To Rate And Review The Game", "RATE");
  return true;
}

void GarageShelf::InsufficientCoins(int price) const {
  PopUpManager* pm = PopUpManager::instance.get();
  if (!pm) return;
  // A price of 500 with 320 coins shows 180.
  const int missing = price - GameData::GetCoins();
  pm->PopUpContent("Insufficient Coins", std::string("You Don't Have Enough Coins To Buy This ") + kind_.item,
                   "You need " + std::to_string(missing) +
                       " more coins: finish levels and claim your daily reward to earn them.",
                   "OK");
}

void GarageShelf::HideAll() {
  for (auto& m : p_.models) SetShown(m, false);
}
