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
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "services/Milestones.hpp"

// Taken in OnCreate and again in OnStart, and given up in OnDestroy only by the menu it still
// names.
bw::Ref<Menu> Menu::instance;
// Both counters are static, so they carry on when the menu scene is loaded again; ResetStatics
// sets them back.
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
  // An index outside the list gives null, like an empty reference, so callers need one test for
  // both.
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- start

void Menu::OnCreate() {
  // A first start goes straight into the first level, where its help page waits.
  if (!GameData::IsFirstTimeDone()) {
    // OnCreate carries on after asking for the level, so the receiver and listener that OnDestroy
    // takes away are registered on this path too.
    gameObject().engine().LoadScene("InGame");
    leaving_ = true;
  }
  instance = this;
  JReceivers::menu.Set(*this, *this);
  // The coin bar follows the ledger, whatever pays or spends.
  bw::Ref<Menu> self(this);
  // The listener holds a reference rather than this, so a call after the menu is gone finds null
  // and does nothing. The number passed in is ignored because UpdateCurrency reads the total
  // itself.
  coinsListener_ = GameData::AddCoinsListener([self](int) {
    if (Menu* m = self.get()) m->UpdateCurrency();
  });
}

void Menu::OnDestroy() {
  GameData::RemoveCoinsListener(coinsListener_);
  JReceivers::menu.Clear(*this);
  // Another menu may already have put itself here; clearing without the test would wipe its entry.
  if (instance.get() == this) instance.reset();
}

void Menu::OnStart() {
  // Nothing of the menu's own start while it is being left: its music would
  // play on in the level.
  if (leaving_) return;
  Music(sound_names::kMenuBG, true);
  bw::Device::SetNeverSleep(true);
  instance = this;
  // The listener reports changes, so the starting total has to be drawn here.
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
  // The view is 0 when going back to the levels, 0.5 for the bikes and 1 for the ghost riders.
  if (bw::Animator* a = camAnim.get()) a->SetFloat("Cam", view);
}

// ---------------------------------------------------------------- pages

void Menu::TweenMenu() {
  Show(menuPage);
  // BackClick and the reward page's close button compare this string, so a page with a new name
  // needs its own branch in BackClick. The DeTween methods leave it alone; it changes when the
  // next page opens.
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
  // The animator is switched on before its value is set; the ghost page, reached from here, only
  // sets the value.
  if (bw::Animator* a = camAnim.get()) a->SetEnabled(true);
  SetCam(0.5f);
  Show(bikeSelectionPage);
  Show(currencyBar);
  // Paints the ghost shelf as well, which is why TweenGostSelection does no painting of its own.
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
  // Back walks from Ghost to Bike to Levels to the main page, one step a tap, and from Settings
  // straight to the main page; there it only makes the click sound.
  if (currentpage == "Levels") {
    DeTweenLevelSelection();
    DisableBikes_Ghots();
    TweenMenu();
  } else if (currentpage == "Bike") {
    DeTweenBikeSelection();
    SetCam(0);
    TweenLevelSelection();
    // Reverses the sounds OnLevelClick started: garage music and engine stop before the menu music
    // returns.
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
  // Counts 0, 3, 6 and 9 open the rotating pages; 4 and 8 ask for a rating unless one was given.
  // 12 divides by both and goes to the pages, since that test comes first. The count grows even
  // when nothing is shown, or it would stick at one case.
  if (popUpCount % 3 == 0) {
    currentPopUpCount = 0;
    if (pm) pm->ShowPopups(lastPopUpId);
  } else if (!GameData::IsRated() && popUpCount % 4 == 0) {
    if (pm && pm->ratePage) pm->ratePage->TweenPage();
  }
  ++popUpCount;
}

void Menu::CallBackPopUpClosed() {
  // From lastPopUpId 0 a run shows pages 0, 1 and 2. The third closing makes the count 3 and
  // returns before the id moves, so the next run begins with 2 again and goes on to 3 and 0.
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
  bikeShelf_.Show();
  CheckGhost();
}

void Menu::CheckGhost() { gostShelf_.Show(); }

void Menu::DisableBikes_Ghots() {
  bikeShelf_.HideAll();
  gostShelf_.HideAll();
}

// ---------------------------------------------------------------- garage: browsing

// The shown bike's engine plays through the music switch.
void Menu::ONNextBike() {
  // The shelf moves bikeindex through its reference, so the old number is kept first to stop the
  // right engine sound.
  const int was = bikeindex;
  // At the last bike nothing moved, and returning here leaves its engine running without a
  // restart.
  if (!bikeShelf_.Next()) return;
  Music(sound_names::Bike(was), false);
  Music(sound_names::Bike(bikeindex), true);
  CheckBike();
}

void Menu::OnPreBike() {
  const int was = bikeindex;
  if (!bikeShelf_.Previous()) return;
  Music(sound_names::Bike(was), false);
  Music(sound_names::Bike(bikeindex), true);
  CheckBike();
}

void Menu::ONNextGost() {
  if (gostShelf_.Next()) CheckBike();
}

void Menu::OnPreGost() {
  if (gostShelf_.Previous()) CheckBike();
}

// ---------------------------------------------------------------- garage: buying

void Menu::BuyBike() {
  // A refused purchase counts no milestone. After a paid one the repaint is needed to hide the buy
  // button and turn LOCKED into SELECT.
  if (bikeShelf_.Buy()) {
    Milestones::BikeBought();
    CheckBike();
  }
}

void Menu::BuyGost() {
  if (gostShelf_.Buy()) CheckGhost();
}

// ---------------------------------------------------------------- garage: choosing

void Menu::OnBikeSelection() {
  if (!bikeShelf_.Owned()) {
    bw::Log::Info("lock");
    return;
  }
  GameData::SetBikeNo(bikeindex);
  // Closing the bike page does not touch the coin bar, so the bar stays up for the ghosts in this
  // order.
  TweenGostSelection();
  DeTweenBikeSelection();
  Music(sound_names::Bike(bikeindex), false);
  Music(sound_names::kBikeSelection, false);
  Music(sound_names::kGhostSelection, true);
}

void Menu::OnGostSelection() {
  if (!gostShelf_.Owned()) return;
  Hide(currencyBar);
  Show(loadingPage);
  Hide(ghostSelectionPage);
  GameData::SetPlayerNo(Gostindex);
  Music(sound_names::kGhostSelection, false);
  StartSequence(LoadGame());
}

// Runs across frames and asks for the level after 0.25 + 0.25 + 3 = 3.5 seconds, while the loading
// page is up. It uses gameObject() after the last wait, so the menu has to live until then.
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
      // Does not depend on n: each unlocked level repeats the same work on the chosen level's
      // image, and nothing is marked when no level is unlocked.
      bw::RawImage* current = At(levelsimage, GameData::GetLevel());
      if (!current) continue;
      current->pixels = selectedlevl;
      // The glow sits beside the buttons: carry the image's place over to it
      // through the parents they do not share.
      if (bw::GameObject* glow = levelGlow.get()) {
        const bw::Transform* common = glow->transform().parent();
        bw::Vec3 at{};
        // An image at (10, 0) in a row at (100, 50) under the common parent gives (110, 50). Only
        // positions are added, so the sum holds while the parents between are neither scaled nor
        // turned. If the glow's parent is not above the image, the walk ends at the root.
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
  // A locked level still gives the click sound but opens nothing and leaves the stored level as it
  // was.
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
  // Methods called by a string are found under these names: the delayed Invoke of "CallBackReward"
  // depends on its entry here, so renaming one means changing the other.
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
