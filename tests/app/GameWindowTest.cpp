// The real game in a window under Xvfb, driven as a player and a script
// would: the level is drawn, the bike sits in the middle of the picture, the
// riding buttons are drawn where their layout says and stay on screen when
// the window is resized, and keys ride the bike.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "support/DriverProcess.hpp"
#include "support/ScreenPicture.hpp"
#include "support/Xvfb.hpp"

namespace {

using Json = nlohmann::json;

struct Rgb {
  int r, g, b;
};

Rgb RgbAt(const Picture& p, int x, int y) {
  const unsigned char* q = p.At(x, y);
  return {q[0], q[1], q[2]};
}

// Close to `c` in hue whatever the light: the angle between the two colours.
bool SameHue(Rgb p, const Json& c) {
  double r = c[0].get<double>(), g = c[1].get<double>(), b = c[2].get<double>();
  double dot = p.r * r + p.g * g + p.b * b;
  double np = std::sqrt(double(p.r) * p.r + double(p.g) * p.g + double(p.b) * p.b), nc = std::sqrt(r * r + g * g + b * b);
  return std::max({p.r, p.g, p.b}) >= 60 && dot / (np * nc) > 0.97;
}

// A riding button answers its `rect` and `color` (alpha included). Along
// its middle row, clear of the caption and the rounded corners, the picture
// must show that colour laid over the scenery just beside the rectangle, and
// the scenery itself must look different. "" when it does, else what is seen.
std::string ButtonDrawnAtItsRect(const Picture& pic, const Json& button) {
  const Json& c = button["color"];
  double x = button["rect"][0], y = button["rect"][1], w = button["rect"][2], h = button["rect"][3];
  double a = c[3];
  int row = static_cast<int>(y + h / 2);
  std::string seen;
  for (int side : {-1, 1}) {
    int in = static_cast<int>(side < 0 ? x + 0.1 * w : x + 0.9 * w);
    int out = std::clamp(static_cast<int>(side < 0 ? x - 8 : x + w + 8), 0, pic.width - 1);
    Rgb pi = RgbAt(pic, in, row), po = RgbAt(pic, out, row);
    int expect[3], got[3] = {pi.r, pi.g, pi.b}, beside[3] = {po.r, po.g, po.b};
    bool drawn = true, differs = false;
    for (int k = 0; k < 3; ++k) {
      expect[k] = static_cast<int>(std::lround(255 * a * c[k].get<double>() + (1 - a) * beside[k]));
      drawn = drawn && std::abs(got[k] - expect[k]) <= 6;
      differs = differs || std::abs(beside[k] - expect[k]) > 6;
    }
    if (!drawn || !differs) {
      auto str = [](const int* v) { return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]); };
      seen += " at x " + std::to_string(in) + ": " + str(got) + ", expected " + str(expect) + " over " + str(beside);
    }
  }
  return seen;
}

const std::vector<std::string> kHud = {"GameManager.Accelerate", "GameManager.StartBreak", "GameManager.LeftRot",
                                       "GameManager.RightRot", "GameManager.ShowPause"};

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb not available";
    dir_ = MakeTempDir("window");
    game_ = std::make_unique<DriverProcess>(
        std::vector<std::string>{"--window", "--scene", "InGame", "--data-dir", dir_, "--seed", "7"},
        std::vector<std::string>{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null",
                                 "SDL_AUDIODRIVER=dummy"});
  }
  void TearDown() override {
    if (game_) {
      Send({{"cmd", "quit"}});
      game_.reset();
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  Json Send(const Json& cmd) { return game_->Send(cmd); }
  Json Ok(const Json& cmd) {
    Json a = Send(cmd);
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  // A first start shows the help page over a stopped level: close it as a
  // player does once it has slid in, and let it slide away.
  void StartRiding() {
    bool closed = false;
    for (int i = 0; i < 60 && !closed; ++i) {
      Ok({{"cmd", "step"}, {"frames", 5}});
      closed = Send({{"cmd", "tap"}, {"binding", "GameManager.HelpDeTween"}}).value("ok", false);
    }
    ASSERT_TRUE(closed) << "the help page never took a tap";
    Ok({{"cmd", "step"}, {"frames", 60}});
  }
  Picture Screenshot(const std::string& name) {
    std::string file = dir_ + "/" + name;
    Ok({{"cmd", "screenshot"}, {"file", file}});
    return Picture::Load(file);
  }
  std::string BikeBody() { return Ok({{"cmd", "inspect"}, {"class", "Motorcycle_Controller"}})["fields"]["body"]; }
  Json BikeFrameColour() {
    std::ifstream in(std::string(BW_SOURCE_DIR) + "/assets/bikes/bike1.json");
    return Json::parse(in)["frame"]["visuals"][0]["color"];
  }

  static void SetUpTestSuite() { xvfb_ = std::make_unique<Xvfb>(), display_ = xvfb_->display(); }
  static void TearDownTestSuite() { xvfb_.reset(); }
  static inline std::unique_ptr<Xvfb> xvfb_;
  static inline std::string display_;
  std::string dir_;
  std::unique_ptr<DriverProcess> game_;
};

TEST_F(GameWindow, TheLevelIsDrawnWithTheBikeInTheMiddleThird) {
  ASSERT_NO_FATAL_FAILURE(StartRiding());
  Picture pic = Screenshot("level.png");
  ASSERT_EQ(pic.width, 1280);
  ASSERT_EQ(pic.height, 720);

  // A lit level, not a blank sky: many colours, and scenery across the rows
  // between the top bar and the riding buttons (a sky alone changes only
  // from row to row).
  std::unordered_set<int> colours;
  int rows = 0, rowsWithScenery = 0;
  for (int y = 0; y < pic.height; ++y) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int x = 0; x < pic.width; ++x) {
      Rgb p = RgbAt(pic, x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
      int v[3] = {p.r, p.g, p.b};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    }
    if (y < pic.height / 6 || y > pic.height * 7 / 10) continue;
    ++rows;
    rowsWithScenery += std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) > 60;
  }
  EXPECT_GT(colours.size(), 1000u);
  EXPECT_GT(rowsWithScenery, rows / 4) << "of " << rows;

  // Where the camera shows the bike's frame, and the picture agrees: its
  // paint is there and not in the same band of the left third.
  Json body = Ok({{"cmd", "get"}, {"path", BikeBody()}});
  ASSERT_TRUE(body.contains("screenPoint")) << body.dump();
  double bx = body["screenPoint"][0], by = body["screenPoint"][1], depth = body["screenPoint"][2];
  EXPECT_GT(depth, 0);
  EXPECT_GT(bx, pic.width / 3.0);
  EXPECT_LT(bx, pic.width * 2 / 3.0);
  EXPECT_GT(by, pic.height / 3.0);
  EXPECT_LT(by, pic.height * 2 / 3.0);
  Json paint = BikeFrameColour();
  auto paintAround = [&](int cx, int cy) {
    int n = 0;
    for (int y = std::max(0, cy - 60); y < std::min(pic.height, cy + 60); ++y)
      for (int x = std::max(0, cx - 60); x < std::min(pic.width, cx + 60); ++x) n += SameHue(RgbAt(pic, x, y), paint);
    return n;
  };
  EXPECT_GT(paintAround(static_cast<int>(bx), static_cast<int>(by)), 100);
  EXPECT_LT(paintAround(pic.width / 6, static_cast<int>(by)), 10);
}

TEST_F(GameWindow, RidingButtonsAreDrawnWhereTheirRectsSay) {
  ASSERT_NO_FATAL_FAILURE(StartRiding());
  Picture pic = Screenshot("hud.png");
  ASSERT_EQ(pic.width, 1280);
  for (const std::string& binding : kHud) {
    SCOPED_TRACE(binding);
    Json b = Ok({{"cmd", "get"}, {"binding", binding}});
    ASSERT_TRUE(b.contains("rect") && b.contains("color")) << b.dump();
    EXPECT_EQ(b["screen"], Json::array({1280, 720}));
    EXPECT_EQ(ButtonDrawnAtItsRect(pic, b), "");
  }
}

TEST_F(GameWindow, ResizingKeepsTheHudOnScreenAndTouchable) {
  ASSERT_NO_FATAL_FAILURE(StartRiding());
  struct Size {
    int w, h;
  };
  for (Size s : {Size{960, 540}, Size{1600, 900}, Size{1280, 720}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Json r = Ok({{"cmd", "resize"}, {"width", s.w}, {"height", s.h}});
    EXPECT_EQ(r["screen"], Json::array({s.w, s.h}));
    Picture pic = Screenshot("resized.png");
    ASSERT_EQ(pic.width, s.w);
    ASSERT_EQ(pic.height, s.h);
    for (const std::string& binding : kHud) {
      SCOPED_TRACE(binding);
      Json b = Ok({{"cmd", "get"}, {"binding", binding}});
      EXPECT_EQ(b["screen"], Json::array({s.w, s.h}));
      double x = b["rect"][0], y = b["rect"][1], w = b["rect"][2], h = b["rect"][3];
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      EXPECT_LE(x + w, s.w);
      EXPECT_LE(y + h, s.h);
      EXPECT_TRUE(b["touchable"].get<bool>()) << b.value("why", "");
      EXPECT_EQ(ButtonDrawnAtItsRect(pic, b), "");
    }
  }
  EXPECT_FALSE(Send({{"cmd", "resize"}, {"width", 0}, {"height", 720}}).value("ok", true));
}

TEST_F(GameWindow, TheUpKeyRidesTheBikeAndLettingGoStopsTheThrottle) {
  ASSERT_NO_FATAL_FAILURE(StartRiding());
  std::string body = BikeBody();
  double x0 = Ok({{"cmd", "get"}, {"path", body}})["position"][0];
  Ok({{"cmd", "key"}, {"key", "up"}, {"down", true}});
  Ok({{"cmd", "step"}, {"seconds", 2}});
  EXPECT_TRUE(Ok({{"cmd", "inspect"}, {"class", "Motorcycle_Controller"}})["fields"]["accelerate"].get<bool>());
  double x1 = Ok({{"cmd", "get"}, {"path", body}})["position"][0];
  EXPECT_GT(x1 - x0, 2.0) << "from " << x0 << " to " << x1;

  Ok({{"cmd", "key"}, {"key", "up"}, {"down", false}});
  Ok({{"cmd", "step"}, {"frames", 1}});
  EXPECT_FALSE(Ok({{"cmd", "inspect"}, {"class", "Motorcycle_Controller"}})["fields"]["accelerate"].get<bool>());
}

}  // namespace
