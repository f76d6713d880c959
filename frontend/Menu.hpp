#pragma once
// The main menu. This build has the way into a level (play, with the level
// to play chosen among the unlocked ones), the coin display, and the reward
// routes the service facade calls; the garage pages come later.
#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

class Menu : public bw::Component, public JRewardReceiver {
  BW_CLASS(Menu)
 public:
  static bw::Ref<Menu> instance;

  bw::Ref<bw::Text> coinsText;
  bw::Ref<bw::Text> levelText;
  int levelCount = 12;  // how many level templates the game has

  void OnCreate() override;
  void OnDestroy() override;
  void OnStart() override;
  void OnUpdate() override;

  void OnPlay();
  // Steps the level to play by `delta` among the unlocked ones.
  void OnLevelStep(int delta);

  void CallBackRewardByDelay() override;
  void CallBackRewardFailed() override;
  void CallBackReward() override;
};
