#pragma once
// What the garage pages say about the item shown, beside the menu's own
// refresh: on the bike page, speed, acceleration and handling bars from the
// bike templates (each against the best bike's); on both pages, the buy
// button greyed and still while the coins fall short of its price (a tap
// still brings the insufficient-coins message), and the owned badge only
// when there is nothing to buy. Works out again only when the item, the
// coins or the buy button's state change.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"

class GarageFigures : public bw::Component {
  BW_CLASS(GarageFigures)
 public:
  enum class Kind { Bike, Ghost };
  using Figures = std::array<float, 3>;  // speed, acceleration, handling; 0..1

  Kind kind = Kind::Bike;
  std::vector<bw::Ref<bw::Image>> bars;  // filled horizontally, in Figures order
  std::vector<Figures> figures;          // by bike number (position 0 unused)
  bw::Ref<bw::Image> buyImage;
  bw::Ref<bw::GameObject> ownedBadge;
  bw::Color buyColor{1, 1, 1, 1};
  bw::Color shortColor{0.34f, 0.36f, 0.42f, 1};

  // The figures of every bike template in `dir` (the template folder by
  // default): speed from the drive's wheel speed, acceleration from that
  // per kilogram of bike, handling from the turn rates in the air. A value
  // a template lacks counts as 0.
  static std::vector<Figures> Load(const std::string& dir = "");

  void OnUpdate() override;

 private:
  int shownIndex_ = -1;
  int shownCoins_ = -1;
  int shownBuy_ = -1;
};
