// Every page of the menu scene as a player brings it up, laid out at 16:9,
// 20:9, 4:3 and 21:9: each text, button and icon inside the screen and clear
// of its neighbours (the coin bar counted with the page it comes with); the
// pop-ups clear of the main page's title band; the level buttons with their
// names and best times; the garage's figures and its buy button greyed when
// the coins fall short; the daily reward left with its back control or Esc.
#include <functional>

#include "frontend/DailyRewards.hpp"
#include "game/LevelLibrary.hpp"
#include "game/RunClock.hpp"
#include "progress/GameData.hpp"
#include "scenes/GarageFigures.hpp"
#include "scenes/UiKit.hpp"
#include "scenes/menu/FrontFixture.hpp"
#include "support/PageLayoutCheck.hpp"

namespace {

struct MenuPagesLayout : FrontScene {
  bw::GameObject& At(const std::string& path) {
    bw::GameObject* o = engine->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bw::UiRect Rect(const std::string& path) {
    bw::UiRect r;
    EXPECT_TRUE(bw::UiLayout::ScreenRectOf(At(path), r)) << path;
    return r;
  }
  std::string Text(const std::string& path) { return At(path).GetComponent<bw::Text>()->text; }
  void AtEverySize(const std::function<void()>& check) {
    for (const page_layout::ScreenSize& s : page_layout::Sizes()) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      bw::Device::SetScreenSize(s.w, s.h);
      engine->Step(2);
      check();
    }
  }
};

struct PageCase {
  const char* what;
  std::function<void(Menu&)> show;
  std::vector<const char*> roots;  // on screen together
  bool overTheMainPage = false;    // must clear its title band
};

TEST_F(MenuPagesLayout, EveryPageFitsTheScreenWithItsElementsApart) {
  const std::vector<PageCase> cases = {
      {"main", [](Menu&) {}, {"Canvas/menuPage"}},
      {"levels", [](Menu& m) { m.OnPlay(); }, {"Canvas/levelSelectionPage", "Canvas/currencyBar"}},
      {"bikes", [](Menu& m) { m.OnPlay(), m.OnLevelClick(0); }, {"Canvas/bikeSelectionPage", "Canvas/currencyBar"}},
      {"bike to buy",
       [](Menu& m) { m.OnPlay(), m.OnLevelClick(0), m.ONNextBike(); },
       {"Canvas/bikeSelectionPage", "Canvas/currencyBar"}},
      {"ghosts",
       [](Menu& m) { m.OnPlay(), m.OnLevelClick(0), m.OnBikeSelection(); },
       {"Canvas/ghostSelectionPage", "Canvas/currencyBar"}},
      {"ghost to buy",
       [](Menu& m) { m.OnPlay(), m.OnLevelClick(0), m.OnBikeSelection(), m.ONNextGost(); },
       {"Canvas/ghostSelectionPage", "Canvas/currencyBar"}},
      {"settings", [](Menu& m) { m.ButtonSettingsClick(); }, {"Canvas/settingsPage"}, true},
      {"daily rewards", [](Menu& m) { m.dailyRewardsPage->TweenPage(); }, {"Canvas/dailyRewardsPage"}},
      {"tip 0", [](Menu&) { PopUpManager::instance->ShowPopups(0); }, {"Canvas/PopUpPage0"}, true},
      {"tip 1", [](Menu&) { PopUpManager::instance->ShowPopups(1); }, {"Canvas/PopUpPage1"}, true},
      {"tip 2", [](Menu&) { PopUpManager::instance->ShowPopups(2); }, {"Canvas/PopUpPage2"}, true},
      {"tip 3", [](Menu&) { PopUpManager::instance->ShowPopups(3); }, {"Canvas/PopUpPage3"}, true},
      {"rating", [](Menu&) { PopUpManager::instance->ratePage->TweenPage(); }, {"Canvas/ratePage"}, true},
      {"message",
       [](Menu&) {
         PopUpManager::instance->PopUpContent("Insufficient Coins", "You Don't Have Enough Coins To Buy This Bike",
                                              "You need 1500 more coins: finish levels and claim your daily reward "
                                              "to earn them.",
                                              "OK");
       },
       {"Canvas/popUpPage"},
       true},
      {"loading", [](Menu& m) { m.loadingPage->TweenPage(); }, {"Canvas/loadingPage"}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameData::SetCoins(100);
    OpenMenu();
    c.show(menu());
    Seconds(1);
    std::vector<const bw::GameObject*> roots;
    for (const char* r : c.roots) roots.push_back(&At(r));
    AtEverySize([&] {
      EXPECT_EQ(page_layout::Faults(*engine, roots), "");
      if (!c.overTheMainPage) return;
      const bw::UiRect band = Rect("Canvas/menuPage/menuPageContent/TitleBand");
      const std::string root = c.roots[0];
      const bw::UiRect panel = Rect(root + "/" + root.substr(7) + "Content/Panel");
      EXPECT_FALSE(page_layout::Meets(panel, band))
          << page_layout::Describe(panel) << " meets the title band at " << page_layout::Describe(band);
    });
  }
}

TEST_F(MenuPagesLayout, LevelButtonsShowTheLevelsNameAndBestTime) {
  GameData::SetBestTime(1, 23.45f);
  GameData::UnlockLevel(1);
  OpenMenu();
  menu().OnPlay();
  Seconds(1);
  for (int i = 0; i < LevelLibrary::Count(); ++i) {
    SCOPED_TRACE(i);
    const std::string tile = "Canvas/levelSelectionPage/levelSelectionPageContent/levelGrid/level" + std::to_string(i + 1);
    EXPECT_EQ(Text(tile + "/levelName"), LevelLibrary::Load(i).name);
    EXPECT_FALSE(Text(tile + "/levelName").empty());
    EXPECT_EQ(Text(tile + "/bestTime"), i == 1 ? RunClock::Format(23.45f) : "");
  }
}

TEST_F(MenuPagesLayout, TheGarageShowsEachBikesFiguresAndGreysBuyWhenShort) {
  const auto figures = GarageFigures::Load();
  ASSERT_GE(figures.size(), 3u);
  // The bikes differ: not every figure of bike 2 equals bike 1's.
  EXPECT_NE(figures[1], figures[2]);
  GameData::SetCoins(0);
  OpenMenu();
  menu().OnPlay();
  menu().OnLevelClick(0);
  Seconds(1);
  const std::string page = "Canvas/bikeSelectionPage/bikeSelectionPageContent/";
  auto fill = [&](const char* bar) { return At(page + bar).GetComponent<bw::Image>()->fillAmount(); };
  auto buyColour = [&] { return At(page + "buyBtn").GetComponent<bw::Image>()->color; };
  for (int bike = 1; bike <= 2; ++bike) {
    SCOPED_TRACE(bike);
    if (bike == 2) menu().ONNextBike();
    engine->Step(1);
    EXPECT_FLOAT_EQ(fill("SPEEDBar"), figures[bike][0]);
    EXPECT_FLOAT_EQ(fill("ACCELERATIONBar"), figures[bike][1]);
    EXPECT_FLOAT_EQ(fill("HANDLINGBar"), figures[bike][2]);
    // Bike 1 is owned: the badge, no buy button; bike 2 is for sale.
    EXPECT_EQ(At(page + "ownedBadge").activeSelf(), bike == 1);
    EXPECT_EQ(At(page + "buyBtn").activeSelf(), bike == 2);
  }
  EXPECT_EQ(buyColour(), UiKit::kMuted);
  // Still a button: the tap brings the insufficient-coins message.
  EXPECT_EQ(Tap("Menu.BuyBike"), "");
  Seconds(1);
  EXPECT_EQ(popUps().header->text, "Insufficient Coins");
  popUps().PopUpBackClick();
  GameData::SetCoins(100000);
  engine->Step(1);
  EXPECT_EQ(buyColour(), UiKit::kAccent);
}

TEST_F(MenuPagesLayout, TheDailyRewardPageHasAWayBackToTheMainPage) {
  // A first visit: the reward page stands alone.
  bw::Prefs::SetInt("First Time", 1);
  Open("Menu");
  Seconds(1);
  ASSERT_TRUE(At("Canvas/dailyRewardsPage").activeInHierarchy());
  EXPECT_EQ(Tap("DailyRewards.ButtonClose"), "");
  Seconds(1);
  EXPECT_EQ(menu().currentpage, "menu");
  EXPECT_EQ(Tap("Menu.OnPlay"), "");
  // Nothing was claimed: the reward is still there next time.
  EXPECT_EQ(GameData::GetCoins(), 0);
  EXPECT_FALSE(bw::Prefs::HasKey("claimedRewardTime"));
}

}  // namespace

TEST_F(MenuPagesLayout, TheSplashAndTheConsentPageFitEveryScreen) {
  for (const char* scene : {"Splash", "SignInPage"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    Seconds(0.5f);
    AtEverySize([&] { EXPECT_EQ(page_layout::Faults(*engine, At("Canvas")), ""); });
  }
}
