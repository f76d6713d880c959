#include "frontend/Menu.hpp"

#include "platform/device/Log.hpp"

bw::Ref<Menu> Menu::instance;

void Menu::OnCreate() { instance = this; }

void Menu::CallBackRewardByDelay() { bw::Log::Info("Menu: CallBackRewardByDelay"); }
void Menu::CallBackRewardFailed() { bw::Log::Info("Menu: CallBackRewardFailed"); }
void Menu::CallBackReward() { bw::Log::Info("Menu: CallBackReward"); }

BW_REFLECT(Menu) {
  r.Method<&Menu::CallBackRewardByDelay>("CallBackRewardByDelay")
      .Method<&Menu::CallBackRewardFailed>("CallBackRewardFailed")
      .Method<&Menu::CallBackReward>("CallBackReward");
}
