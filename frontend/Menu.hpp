#pragma once
// The menu scene's controller: its start, which page is on screen and what
// every forward and back button does (with the ad page each change
// announces), the coin bar, the rotation of pop-up pages and the rating
// offer, the answers to the facade's rewarded-video callbacks, and the
// garage's buttons: level buttons, browsing, buying and choosing bikes and
// ghost riders (each kind on a GarageShelf), and the way into the level.
//
// Page identifiers in `currentpage`: "menu", "Levels", "Bike", "Ghost",
// "Settings". Camera views (animator float "Cam"): 0 for the main and level
// pages, 0.5 for the bikes, 1 for the ghosts. Bike and ghost numbers index
// `bikes` / `gost` and their price lists directly; position 0 is never
// browsed. The first page is shown by the daily rewards, not here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/JReceivers.hpp"
#include "frontend/GarageShelf.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"

class PageTween;
namespace bw {
class Button;
}

class Menu : public bw::Component, public JRewardReceiver {
  BW_CLASS(Menu)
 public:
  // ---- scene content, set by the scene builder
  bw::Ref<PageTween> menuPage;
  bw::Ref<PageTween> bikeSelectionPage;
  bw::Ref<PageTween> ghostSelectionPage;
  bw::Ref<PageTween> levelSelectionPage;
  bw::Ref<PageTween> loadingPage;
  bw::Ref<PageTween> currencyBar;
  bw::Ref<PageTween> settingsPage;
  bw::Ref<PageTween> dailyRewardsPage;
  std::vector<bw::Ref<bw::GameObject>> bikes;  // display models by bike number
  std::vector<bw::Ref<bw::GameObject>> gost;   // display models by ghost number
  bw::Ref<bw::Animator> camAnim;
  std::vector<bw::Ref<bw::GameObject>> lockimgs;  // by level index
  bw::Ref<bw::GameObject> buybikebutton;
  bw::Ref<bw::Text> bikeprice;
  std::vector<int32_t> bikepriceval;  // coins, by bike number
  bw::Ref<bw::GameObject> buygostbutton;
  bw::Ref<bw::Text> gostprice;
  std::vector<int32_t> gostpriceval;  // coins, by ghost number
  bw::Ref<bw::GameObject> levelGlow;
  std::shared_ptr<const bw::RawImage::Pixels> selectedlevl;  // picture of the current level's button
  std::vector<bw::Ref<bw::RawImage>> levelsimage;            // by level index
  // What the garage pages say about the item shown (names by number, the
  // select button's caption).
  std::vector<std::string> bikeNames;
  std::vector<std::string> gostNames;
  bw::Ref<bw::Text> bikeTitle;
  bw::Ref<bw::Text> gostTitle;
  bw::Ref<bw::Text> bikeSelectText;
  bw::Ref<bw::Text> gostSelectText;

  // ---- state
  std::string currentpage;
  int32_t bikeindex = 1;  // bike being browsed
  int32_t Gostindex = 1;  // ghost being browsed
  bw::Ref<bw::Text> coinstext;
  int32_t currentPopUpCount = 0;  // pages shown in the current pop-up run

  // Live for the whole application, across scene loads.
  static bw::Ref<Menu> instance;
  static int popUpCount;   // pop-up attempts so far
  static int lastPopUpId;  // the rotating page shown last
  // Menu scenes opened since this run's first start (First Time still 0),
  // that start's own included; -1 when the run began past the first level.
  // The first menu after the first level greets a new player with the daily
  // reward alone: its pop-up attempts wait for the next visit.
  static int firstSessionVisits;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStart() override;

  // ---- pages
  void TweenMenu();
  void DeTweenMenu();
  void TweenLevelSelection();
  void DeTweenLevelSelection();
  void TweenBikeSelection();
  void DeTweenBikeSelection();
  void TweenGostSelection();
  void DeTweenGostSelection();

  // ---- buttons of the main and settings pages
  void OnPlay();
  void ButtonSettingsClick();
  void BackClick();

  void UpdateCurrency();

  // ---- pop-ups
  void TryShowingPopUp();
  void CallBackPopUpClosed();

  // ---- rewarded videos: the menu grants nothing
  void CallBackRewardByDelay() override;
  void CallBackReward() override;
  void CallBackRewardFailed() override;

  // ---- garage
  void CheckBike();
  void CheckGhost();
  void CheckLevels();
  void DisableBikes_Ghots();
  void ONNextBike();
  void OnPreBike();
  void BuyBike();
  void OnBikeSelection();
  void ONNextGost();
  void OnPreGost();
  void BuyGost();
  void OnGostSelection();
  void OnLevelClick(int val);
  // Hides the house ads, announces the loading ad, shows the banner for 3 s
  // and loads "InGame" (3.5 s of game time in all).
  bw::Sequence LoadGame();

  // The static counters back to their start values (tests; the game never resets them).
  static void ResetStatics();

 private:
  static void Click();
  static void Music(const std::string& name, bool play);
  void SetCam(float view);
  bool leaving_ = false;  // a first start leaves for the level at once
  int coinsListener_ = 0;
  // The garage's two shelves, on the fields above.
  GarageShelf bikeShelf_{GarageShelf::kBikes,
                         {bikes, bikepriceval, bikeindex, buybikebutton, bikeprice, bikeNames, bikeTitle, bikeSelectText}};
  GarageShelf gostShelf_{GarageShelf::kGhosts,
                         {gost, gostpriceval, Gostindex, buygostbutton, gostprice, gostNames, gostTitle, gostSelectText}};
};
