// Index: start, pages, buttons and back, coins, pop-ups, rewarded videos,
// garage (display, browsing, buying, choosing, levels, leaving), name table.
#include "frontend/Menu.hpp"

#include "ads/JAllCalls.hpp"
#include "frontend/PageTween.hpp"
#include "frontend/PopUpManager.hpp"
#include "frontend/Settings.hpp"
#include "frontend/SoundNames.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "services/Milestones.hpp"

bw::Ref<Menu> Menu::instance;
int Menu::popUpCount = 0;
int Menu::lastPopUpId = 0;

namespace {

constexpr int kPopUpPages = 4;  // rotating pages, by position 0..3
constexpr int kPagesPerRun = 3;

void Show(const bw::Ref<PageTween>& page) {
  if (PageTween* p = page.get()) p->TweenPage();
}
void Hide(const bw::Ref<PageTween>& page) {
  if (PageTween* p = page.get()) p->DeTweenPage();
}
void SetShown(const bw::Ref<bw::GameObject>& o, bool on) {
  if (bw::GameObject* g = o.get()) g->SetActive(on);
}
template <class T>
T* At(const std::vector<bw::Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}
int PriceAt(const std::vector<int32_t>& prices, int i) {
  return i >= 0 && i < static_cast<int>(prices.size()) ? prices[i] : 0;
}
// The choose button of a garage page: its caption, and dimmed while the
// item shown is not owned (it still takes the tap, which only says so).
void ShowChoice(bw::Text* label, bool owned, const char* caption) {
  if (!label) return;
  label->SetText(owned ? caption : "LOCKED");
  if (auto* img = label->gameObject().GetComponentInParent<bw::Image>()) img->color.a = owned ? 1.f : 0.45f;
}
// The attention animation of a buy button.
void SetAnimated(bw::GameObject& o, bool on) {
  if (auto* a = o.GetComponent<bw::Animator>()) a->SetEnabled(on);
}

}  // namespace

// ---------------------------------------------------------------- start

void Menu::OnCreate() {
  // A first start goes straight into the first level, where its help page waits.
  if (bw::Prefs::GetInt("First Time", 0) == 0) {
    gameObject().engine().LoadScene("InGame");
    leaving_ = true;
  }
  instance = this;
  JReceivers::menu.Set(*this, *this);
}

void Menu::OnDestroy() {
  JReceivers::menu.Clear(*this);
  if (instance.get() == this) instance.reset();
}

void Menu::OnStart() {
  // Nothing of the menu's own start while it is being left: its music would
  // play on in the level.
  if (leaving_) return;
  Music(sound_names::kMenuBG, true);
  bw::Device::SetNeverSleep(true);
  instance = this;
  UpdateCurrency();
  JAllCalls::ShowAdvanceAd();
}

void Menu::Click() {
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(sound_names::kButton);
}

void Menu::Music(const std::string& name, bool play) {
  if (Settings* s = Settings::instance.get()) play ? s->MusicPlay(name) : s->MusicStop(name);
}

void Menu::SetCam(float view) {
  if (bw::Animator* a = camAnim.get()) a->SetFloat("Cam", view);
}

// ---------------------------------------------------------------- pages

void Menu::TweenMenu() {
  Show(menuPage);
  currentpage = "menu";
}

void Menu::DeTweenMenu() { Hide(menuPage); }

void Menu::TweenLevelSelection() {
  Show(currencyBar);
  Show(levelSelectionPage);
  CheckLevels();
  currentpage = "Levels";
  JAllCalls::ShowAdAt(eJAdsPage::levelSel, 0.45f, 0.45f);
}

void Menu::DeTweenLevelSelection() {
  Hide(currencyBar);
  Hide(levelSelectionPage);
}

void Menu::TweenBikeSelection() {
  if (bw::Animator* a = camAnim.get()) a->SetEnabled(true);
  SetCam(0.5f);
  Show(bikeSelectionPage);
  Show(currencyBar);
  CheckBike();
  currentpage = "Bike";
  JAllCalls::ShowAdAt(eJAdsPage::upgrade, 0.45f, 0.45f);
}

void Menu::DeTweenBikeSelection() { Hide(bikeSelectionPage); }

void Menu::TweenGostSelection() {
  SetCam(1);
  Show(ghostSelectionPage);
  Show(currencyBar);
  currentpage = "Ghost";
  JAllCalls::ShowAdAt(eJAdsPage::modeSel, 0.25f, 0.25f);
}

void Menu::DeTweenGostSelection() { Hide(ghostSelectionPage); }

// ---------------------------------------------------------------- buttons

void Menu::OnPlay() {
  Click();
  DeTweenMenu();
  TweenLevelSelection();
}

void Menu::ButtonSettingsClick() {
  Click();
  Show(settingsPage);  // over the main page, which stays
  currentpage = "Settings";
  JAllCalls::ShowExitPage2();
}

void Menu::BackClick() {
  Click();
  if (currentpage == "Levels") {
    DeTweenLevelSelection();
    DisableBikes_Ghots();
    TweenMenu();
  } else if (currentpage == "Bike") {
    DeTweenBikeSelection();
    SetCam(0);
    TweenLevelSelection();
    Music(sound_names::kBikeSelection, false);
    Music(sound_names::Bike(bikeindex), false);
    Music(sound_names::kMenuBG, true);
  } else if (currentpage == "Ghost") {
    DeTweenGostSelection();
    TweenBikeSelection();
    SetCam(0.5f);
    Music(sound_names::kGhostSelection, false);
    Music(sound_names::kBikeSelection, true);
    Music(sound_names::Bike(bikeindex), true);
  } else if (currentpage == "Settings") {
    Hide(settingsPage);
    TweenMenu();
    JAllCalls::HideAll();
  }
}

void Menu::UpdateCurrency() {
  if (bw::Text* t = coinstext.get()) t->SetText(std::to_string(GameData::GetCoins()));
}

// ---------------------------------------------------------------- pop-ups

void Menu::TryShowingPopUp() {
  PopUpManager* pm = PopUpManager::instance.get();
  if (popUpCount % 3 == 0) {
    currentPopUpCount = 0;
    if (pm) pm->ShowPopups(lastPopUpId);
  } else if (bw::Prefs::GetInt("RATED", 0) == 0 && popUpCount % 4 == 0) {
    if (pm && pm->ratePage) pm->ratePage->TweenPage();
  }
  ++popUpCount;
}

void Menu::CallBackPopUpClosed() {
  if (++currentPopUpCount >= kPagesPerRun) return;
  lastPopUpId = (lastPopUpId + 1) % kPopUpPages;
  if (PopUpManager* pm = PopUpManager::instance.get()) pm->ShowPopups(lastPopUpId);
}

void Menu::ResetStatics() {
  popUpCount = 0;
  lastPopUpId = 0;
}

// ---------------------------------------------------------------- rewarded videos

void Menu::CallBackRewardByDelay() { Invoke("CallBackReward", 1); }
void Menu::CallBackReward() { bw::Log::Info("Menu: CallBackReward"); }
void Menu::CallBackRewardFailed() { bw::Log::Info("Menu: CallBackRewardFailed"); }

// ---------------------------------------------------------------- garage: display

void Menu::CheckBike() {
  for (int i = 1; i < static_cast<int>(bikes.size()); ++i) {
    SetShown(bikes[i], false);
    if (bw::GameObject* shown = At(bikes, bikeindex)) shown->SetActive(true);
    const bool owned = GameData::IsBikeUnlock(bikeindex);
    if (!owned && bikeprice) bikeprice->SetText(std::to_string(PriceAt(bikepriceval, bikeindex)));
    if (bw::GameObject* b = buybikebutton.get()) {
      b->SetActive(!owned);
      SetAnimated(*b, !owned);
    }
  }
  if (bikeTitle && bikeindex < static_cast<int>(bikeNames.size())) bikeTitle->SetText(bikeNames[bikeindex]);
  ShowChoice(bikeSelectText.get(), GameData::IsBikeUnlock(bikeindex), "SELECT");
  CheckGhost();
}

void Menu::CheckGhost() {
  for (int i = 1; i < static_cast<int>(gost.size()); ++i) {
    SetShown(gost[i], false);
    if (bw::GameObject* shown = At(gost, Gostindex)) shown->SetActive(true);
    const bool owned = GameData::IsGostUnlock(Gostindex);
    if (!owned && gostprice) gostprice->SetText(std::to_string(PriceAt(gostpriceval, Gostindex)));
    SetShown(buygostbutton, !owned);
  }
  if (gostTitle && Gostindex < static_cast<int>(gostNames.size())) gostTitle->SetText(gostNames[Gostindex]);
  ShowChoice(gostSelectText.get(), GameData::IsGostUnlock(Gostindex), "RIDE");
}

void Menu::DisableBikes_Ghots() {
  for (auto& b : bikes) SetShown(b, false);
  for (auto& g : gost) SetShown(g, false);
}

// ---------------------------------------------------------------- garage: browsing

void Menu::ONNextBike() {
  if (bikeindex >= static_cast<int>(bikes.size()) - 1) return;
  Music(sound_names::Bike(bikeindex), false);
  ++bikeindex;
  Music(sound_names::Bike(bikeindex), true);
  CheckBike();
}

void Menu::OnPreBike() {
  if (bikeindex < 2) return;
  Music(sound_names::Bike(bikeindex), false);
  --bikeindex;
  Music(sound_names::Bike(bikeindex), true);
  CheckBike();
}

void Menu::ONNextGost() {
  if (Gostindex >= static_cast<int>(gost.size()) - 1) return;
  ++Gostindex;
  CheckBike();
}

void Menu::OnPreGost() {
  if (Gostindex < 2) return;
  --Gostindex;
  CheckBike();
}

// ---------------------------------------------------------------- garage: buying

void Menu::InsufficientCoins(const char* what, int price) {
  PopUpManager* pm = PopUpManager::instance.get();
  if (!pm) return;
  const int missing = price - GameData::GetCoins();
  pm->PopUpContent("Insufficient Coins", std::string("You Don't Have Enough Coins To Buy This ") + what,
                   "You need " + std::to_string(missing) +
                       " more coins: finish levels and claim your daily reward to earn them.",
                   "OK");
}

void Menu::BuyBike() {
  const int price = PriceAt(bikepriceval, bikeindex);
  const int coins = GameData::GetCoins();
  if (coins < price) {
    InsufficientCoins("Bike", price);
    return;
  }
  GameData::SetCoins(coins - price);
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(sound_names::kItemBuy);
  GameData::SetBikeUnlockTo(bikeindex, "true");
  Milestones::BikeBought();
  if (PopUpManager* pm = PopUpManager::instance.get())
    pm->PopUpContent("Awesome", "Congrats!! You've Unlocked A New Bike", "Would You Like To Rate And Review The Game",
                     "RATE");
  CheckBike();
  UpdateCurrency();
}

void Menu::BuyGost() {
  const int price = PriceAt(gostpriceval, Gostindex);
  const int coins = GameData::GetCoins();
  if (coins < price) {
    InsufficientCoins("Ghost", price);
    return;
  }
  GameData::SetCoins(coins - price);
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(sound_names::kItemBuy);
  GameData::SetGostUnlockTo(Gostindex, "true");
  if (PopUpManager* pm = PopUpManager::instance.get())
    pm->PopUpContent("Awesome", "Congrats!! You've Unlocked A New Ghost", "Would You Like To Rate And Review The Game",
                     "RATE");
  CheckGhost();
  UpdateCurrency();
}

// ---------------------------------------------------------------- garage: choosing

void Menu::OnBikeSelection() {
  if (!GameData::IsBikeUnlock(bikeindex)) {
    bw::Log::Info("lock");
    return;
  }
  GameData::SetBikeNo(bikeindex);
  TweenGostSelection();
  DeTweenBikeSelection();
  Music(sound_names::Bike(bikeindex), false);
  Music(sound_names::kBikeSelection, false);
  Music(sound_names::kGhostSelection, true);
}

void Menu::OnGostSelection() {
  if (!GameData::IsGostUnlock(Gostindex)) return;
  Hide(currencyBar);
  Show(loadingPage);
  Hide(ghostSelectionPage);
  GameData::SetPlayerNo(Gostindex);
  Music(sound_names::kGhostSelection, false);
  StartSequence(LoadGame());
}

bw::Sequence Menu::LoadGame() {
  JAllCalls::HideAll();
  co_await bw::WaitSeconds(0.25f);
  JAllCalls::ShowAdAt(eJAdsPage::loading, 0, 0);
  co_await bw::WaitSeconds(0.25f);
  JAllCalls::ShowBanner();
  co_await bw::WaitSeconds(3);
  JAllCalls::HideBanner();
  gameObject().engine().LoadScene("InGame");
}

// ---------------------------------------------------------------- garage: levels

void Menu::CheckLevels() {
  for (int n = 0; n < static_cast<int>(levelsimage.size()); ++n) {
    if (GameData::IsLevelUnlock(n)) {
      if (bw::GameObject* lock = At(lockimgs, n)) lock->SetActive(false);
      bw::RawImage* current = At(levelsimage, GameData::GetLevel());
      if (!current) continue;
      current->pixels = selectedlevl;
      // The glow sits beside the buttons: carry the image's place over to it
      // through the parents they do not share.
      if (bw::GameObject* glow = levelGlow.get()) {
        const bw::Transform* common = glow->transform().parent();
        bw::Vec3 at{};
        for (const bw::Transform* t = &current->transform(); t && t != common; t = t->parent())
          at = at + t->localPosition();
        glow->transform().SetLocalPosition(at);
      }
    } else if (bw::GameObject* lock = At(lockimgs, n)) {
      lock->SetActive(true);
    }
  }
}

void Menu::OnLevelClick(int val) {
  Click();
  if (!GameData::IsLevelUnlock(val)) return;
  CheckLevels();
  GameData::SetLevel(val);
  // The level page goes before the bike page comes: the coin bar both share
  // stays up for the buying.
  DeTweenLevelSelection();
  TweenBikeSelection();
  Music(sound_names::kMenuBG, false);
  Music(sound_names::kBikeSelection, true);
  Music(sound_names::Bike(bikeindex), true);
}

// ---------------------------------------------------------------- name table

BW_REFLECT(Menu) {
  r.Method<&Menu::TweenMenu>("TweenMenu")
      .Method<&Menu::DeTweenMenu>("DeTweenMenu")
      .Method<&Menu::TweenLevelSelection>("TweenLevelSelection")
      .Method<&Menu::DeTweenLevelSelection>("DeTweenLevelSelection")
      .Method<&Menu::TweenBikeSelection>("TweenBikeSelection")
      .Method<&Menu::DeTweenBikeSelection>("DeTweenBikeSelection")
      .Method<&Menu::TweenGostSelection>("TweenGostSelection")
      .Method<&Menu::DeTweenGostSelection>("DeTweenGostSelection")
      .Method<&Menu::OnPlay>("OnPlay")
      .Method<&Menu::ButtonSettingsClick>("ButtonSettingsClick")
      .Method<&Menu::BackClick>("BackClick")
      .Method<&Menu::UpdateCurrency>("UpdateCurrency")
      .Method<&Menu::TryShowingPopUp>("TryShowingPopUp")
      .Method<&Menu::CallBackPopUpClosed>("CallBackPopUpClosed")
      .Method<&Menu::CallBackRewardByDelay>("CallBackRewardByDelay")
      .Method<&Menu::CallBackReward>("CallBackReward")
      .Method<&Menu::CallBackRewardFailed>("CallBackRewardFailed")
      .Method<&Menu::CheckBike>("CheckBike")
      .Method<&Menu::CheckGhost>("CheckGhost")
      .Method<&Menu::CheckLevels>("CheckLevels")
      .Method<&Menu::DisableBikes_Ghots>("DisableBikes_Ghots")
      .Method<&Menu::ONNextBike>("ONNextBike")
      .Method<&Menu::OnPreBike>("OnPreBike")
      .Method<&Menu::BuyBike>("BuyBike")
      .Method<&Menu::OnBikeSelection>("OnBikeSelection")
      .Method<&Menu::ONNextGost>("ONNextGost")
      .Method<&Menu::OnPreGost>("OnPreGost")
      .Method<&Menu::BuyGost>("BuyGost")
      .Method<&Menu::OnGostSelection>("OnGostSelection")
      .Method<&Menu::OnLevelClick>("OnLevelClick")
      .Method<&Menu::ResetStatics>("ResetStatics")
      .Field<&Menu::currentpage>("currentpage")
      .Field<&Menu::bikeindex>("bikeindex")
      .Field<&Menu::Gostindex>("Gostindex")
      .Field<&Menu::currentPopUpCount>("currentPopUpCount")
      .Field<&Menu::bikepriceval>("bikepriceval")
      .Field<&Menu::gostpriceval>("gostpriceval")
      .Field<&Menu::menuPage>("menuPage")
      .Field<&Menu::bikeSelectionPage>("bikeSelectionPage")
      .Field<&Menu::ghostSelectionPage>("ghostSelectionPage")
      .Field<&Menu::levelSelectionPage>("levelSelectionPage")
      .Field<&Menu::loadingPage>("loadingPage")
      .Field<&Menu::currencyBar>("currencyBar")
      .Field<&Menu::settingsPage>("settingsPage")
      .Field<&Menu::dailyRewardsPage>("dailyRewardsPage")
      .Field<&Menu::coinstext>("coinstext")
      .Field<&Menu::levelGlow>("levelGlow")
      .Field<&Menu::instance>("instance")
      .Field<&Menu::popUpCount>("popUpCount")
      .Field<&Menu::lastPopUpId>("lastPopUpId");
}
