#pragma once
// The main menu. This build has the way into a level (play, with the level
// to play chosen among the unlocked ones), the coin display, and the reward
// routes the service facade calls; the garage pages come later.
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

class Menu : public bw::Component {
  BW_CLASS(Menu)
 public:
  static bw::Ref<Menu> instance;

  bw::Ref<bw::Text> coinsText;
  bw::Ref<bw::Text> levelText;
  int levelCount = 12;  // how many level templates the game has

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void OnPlay();
  // Steps the level to play by `delta` among the unlocked ones.
  void OnLevelStep(int delta);

  void CallBackRewardByDelay();
  void CallBackRewardFailed();
  void CallBackReward();
};
