#pragma once
// The main menu. This build only declares the reward routes the service
// facade calls.
#include "platform/core/Component.hpp"

class Menu : public bw::Component {
  BW_CLASS(Menu)
 public:
  static bw::Ref<Menu> instance;

  void OnCreate() override;

  void CallBackRewardByDelay();
  void CallBackRewardFailed();
  void CallBackReward();
};
