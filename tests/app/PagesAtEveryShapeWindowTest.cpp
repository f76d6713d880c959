// The real game's pages drawn in a window at 1280x720, 2400x1080 and
// 1024x768, reached as a player reaches them: the garage's view is its
// board from edge to edge (not the meadow's ramp and the parked bike), the
// loading screens cover the whole window, and a screenshot of every page
// goes to pages-shots/ in the test's working folder for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/PlayerSteps.hpp"
#include "support/ScreenPicture.hpp"
#include "support/WindowGame.hpp"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};

int Brightest(const Picture& p, int x, int y) { return std::max({p.At(x, y)[0], p.At(x, y)[1], p.At(x, y)[2]}); }
// The meadow's green: green well above both red and blue.
bool Meadow(const Picture& p, int x, int y) {
  return p.At(x, y)[1] > p.At(x, y)[0] + 15 && p.At(x, y)[1] > p.At(x, y)[2] + 15;
}

class PagesAtEveryShape : public WindowGame {
 protected:
  void SetUp() override {
    WindowGame::SetUp();
    if (IsSkipped()) return;
    dir_ = MakeTempDir("shapes");
    // A player past the first start, who has never claimed a daily reward.
    DriverProcess first({"--data-dir", dir_});
    ASSERT_TRUE(first.Send({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}})["ok"]);
    ASSERT_TRUE(first.Send({{"cmd", "quit"}})["ok"]);
    ASSERT_EQ(first.Wait(), 0);
  }
  void TearDown() override {
    WindowGame::TearDown();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  void Start(const char* scene) { WindowGame::Start(scene, {"--data-dir", dir_, "--seed", "3"}); }
  Picture Shot(const std::string& name, Size s) { return Picture::Load(Screenshot(name, s.w, s.h)); }
  // Every page reached at 1280x720 is then drawn at each size.
  void ShotsOf(const std::string& name) {
    for (Size s : kSizes) Shot(name, s);
    Ok({{"cmd", "resize"}, {"width", 1280}, {"height", 720}});
  }
  void Tap(const std::string& binding, double seconds = 1) {
    Json a = player::Tap(*game_, binding);
    EXPECT_TRUE(a.value("ok", false)) << binding << ": " << a.dump();
    Ok({{"cmd", "step"}, {"seconds", seconds}});
  }
  static void ExpectCovered(const Picture& p, const std::string& what) {
    for (int y : {1, p.height / 2, p.height - 2})
      for (int x : {1, p.width / 2 - 300, p.width - 2})
        EXPECT_LT(Brightest(p, x, y), 40) << what << " at " << x << "," << y;
  }

  std::string dir_;
};

TEST_F(PagesAtEveryShape, MenuPagesAndTheGarageView) {
  Start("Menu");
  // The daily reward stands alone on a first visit to the menu.
  Ok({{"cmd", "step"}, {"seconds", 2}});
  ShotsOf("daily-reward");
  Tap("DailyRewards.ButtonClose");
  player::PutPopUpsAway(*game_);
  ShotsOf("main");
  Ok({{"cmd", "call"}, {"class", "PopUpManager"}, {"method", "ShowPopups"}, {"args", {0}}});
  Ok({{"cmd", "step"}, {"seconds", 1}});
  ShotsOf("tip");
  player::PutPopUpsAway(*game_);
  Tap("Menu.OnPlay");
  ShotsOf("levels");
  Tap("Menu.OnLevelClick(0)", 2);
  Tap("Menu.ONNextBike", 1);
  for (Size s : kSizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Picture p = Shot("garage-bike", s);
    // Both edges of the view, above the floor: the garage's dark board, not
    // the meadow, its ramp or the sky.
    for (int x : {2, p.width - 3}) {
      const int y = p.height * 3 / 10;
      EXPECT_FALSE(Meadow(p, x, y)) << "x " << x;
      EXPECT_LT(Brightest(p, x, y), 100) << "x " << x;
      EXPECT_GE(p.At(x, y)[2], p.At(x, y)[0]) << "x " << x;
    }
  }
  Ok({{"cmd", "resize"}, {"width", 1280}, {"height", 720}});
  Tap("Menu.OnPreBike");
  Tap("Menu.OnBikeSelection", 2);
  ShotsOf("garage-ghost");
  Tap("Menu.OnGostSelection", 0.6);
  for (Size s : kSizes) ExpectCovered(Shot("menu-loading", s), "menu loading " + std::to_string(s.w));
}

TEST_F(PagesAtEveryShape, LevelPagesAndTheHud) {
  Start("InGame");
  Ok({{"cmd", "step"}, {"seconds", 1}});
  Ok({{"cmd", "press"}, {"binding", "GameManager.Accelerate"}});
  Ok({{"cmd", "step"}, {"seconds", 2}});
  ShotsOf("hud");
  // On to the first gate: its split shows on the HUD.
  bool split = false;
  for (int i = 0; i < 60 && !split; ++i) {
    Ok({{"cmd", "step"}, {"seconds", 0.25}});
    split = game_->Send({{"cmd", "get"}, {"path", "Canvas/uiInGame/splitText"}}).value("active", false);
  }
  if (split) ShotsOf("hud-split");
  Ok({{"cmd", "key"}, {"key", "up"}, {"down", true}});
  Ok({{"cmd", "release"}, {"binding", "GameManager.Accelerate"}});
  Ok({{"cmd", "step"}, {"seconds", 1}});
  ShotsOf("hud-keys");
  Ok({{"cmd", "key"}, {"key", "up"}, {"down", false}});
  Ok({{"cmd", "call"}, {"class", "GameManager"}, {"method", "LevelFailed"}});
  Ok({{"cmd", "step"}, {"seconds", 1}});
  player::CloseAds(*game_);
  ShotsOf("failed");
  Tap("GameManager.Retry(level failed)", 0.6);
  for (Size s : kSizes) ExpectCovered(Shot("level-loading", s), "level loading " + std::to_string(s.w));
}

}  // namespace
