// The menu's pages as a player moves through them, the rotation of pop-up
// pages and the rating offer, and the camera's moves between its views.
#include <set>
#include <vector>

#include "FrontFixture.hpp"
#include "frontend/MenuCamera.hpp"
#include "platform/render/Camera.hpp"

namespace {

struct MenuNavigation : FrontScene {
  // What is up: "menu", "Levels", "Bike", "Ghost", "Settings", "coins".
  std::set<std::string> PagesUp() {
    std::set<std::string> up;
    Menu& m = menu();
    if (Up(m.menuPage)) up.insert("menu");
    if (Up(m.levelSelectionPage)) up.insert("Levels");
    if (Up(m.bikeSelectionPage)) up.insert("Bike");
    if (Up(m.ghostSelectionPage)) up.insert("Ghost");
    if (Up(m.settingsPage)) up.insert("Settings");
    if (Up(m.currencyBar)) up.insert("coins");
    return up;
  }
  float Cam() { return menu().camAnim->GetFloat("Cam"); }
  bool AnyModelShown() {
    for (auto& o : menu().bikes)
      if (o && o->activeSelf()) return true;
    for (auto& o : menu().gost)
      if (o && o->activeSelf()) return true;
    return false;
  }

  // What one attempt brings up: "pages" (rotating page 0..3), "rating" or "".
  std::string Attempt() {
    menu().TryShowingPopUp();
    Seconds(1);
    std::string shown;
    for (size_t i = 0; i < popUps().PopUpPages.size(); ++i)
      if (Up(popUps().PopUpPages[i])) shown += "page" + std::to_string(i);
    if (Up(popUps().ratePage)) shown += "rating";
    // Put everything away again without telling the menu.
    for (auto& p : popUps().PopUpPages) p->DeTweenPage();
    popUps().ratePage->DeTweenPage();
    Seconds(1);
    return shown;
  }
  int PageUp() {
    for (size_t i = 0; i < popUps().PopUpPages.size(); ++i)
      if (Up(popUps().PopUpPages[i])) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace

TEST_F(MenuNavigation, AReturningPlayerStartsOnTheMainPageWithItsMusicAndCoins) {
  bw::Prefs::SetInt("Coins", 1234);
  OpenMenu();
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_EQ(PagesUp(), (std::set<std::string>{"menu"}));
  EXPECT_EQ(menu().currentpage, "menu");
  EXPECT_EQ(menu().coinstext->text, "1234");
  EXPECT_TRUE(Playing("MenuBG"));
  EXPECT_TRUE(bw::Device::NeverSleep());
  EXPECT_FALSE(AnyModelShown());
}

TEST_F(MenuNavigation, AFirstStartLeavesForTheLevelAtOnceWithoutTheMenuMusic) {
  Open("Menu");  // "First Time" unset
  EXPECT_EQ(Scene(), "InGame");
  EXPECT_FALSE(Playing("MenuBG"));
}

// Every page's back button, reached the way a player reaches that page.
TEST_F(MenuNavigation, BackFromEachPageLeadsWhereItCameFrom) {
  struct Case {
    std::vector<std::string> taps;  // from the main page
    std::set<std::string> before, after;
    std::string pageAfter;
    float camAfter;
  };
  const Case cases[] = {
      {{"Menu.OnPlay"}, {"Levels", "coins"}, {"menu"}, "menu", 0},
      {{"Menu.OnPlay", "Menu.OnLevelClick(0)"}, {"Bike", "coins"}, {"Levels", "coins"}, "Levels", 0},
      {{"Menu.OnPlay", "Menu.OnLevelClick(0)", "Menu.OnBikeSelection"}, {"Ghost", "coins"}, {"Bike", "coins"}, "Bike", 0.5f},
      {{"Menu.ButtonSettingsClick"}, {"menu", "Settings"}, {"menu"}, "menu", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taps.back());
    OpenMenu();
    for (const std::string& t : c.taps) ASSERT_NO_FATAL_FAILURE(TapAndSettle(t));
    EXPECT_EQ(PagesUp(), c.before);
    ASSERT_NO_FATAL_FAILURE(TapAndSettle("Menu.BackClick"));
    EXPECT_EQ(PagesUp(), c.after);
    EXPECT_EQ(menu().currentpage, c.pageAfter);
    EXPECT_FLOAT_EQ(Cam(), c.camAfter);
  }
}

TEST_F(MenuNavigation, LeavingTheLevelPageHidesEveryGarageModel) {
  OpenMenu();
  TapAndSettle("Menu.OnPlay");
  TapAndSettle("Menu.OnLevelClick(0)");
  EXPECT_TRUE(AnyModelShown());
  TapAndSettle("Menu.BackClick");
  TapAndSettle("Menu.BackClick");
  EXPECT_EQ(menu().currentpage, "menu");
  EXPECT_FALSE(AnyModelShown());
  // Back on the main page only clicks.
  TapAndSettle("Menu.OnPlay");
  TapAndSettle("Menu.BackClick");
  menu().BackClick();
  Seconds(1);
  EXPECT_EQ(PagesUp(), (std::set<std::string>{"menu"}));
}

TEST_F(MenuNavigation, TheGarageMusicFollowsThePages) {
  OpenMenu();
  TapAndSettle("Menu.OnPlay");
  TapAndSettle("Menu.OnLevelClick(0)");
  EXPECT_FALSE(Playing("MenuBG"));
  EXPECT_TRUE(Playing("BikeSelection"));
  EXPECT_TRUE(Playing("Bike1"));
  TapAndSettle("Menu.OnBikeSelection");
  EXPECT_TRUE(Playing("GhostSelection"));
  EXPECT_FALSE(Playing("Bike1"));
  TapAndSettle("Menu.BackClick");
  EXPECT_FALSE(Playing("GhostSelection"));
  EXPECT_TRUE(Playing("BikeSelection") && Playing("Bike1"));
  TapAndSettle("Menu.BackClick");
  EXPECT_TRUE(Playing("MenuBG"));
  EXPECT_FALSE(Playing("BikeSelection") || Playing("Bike1"));
}

TEST_F(MenuNavigation, TheCameraGlidesToEachViewInsteadOfJumping) {
  OpenMenu();
  auto* rig = engine->FindComponent<MenuCamera>();
  ASSERT_TRUE(rig);
  bw::Transform& cam = rig->transform();
  const bw::Vec3 start = cam.position();
  TapAndSettle("Menu.OnPlay");
  EXPECT_FLOAT_EQ(rig->current(), 0);
  ASSERT_EQ(Tap("Menu.OnLevelClick(0)"), "");
  Seconds(0.2f);
  const float partway = rig->current();
  EXPECT_GT(partway, 0.01f);
  EXPECT_LT(partway, 0.49f);
  const bw::Vec3 middle = cam.position();
  Seconds(2);
  EXPECT_FLOAT_EQ(rig->current(), 0.5f);
  EXPECT_GT((middle - start).Length(), 0.1f);
  EXPECT_GT((cam.position() - middle).Length(), 0.1f);
  // The garage stand is in the middle of the bike view.
  bw::GameObject* stand = engine->Find("Stand");
  ASSERT_TRUE(stand);
  bw::Vec3 p = bw::Camera::Main(*engine)->WorldToScreenPoint(stand->transform().position(), 1280, 720);
  EXPECT_NEAR(p.x, 640, 100);
  EXPECT_GT(p.z, 0);
  TapAndSettle("Menu.OnBikeSelection");
  Seconds(1);
  EXPECT_FLOAT_EQ(rig->current(), 1);
}

TEST_F(MenuNavigation, SettingsOpenOverTheMainPageAndSwitchTheMusic) {
  OpenMenu();
  TapAndSettle("Menu.ButtonSettingsClick");
  EXPECT_EQ(menu().currentpage, "Settings");
  EXPECT_EQ(PagesUp(), (std::set<std::string>{"menu", "Settings"}));
  // The main page's buttons wait under the settings.
  EXPECT_NE(Tap("Menu.OnPlay"), "");
  TapAndSettle("Settings.OnBtnClick(music)");
  EXPECT_FALSE(Playing("MenuBG"));
  EXPECT_EQ(bw::Prefs::GetInt("Audiomusic", -1), 0);
  TapAndSettle("Settings.OnBtnClick(music)");
  EXPECT_TRUE(Playing("MenuBG"));
}

// Attempts 0 to 8 within one launch, with "RATED" 0 and with "RATED" 1.
TEST_F(MenuNavigation, PopUpAttemptsShowPagesEveryThirdAndTheRatingOnFoursUntilRated) {
  const std::vector<std::string> unrated = {"page0", "", "", "page0", "rating", "", "page0", "", "rating"};
  const std::vector<std::string> rated = {"page0", "", "", "page0", "", "", "page0", "", ""};
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r ? "rated" : "not rated");
    Menu::ResetStatics();
    bw::Prefs::DeleteAll();
    bw::Prefs::SetInt("RATED", r);
    bw::Prefs::SetInt("First Time", 1);
    Open("Menu");  // never claimed: the menu's start makes no attempt
    Seconds(1);
    // The reward page it opens on goes first: modal pages wait behind it.
    popUps().CloseModal(menu().dailyRewardsPage.get());
    Seconds(1);
    std::vector<std::string> seen;
    for (int attempt = 0; attempt <= 8; ++attempt) seen.push_back(Attempt());
    EXPECT_EQ(seen, r ? rated : unrated);
    EXPECT_EQ(Menu::popUpCount, 9);
  }
}

TEST_F(MenuNavigation, APopUpRunEndsAfterThreePagesAndTheNextStartsAtTheLastOne) {
  OpenMenu(false);  // the start was attempt 0: page 0 is up
  std::vector<int> run;
  for (int page = PageUp(); page >= 0; page = PageUp()) {
    run.push_back(page);
    ASSERT_EQ(Tap("PopUpManager.ButtonClose"), "");
    Seconds(1);
    ASSERT_LT(run.size(), 5u);
  }
  EXPECT_EQ(run, (std::vector<int>{0, 1, 2}));
  menu().TryShowingPopUp();  // attempts 1 and 2 show nothing
  menu().TryShowingPopUp();
  Seconds(1);
  EXPECT_EQ(PageUp(), -1);
  menu().TryShowingPopUp();  // attempt 3
  Seconds(1);
  run.clear();
  for (int page = PageUp(); page >= 0; page = PageUp()) {
    run.push_back(page);
    ASSERT_EQ(Tap("PopUpManager.ButtonClose"), "");
    Seconds(1);
    ASSERT_LT(run.size(), 5u);
  }
  EXPECT_EQ(run, (std::vector<int>{2, 3, 0}));
}

TEST_F(MenuNavigation, TheRotationGoesOnAcrossVisitsToTheMenu) {
  OpenMenu(false);  // attempt 0
  EXPECT_EQ(Menu::popUpCount, 1);
  OpenMenu(false);  // attempt 1: nothing
  OpenMenu(false);  // attempt 2: nothing
  EXPECT_EQ(PageUp(), -1);
  OpenMenu(false);  // attempt 3: the page shown last
  EXPECT_EQ(Menu::popUpCount, 4);
  EXPECT_EQ(PageUp(), 0);
}

TEST_F(MenuNavigation, RewardedVideoCallbacksGrantNothing) {
  bw::Prefs::SetInt("Coins", 10);
  OpenMenu();
  // The facade reaches the live menu through its receiver slot.
  ASSERT_EQ(JReceivers::menu.get(), static_cast<JRewardReceiver*>(&menu()));
  JReceivers::menu.get()->CallBackRewardByDelay();
  Seconds(0.9f);
  EXPECT_TRUE(engine->HasInvoke(menu(), "CallBackReward"));
  Seconds(0.2f);
  EXPECT_FALSE(engine->HasInvoke(menu(), "CallBackReward"));
  JAllCalls::CallBackVideoFailed();
  EXPECT_EQ(bw::Prefs::GetInt("Coins"), 10);
}

// Modal pages asked for while one is up wait their turn; the answer to the
// player's own action goes first, and a page its own control hid (not the
// pop-up manager) frees the screen for the next as well.
TEST_F(MenuNavigation, ModalPagesWaitTheirTurnAndTheMessageGoesFirst) {
  bw::Prefs::SetInt("First Time", 1);
  Open("Menu");  // never claimed: the reward page alone
  Seconds(1);
  PageTween* reward = menu().dailyRewardsPage.get();
  ASSERT_TRUE(Up(reward));
  popUps().ShowModal(popUps().ratePage.get());
  popUps().PopUpContent("Header", "Top", "Bottom", "OK");
  Seconds(1);
  EXPECT_FALSE(Up(popUps().ratePage));
  EXPECT_FALSE(Up(popUps().popUpPage));
  EXPECT_TRUE(popUps().Waiting(popUps().ratePage.get()));

  reward->DeTweenPage();  // as a back control of its own would
  Seconds(1);
  EXPECT_FALSE(Up(reward));
  EXPECT_TRUE(Up(popUps().popUpPage));
  EXPECT_FALSE(Up(popUps().ratePage));

  TapAndSettle("PopUpManager.PopUpBackClick");
  EXPECT_FALSE(Up(popUps().popUpPage));
  EXPECT_TRUE(Up(popUps().ratePage));
  TapAndSettle("PopUpManager.RateBackClick");
  EXPECT_EQ(popUps().ModalUp(), nullptr);
}
