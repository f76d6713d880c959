// The real game's pages drawn in a window at 1280x720, 2400x1080 and
// 1024x768, reached as a player reaches them: the garage's view is its
// board from edge to edge (not the meadow's ramp and the parked bike), the
// loading screens cover the whole window, and a screenshot of every page
// goes to pages-shots/ in the test's working folder for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/DriverProcess.hpp"
#include "support/PlayerSteps.hpp"
#include "support/Xvfb.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

using Json = nlohmann::json;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> px;
  static Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3)) {
      p.px.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
      stbi_image_free(data);
    }
    return p;
  }
  const unsigned char* At(int x, int y) const { return px.data() + (static_cast<size_t>(y) * width + x) * 3; }
  int Brightest(int x, int y) const { return std::max({At(x, y)[0], At(x, y)[1], At(x, y)[2]}); }
  // The meadow's green: green well above both red and blue.
  bool Meadow(int x, int y) const { return At(x, y)[1] > At(x, y)[0] + 15 && At(x, y)[1] > At(x, y)[2] + 15; }
};

class PagesAtEveryShape : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { xvfb_ = std::make_unique<Xvfb>("2560x1440x24"); }
  static void TearDownTestSuite() { xvfb_.reset(); }
  void SetUp() override {
    if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb not available";
    dir_ = MakeTempDir("shapes");
    std::filesystem::create_directories("pages-shots");
    // A player past the first start, who has never claimed a daily reward.
    DriverProcess first({"--data-dir", dir_});
    ASSERT_TRUE(first.Send({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}})["ok"]);
    ASSERT_TRUE(first.Send({{"cmd", "quit"}})["ok"]);
    ASSERT_EQ(first.Wait(), 0);
  }
  void TearDown() override {
    if (game_) {
      game_->Send({{"cmd", "quit"}});
      game_.reset();
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  void Start(const char* scene) {
    game_ = std::make_unique<DriverProcess>(
        std::vector<std::string>{"--window", "--scene", scene, "--data-dir", dir_, "--seed", "3"},
        std::vector<std::string>{"DISPLAY=" + xvfb_->display(), "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null",
                                 "SDL_AUDIODRIVER=dummy"});
  }
  Json Ok(const Json& cmd) {
    Json a = game_->Send(cmd);
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  Picture Shot(const std::string& name, Size s) {
    Ok({{"cmd", "resize"}, {"width", s.w}, {"height", s.h}});
    Ok({{"cmd", "step"}, {"frames", 3}});
    const std::string file =
        std::filesystem::absolute("pages-shots/" + name + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
    Ok({{"cmd", "screenshot"}, {"file", file}});
    return Picture::Load(file);
  }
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
        EXPECT_LT(p.Brightest(x, y), 40) << what << " at " << x << "," << y;
  }

  static inline std::unique_ptr<Xvfb> xvfb_;
  std::string dir_;
  std::unique_ptr<DriverProcess> game_;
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
      EXPECT_FALSE(p.Meadow(x, y)) << "x " << x;
      EXPECT_LT(p.Brightest(x, y), 100) << "x " << x;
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
