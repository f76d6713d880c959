// Every page of the level scene as the run brings it up, laid out at 16:9,
// 20:9, 4:3 and 21:9: each text, button and icon inside the screen and clear
// of its neighbours; the HUD's bar and the loading screen from edge to edge;
// the outcome panels clear of the banner and the small house ad.
#include "platform/ui/CanvasGroup.hpp"
#include "support/LevelRunFixture.hpp"
#include "support/PageLayoutCheck.hpp"

#include "frontend/PageTween.hpp"
#include "frontend/PopUpManager.hpp"
#include "game/InputTrack.hpp"
#include "game/RunClock.hpp"
#include "houseads/JAdsHandler.hpp"
#include "houseads/SmallAd2017.hpp"
#include "platform/sdk/AdOverlay.hpp"

namespace {

struct PageCase {
  const char* page;  // the page root's path
  std::function<void(GameManager&)> show;
  bool firstStart = false;  // the help page comes up by itself
};

struct InGamePages : LevelRun {
  void SetUp() override {
    LevelRun::SetUp();
    keepAdFramework = true;
  }
  void TearDown() override {
    LevelRun::TearDown();
    bw::Device::Reset();
  }
  bw::UiRect Rect(const bw::GameObject& o) {
    bw::UiRect r;
    EXPECT_TRUE(bw::UiLayout::ScreenRectOf(o, r)) << o.Path();
    return r;
  }
  // At every size, after the page has settled there.
  void AtEverySize(const std::function<void(const page_layout::ScreenSize&)>& check) {
    for (const page_layout::ScreenSize& s : page_layout::Sizes()) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      bw::Device::SetScreenSize(s.w, s.h);
      Frames(2);
      check(s);
    }
  }
};

TEST_F(InGamePages, EveryPageFitsTheScreenWithItsElementsApart) {
  const std::vector<PageCase> cases = {
      {"Canvas/uiInGame",
       [](GameManager& gm) {
         // A split with a time behind the best: the longest it gets.
         gm.runClock->splitText->SetText("GATE 12  12:34.56  +10.25");
         gm.runClock->splitText->gameObject().SetActive(true);
         gm.scoreText->SetText("Score: 123456");
       }},
      {"Canvas/pausePage", [](GameManager& gm) { gm.ShowPause(); }},
      {"Canvas/settingsPage", [](GameManager& gm) { gm.ShowPause(), gm.ButtonSettings(); }},
      {"Canvas/levelCompletePage",
       [](GameManager& gm) {
         gm.RewardPlayer();
         gm.LevelCompleted();
         gm.bestTimeText->SetText("NEW BEST TIME!");
       }},
      {"Canvas/levelFailedPage", [](GameManager& gm) { gm.LevelFailed(); }},
      {"Canvas/saveMePage", [](GameManager& gm) { gm.ShowSaveMe(); }},
      {"Canvas/PopUpManager/popUpPage",
       [](GameManager&) {
         PopUpManager::instance->PopUpContent("Awesome!!!", "Thanks For Watching Ads, Your Rewards Has Been Doubled.",
                                              "Would You Mind Rating Our Game", "RATE");
       }},
      {"Canvas/loadingPage", [](GameManager& gm) { gm.loadingPage->TweenPage(); }},
      {"Canvas/helpPage", [](GameManager&) {}, true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.page);
    if (c.firstStart) bw::Prefs::SetInt("First Time", 0);
    ASSERT_NO_FATAL_FAILURE(Start(2, c.firstStart));
    c.show(gm());
    Seconds(1);
    bw::GameObject* page = engine->Find(c.page);
    ASSERT_NE(page, nullptr);
    AtEverySize([&](const page_layout::ScreenSize&) { EXPECT_EQ(page_layout::Faults(*engine, *page), ""); });
  }
}

TEST_F(InGamePages, TheHudBarAndTheLoadingScreenSpanTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Start(0));
  bw::GameObject* bar = engine->Find("Canvas/uiInGame/TopBar");
  ASSERT_NE(bar, nullptr);
  AtEverySize([&](const page_layout::ScreenSize& s) {
    bw::UiRect r = Rect(*bar);
    EXPECT_NEAR(r.x, 0, 0.5);
    EXPECT_NEAR(r.w, s.w, 0.5);
    EXPECT_NEAR(r.y, 0, 0.5);
  });
  gm().loadingPage->TweenPage();
  Seconds(1);
  bw::GameObject* back = engine->Find("Canvas/loadingPage/loadingSlide/Backdrop");
  ASSERT_NE(back, nullptr);
  AtEverySize([&](const page_layout::ScreenSize& s) {
    EXPECT_EQ(Rect(*back), (bw::UiRect{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)}));
  });
}

TEST_F(InGamePages, TheOutcomePanelsClearTheBannerAndTheSmallHouseAd) {
  for (const char* panel : {"Canvas/levelCompletePage/Panel", "Canvas/levelFailedPage/Panel"}) {
    SCOPED_TRACE(panel);
    ASSERT_NO_FATAL_FAILURE(Start(0));
    gm().RewardPlayer();
    gm().LevelCompleted();
    gm().levelFailedPage->SetActive(true);
    Seconds(1);
    bw::GameObject* p = engine->Find(panel);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(SmallAd2017::instance && SmallAd2017::instance->adPic);
    AtEverySize([&](const page_layout::ScreenSize& s) {
      const bw::UiRect r = Rect(*p);
      // The network banner: its size in screen pixels at the top's middle.
      const bw::UiRect banner{(s.w - bw::AdOverlay::kBannerWidth) / 2, 0, bw::AdOverlay::kBannerWidth,
                              bw::AdOverlay::kBannerHeight};
      EXPECT_FALSE(page_layout::Meets(r, banner)) << page_layout::Describe(r);
      const bw::UiRect small = Rect(SmallAd2017::instance->adPic->gameObject());
      EXPECT_FALSE(page_layout::Meets(r, small)) << page_layout::Describe(r) << " / " << page_layout::Describe(small);
    });
  }
}

TEST_F(InGamePages, TheFailurePageSaysHowLongAndHowFarTheRunWent) {
  UseWallLevel();
  ASSERT_NO_FATAL_FAILURE(Start(0));
  ASSERT_NO_FATAL_FAILURE(RideIntoTheWall());
  Seconds(2);
  // Past the gate the save-me comes first; the player declines it.
  ASSERT_TRUE(gm().saveMePage && gm().saveMePage->gameObject().activeInHierarchy());
  ASSERT_EQ(Tap("GameManager.NoAtSaveMe"), "");
  const std::string clockThen = RunClock::Format(gm().runClock->seconds());
  Frames(2);
  ASSERT_TRUE(Shown(gm().levelFailedPage));
  const std::string time = engine->Find("Canvas/levelFailedPage/Panel/failTimeText")->GetComponent<bw::Text>()->text;
  const std::string metres =
      engine->Find("Canvas/levelFailedPage/Panel/failDistanceText")->GetComponent<bw::Text>()->text;
  EXPECT_EQ(time, clockThen);
  EXPECT_NE(time, RunClock::Format(0));
  // The wall stands at 30 m.
  ASSERT_GT(metres.size(), 2u);
  EXPECT_EQ(metres.substr(metres.size() - 2), " m");
  const int m = std::stoi(metres);
  EXPECT_GE(m, 24);
  EXPECT_LE(m, 31);
}

TEST_F(InGamePages, TheRidingButtonsFadeWhileKeysRideAndReturnAtATouch) {
  ASSERT_NO_FATAL_FAILURE(Start(0));
  auto& ui = engine->Service<bw::UiInput>();
  bw::GameObject* touch = engine->Find("Canvas/uiInGame/touchControls");
  ASSERT_NE(touch, nullptr);
  auto alpha = [&] { return bw::CanvasGroup::AlphaAt(*touch); };
  EXPECT_EQ(alpha(), 1.f);
  // What the key router does for a held Up: holds the throttle in the run's record, then says keys did it.
  gm().runState.controls.HoldKeys(InputTrack::kAccelerate);
  ui.NoteKeysInUse();
  Seconds(0.5f);
  EXPECT_EQ(alpha(), 0.f);
  EXPECT_TRUE(gm().playercontroller->accelerate());
  // Faded, the buttons still take a finger, which brings them back.
  bw::GameObject* brake = Button("GameManager.StartBreak");
  ASSERT_NE(brake, nullptr);
  const bw::UiRect r = Rect(*brake);
  ui.PointerDown(1, r.Center());
  Seconds(0.5f);
  EXPECT_EQ(alpha(), 1.f);
  EXPECT_TRUE(gm().playercontroller->brake());
  ui.PointerUp(1, r.Center());
}

}  // namespace
