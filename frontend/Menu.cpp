#include "frontend/Menu.hpp"

#include "frontend/Settings.hpp"
#include "game/progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"

bw::Ref<Menu> Menu::instance;

void Menu::OnCreate() {
  instance = this;
  JReceivers::menu.Set(*this, *this);
}

void Menu::OnDestroy() {
  JReceivers::menu.Clear(*this);
  if (instance.get() == this) instance.reset();
}

void Menu::OnStart() {
  bw::Device::SetNeverSleep(false);
  // A first start goes straight into a level, where the help page waits.
  if (bw::Prefs::GetInt("First Time", 0) == 0) {
    gameObject().engine().LoadScene("InGame");
    return;
  }
  if (Settings::instance) Settings::instance->MusicPlay("MenuBG");
}

void Menu::OnUpdate() {
  if (coinsText) coinsText->SetText("Coins: " + std::to_string(GameData::GetCoins()));
  if (levelText) levelText->SetText("Level " + std::to_string(GameData::GetLevel() + 1));
}

void Menu::OnPlay() {
  if (Settings::instance) {
    Settings::instance->ButtonPlay("Button");
    Settings::instance->MusicStop("MenuBG");
  }
  gameObject().engine().LoadScene("InGame");
}

void Menu::OnLevelStep(int delta) {
  if (Settings::instance) Settings::instance->ButtonPlay("Button");
  int level = GameData::GetLevel() + delta;
  if (level < 0 || level >= levelCount || !GameData::IsLevelUnlock(level)) return;
  GameData::SetLevel(level);
}

void Menu::CallBackRewardByDelay() { bw::Log::Info("Menu: CallBackRewardByDelay"); }
void Menu::CallBackRewardFailed() { bw::Log::Info("Menu: CallBackRewardFailed"); }
void Menu::CallBackReward() { bw::Log::Info("Menu: CallBackReward"); }

BW_REFLECT(Menu) {
  r.Method<&Menu::OnPlay>("OnPlay")
      .Method<&Menu::OnLevelStep>("OnLevelStep")
      .Method<&Menu::CallBackRewardByDelay>("CallBackRewardByDelay")
      .Method<&Menu::CallBackRewardFailed>("CallBackRewardFailed")
      .Method<&Menu::CallBackReward>("CallBackReward")
      .Field<&Menu::levelCount>("levelCount");
}
