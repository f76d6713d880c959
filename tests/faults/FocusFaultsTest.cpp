// The application losing focus in the middle of a rewarded video, of a level
// run and of a scene load, in the real level scene with the real ad
// framework and the simulated networks: a watched video pays its purpose
// exactly once, the run keeps what it had, a load ends in exactly one new
// scene, and the game goes on afterwards.
#include <chrono>
#include <thread>

#include "ads/JAdController.hpp"
#include "platform/sdk/AdMobAds.hpp"
#include "platform/sdk/AdMobRewardedVideo.hpp"
#include "platform/sdk/AdNetworks.hpp"
#include "platform/sdk/AudienceAds.hpp"
#include "support/LevelRunWithAds.hpp"
#include "support/LoopbackServer.hpp"

namespace {

struct FocusFaults : LevelRunWithAds {
  // Starts the level and waits for the ad configuration and the networks' ads.
  void StartWithAds(int level = 0) {
    Start(level);
    AwaitAds();
  }
  void Focus(bool on) { engine->SetFocus(on); }
  // "" while the save-me button could be touched.
  std::string SaveMeTouchable() {
    bw::GameObject* b = Button("GameManager.ContinueAtSaveMe");
    return b ? engine->Service<bw::UiInput>().WhyNotTouchable(*b) : "gone";
  }
  int BikeControllers() const {
    int n = 0;
    for (auto& o : engine->objects())
      if (!o->pendingDestroy() && o->GetComponent<Motorcycle_Controller>()) ++n;
    return n;
  }
};

// When the focus goes and comes back, in seconds after the video was asked
// for (the simulated video runs 5 s of real time).
struct Away {
  const char* what;
  float lost, back;
};
constexpr Away kAway[] = {
    {"lost as the video opens, back after it closed", 0.f, 6.f},
    {"lost and back while it plays", 1.f, 3.f},
    {"lost while it plays, back long after", 2.f, 40.f},
};

}  // namespace

TEST_F(FocusFaults, ASaveMeVideoRespawnsOnceWhereverTheFocusGoes) {
  for (const Away& a : kAway) {
    SCOPED_TRACE(a.what);
    SetUp();
    GameData::SetCoins(700);
    UseWallLevel();
    StartWithAds();
    RideIntoTheWall();
    Seconds(2.f);
    ASSERT_TRUE(gm().saveMePage && gm().saveMePage->gameObject().activeInHierarchy());
    bw::Ref<Motorcycle_Controller> crashed = gm().playercontroller;
    const float fill = Fill();

    ASSERT_EQ(Tap("GameManager.ContinueAtSaveMe"), "");
    ASSERT_TRUE(bw::AdNetworks::IsShowing());
    Seconds(a.lost);
    Focus(false);
    Seconds(a.back - a.lost);
    EXPECT_EQ(Fill(), fill);  // the countdown waited for the video, focus or not
    Focus(true);
    Seconds(std::max(0.f, 6.f - a.back));
    Frames(30);

    EXPECT_FALSE(bw::AdNetworks::IsShowing());
    EXPECT_FALSE(crashed);
    ASSERT_TRUE(gm().playercontroller);
    EXPECT_EQ(BikeControllers(), 1);
    EXPECT_NEAR(gm().playercontroller->transform().position().x, gm().runState.lastPoint->position().x, 0.5f);
    EXPECT_NE(SaveMeTouchable(), "") << "the save-me page is still in the way";
    EXPECT_FALSE(Shown(gm().levelFailedPage));
    EXPECT_TRUE(Shown(gm().uiInGame));
    EXPECT_EQ(GameData::GetCoins(), 700);
    EXPECT_EQ(gm().runState.scoreAtLastPoint, 100);
    // The game goes on: the respawned bike rides.
    const float x = gm().playercontroller->body->position().x;
    ASSERT_EQ(Press("GameManager.Accelerate"), "");
    Seconds(2.f);
    EXPECT_GT(gm().playercontroller->body->position().x, x + 1.5f);
    TearDown();
  }
}

TEST_F(FocusFaults, ADoubleRewardVideoPaysOnceWhereverTheFocusGoes) {
  for (const Away& a : kAway) {
    SCOPED_TRACE(a.what);
    SetUp();
    StartWithAds();
    gm().LevelCompleteByTime();
    Seconds(3.1f);
    const int reward = gm().rewardCoins;
    ASSERT_EQ(GameData::GetCoins(), reward);

    ASSERT_EQ(Tap("GameManager.ButtonClaim2x"), "");
    ASSERT_TRUE(bw::AdNetworks::IsShowing());
    Seconds(a.lost);
    Focus(false);
    Seconds(a.back - a.lost);
    Focus(true);
    Seconds(std::max(0.f, 6.f - a.back));
    Frames(30);
    EXPECT_EQ(GameData::GetCoins(), 2 * reward);
    // More focus changes pay nothing more.
    for (bool on : {false, true, false, true}) {
      Focus(on);
      Seconds(1.f);
    }
    EXPECT_EQ(GameData::GetCoins(), 2 * reward);
    EXPECT_TRUE(Shown(gm().nextLevelBtn));
    TearDown();
  }
}

TEST_F(FocusFaults, ALevelRunKeepsWhatItHadAndLetsGoOfTheHeldControls) {
  GameData::SetCoins(300);
  UseWallLevel();
  StartWithAds();
  ASSERT_EQ(Press("GameManager.Accelerate"), "");
  for (int i = 0; i < 60 * 10 && gm().playercontroller->body->position().x < 12.f; ++i) Frames(1);
  ASSERT_EQ(gm().runState.scoreAtLastPoint, 100);
  const int score = gm().runState.score;

  Focus(false);
  Frames(1);
  // No finger holds the throttle through a focus loss.
  EXPECT_FALSE(gm().playercontroller->accelerate());
  Seconds(1.f);
  Focus(true);
  Frames(1);
  EXPECT_FALSE(gm().playercontroller->accelerate());
  EXPECT_FALSE(gm().runState.crash);
  EXPECT_GE(gm().runState.score, score);
  EXPECT_EQ(gm().runState.scoreAtLastPoint, 100);
  EXPECT_EQ(GameData::GetCoins(), 300);
  // The run waits behind the pause page it went to when the focus went.
  EXPECT_EQ(engine->timeScale(), 0.f);
  const float x = gm().playercontroller->body->position().x;
  if (bw::AdNetworks::IsShowing()) bw::AdNetworks::CloseShowing();  // the pause page's ad
  Frames(2);
  ASSERT_EQ(Tap("GameManager.Resume"), "");
  Seconds(0.5f);

  // The player's thumb comes back: the run goes on.
  ASSERT_EQ(Press("GameManager.Accelerate"), "");
  Seconds(1.f);
  EXPECT_TRUE(gm().playercontroller->accelerate());
  EXPECT_GT(gm().playercontroller->body->position().x, x + 1.f);
}

TEST_F(FocusFaults, APausedRunStaysPausedThroughAFocusLoss) {
  UseWallLevel();
  StartWithAds();
  ASSERT_EQ(Press("GameManager.Accelerate"), "");
  Seconds(1.f);
  ASSERT_EQ(Tap("GameManager.ShowPause"), "");
  Frames(1);
  ASSERT_EQ(engine->timeScale(), 0.f);
  const bw::Vec3 at = gm().playercontroller->body->position();
  Focus(false);
  Seconds(2.f);
  Focus(true);
  Seconds(1.f);
  EXPECT_EQ(engine->timeScale(), 0.f);
  EXPECT_EQ(gm().playercontroller->body->position(), at);
  ASSERT_EQ(Tap("GameManager.Resume"), "");
  Seconds(0.5f);  // the panel slides away
  ASSERT_EQ(Press("GameManager.Accelerate"), "");
  Seconds(1.f);
  EXPECT_EQ(engine->timeScale(), 1.f);
  EXPECT_GT(gm().playercontroller->body->position().x, at.x + 0.5f);
}

TEST_F(FocusFaults, ASceneLoadEndsInOneNewSceneWhereverTheFocusGoes) {
  // Seconds after the tap that starts the loading sequence (3.65 s of game
  // time up to the load).
  struct Case {
    const char* what;
    const char* tap;
    const char* scene;
    float lost, back;
  } cases[] = {
      {"retry: lost on the loading page, back during the banner", "GameManager.Retry(pause)", "InGame", 0.2f, 2.f},
      {"retry: lost during the loading ad, back after the load", "GameManager.Retry(pause)", "InGame", 0.5f, 6.f},
      {"retry: lost the frame before the load, back after it", "GameManager.Retry(pause)", "InGame", 3.62f, 3.8f},
      {"home: lost during the banner, back in the menu", "GameManager.ButtonHome", "Menu", 1.5f, 6.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    GameData::SetCoins(900);
    StartWithAds(2);
    ASSERT_EQ(Tap("GameManager.ShowPause"), "");
    Seconds(0.5f);
    bw::Ref<GameManager> first = &gm();
    ASSERT_EQ(Tap(c.tap), "");

    // How many level runs the scene has had since, looked at every frame.
    int runs = 0;
    bw::Ref<GameManager> last = first;
    auto frames = [&](float seconds) {
      for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
        Frames(1);
        GameManager* now = GameManager::instance.get();
        if (now && (!last || last.get() != now)) {
          ++runs;
          last = now;
        }
      }
    };
    frames(c.lost);
    Focus(false);
    frames(c.back - c.lost);
    Focus(true);
    frames(std::max(0.f, 6.f - c.back));

    EXPECT_EQ(engine->ActiveSceneName(), c.scene);
    EXPECT_FALSE(first);
    EXPECT_EQ(runs, std::string(c.scene) == "InGame" ? 1 : 0);
    EXPECT_EQ(engine->timeScale(), 1.f);
    EXPECT_EQ(GameData::GetCoins(), 900);
    EXPECT_EQ(GameData::GetLevel(), 2);
    // The loading page's ad closes as a player would close it, and the game goes on.
    if (bw::AdNetworks::IsShowing()) bw::AdNetworks::CloseShowing();
    Frames(2);
    if (GameManager::instance) {
      ASSERT_EQ(Press("GameManager.Accelerate"), "");
      const float x = gm().playercontroller->body->position().x;
      Seconds(2.f);
      EXPECT_GT(gm().playercontroller->body->position().x, x + 1.f);
    } else {
      // The menu opens on its main page or, with a reward due, on the calendar.
      auto& ui = engine->Service<bw::UiInput>();
      bw::GameObject* play = Button("Menu.OnPlay");
      bw::GameObject* claim = Button("DailyRewards.ButtonClaim(0)");
      EXPECT_TRUE((play && ui.WhyNotTouchable(*play).empty()) || (claim && ui.WhyNotTouchable(*claim).empty()));
    }
    TearDown();
  }
}
