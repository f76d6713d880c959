#pragma once
// One shelf of the garage: display models by number, their prices, the one
// being browsed, and its buy and choose controls. The menu has one shelf
// for the bikes and one for the ghost riders; what differs between them is
// their Kind. A shelf works on the menu's own fields (the scene builder
// fills them and the name registry shows them), bound once at construction.
//
// Numbers index the models and prices directly; position 0 is never browsed
// to. Buying spends the price and marks the item owned as one action of the
// coin ledger (GameData); the menu's coin bar hears the change.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

class GarageShelf {
 public:
  struct Kind {
    const char* item;           // the pop-ups' word: "Bike", "Ghost"
    const char* chooseCaption;  // the choose button's caption while owned
    bool (*owned)(int no);
    bool (*buy)(int no, int price);  // false when the coins are short
    bool animateBuy;                 // the buy button's attention animation follows it
  };
  static const Kind kBikes;
  static const Kind kGhosts;

  struct Parts {
    std::vector<bw::Ref<bw::GameObject>>& models;
    std::vector<int32_t>& prices;  // coins, by number
    int32_t& index;                // the number browsed
    bw::Ref<bw::GameObject>& buyButton;
    bw::Ref<bw::Text>& price;
    std::vector<std::string>& names;
    bw::Ref<bw::Text>& title;
    bw::Ref<bw::Text>& chooseText;
  };

  GarageShelf(const Kind& kind, Parts parts) : kind_(kind), p_(parts) {}
  GarageShelf(const GarageShelf&) = delete;
  GarageShelf& operator=(const GarageShelf&) = delete;

  // Of the models from position 1 on only the browsed one shows; the price
  // and buy button show while it is not owned (both left alone on a shelf of
  // fewer than two); then its name and the choose caption.
  void Show();
  // One on or back; false (nothing changes) at the last or the first number.
  bool Next();
  bool Previous();
  bool Owned() const;
  int Price() const;
  // Pays and marks the browsed item owned, with the sound and the pop-up;
  // false with the insufficient-coins pop-up when short. Ownership is not
  // checked first: the buy button is hidden for owned items.
  bool Buy();
  // Every model hidden, position 0 too.
  void HideAll();

 private:
  void InsufficientCoins(int price) const;

  const Kind& kind_;
  Parts p_;
};
