// The simulated platform services in the real game's window under Xvfb: a
// toast is drawn near the bottom, and an opened address leaves the game for
// a stand-in screen until the player comes back, which the free credit sees.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "support/PlayerSteps.hpp"
#include "support/DriverProcess.hpp"
#include "support/Xvfb.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

using Json = nlohmann::json;

// The colour of one pixel of a PNG screenshot.
std::array<int, 3> PixelAt(const std::string& file, double fx, double fy) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
  if (!data) return {-1, -1, -1};
  const int x = static_cast<int>(fx * w), y = static_cast<int>(fy * h);
  const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
  std::array<int, 3> rgb = {p[0], p[1], p[2]};
  stbi_image_free(data);
  return rgb;
}

class PlatformOverlayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb not available";
    dir_ = MakeTempDir("overlay");
    // Ad servers that refuse at once: nothing waits on a name lookup, at start or at exit.
    const std::string settings = dir_ + "/settings.json";
    std::ofstream(settings) << R"({"xmlUrlAndroid": "http://127.0.0.1:9/none", "imagePathUrl": "http://127.0.0.1:9/img/"})";
    {
      // A returning player: the menu stays up and game time runs.
      DriverProcess first({"--data-dir", dir_, "--scene", "Menu", "--settings", settings});
      first.Send({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});
      // The day's reward claimed: the menu opens on its main page.
      const Json now = first.Send({{"cmd", "clock"}, {"advance_hours", 0}});
      first.Send({{"cmd", "set_pref"}, {"key", "claimedRewardTime"}, {"type", "string"}, {"value", now["utc"]}});
      first.Send({{"cmd", "quit"}});
      first.Wait();
    }
    game_ = std::make_unique<DriverProcess>(
        std::vector<std::string>{"--window", "--scene", "Menu", "--data-dir", dir_, "--settings", settings},
        std::vector<std::string>{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null",
                                 "SDL_AUDIODRIVER=dummy"});
  }
  void TearDown() override {
    if (game_) {
      game_->Send({{"cmd", "quit"}});
      game_.reset();
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  Json Ok(const Json& cmd) {
    Json a = game_->Send(cmd);
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  std::string Shot(const std::string& name) {
    const std::string file = dir_ + "/" + name;
    Ok({{"cmd", "screenshot"}, {"file", file}});
    return file;
  }
  // The services' objects wake once the ad framework's start-up is done.
  void WaitForServices() {
    for (int i = 0; i < 300; ++i) {
      if (game_->Send({{"cmd", "platform"}})["mobileBackend"]["dependencyChecks"] == 2) return;
      game_->Send({{"cmd", "step"}, {"frames", 2}});
    }
    FAIL() << "the services never started";
  }
  int Coins() {
    Json v = Ok({{"cmd", "prefs"}, {"key", "Coins"}})["value"];
    return v.is_number() ? v.get<int>() : 0;
  }

  static void SetUpTestSuite() { xvfb_ = std::make_unique<Xvfb>(), display_ = xvfb_->display(); }
  static void TearDownTestSuite() { xvfb_.reset(); }
  static inline std::unique_ptr<Xvfb> xvfb_;
  static inline std::string display_;
  std::string dir_;
  std::unique_ptr<DriverProcess> game_;
};

}  // namespace

TEST_F(PlatformOverlayWindow, AToastIsDrawnNearTheBottomAndGoesAway) {
  ASSERT_NO_FATAL_FAILURE(WaitForServices());
  // The tips the menu opens with have slid in; closed, their shade goes.
  Ok({{"cmd", "step"}, {"seconds", 1}});
  player::PutPopUpsAway(*game_);
  Ok({{"cmd", "step"}, {"seconds", 1}});
  // Inside the toast's strip (640 of 1280 units, centred, 96 up), left of its
  // text, between the menu's ACHIEVEMENTS and SETTINGS buttons (no caption under it).
  const double x = 0.355, y = 1.0 - 96.0 / 720.0;
  const auto before = PixelAt(Shot("before.png"), x, y);
  Ok({{"cmd", "call"}, {"class", "JNotification"}, {"method", "ToastMessage"}, {"args", {"Reward Unavailable"}}});
  Ok({{"cmd", "step"}, {"frames", 2}});
  const auto shown = PixelAt(Shot("shown.png"), x, y);
  // The toast's dark grey, whatever was there before.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(shown[k], 46, 12) << k;
  EXPECT_GT(std::abs(before[1] - shown[1]), 20);
  Ok({{"cmd", "step"}, {"seconds", 2.2}});
  const auto gone = PixelAt(Shot("gone.png"), x, y);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(gone[k], before[k], 6) << k;
}

TEST_F(PlatformOverlayWindow, AnOpenedAddressLeavesTheGameAndComingBackIsJudged) {
  ASSERT_NO_FATAL_FAILURE(WaitForServices());
  Ok({{"cmd", "step"}, {"frames", 10}});
  const int coins = Coins();
  Ok({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "OnYoutubeSubscribeClick"}});
  Json p = Ok({{"cmd", "platform"}});
  EXPECT_EQ(p["away"], true);
  EXPECT_EQ(p["overlay"]["screen"], "outside");
  // The stand-in screen covers the game: the menu's play button cannot be reached.
  Json blocked = game_->Send({{"cmd", "tap"}, {"binding", "Menu.OnPlay"}});
  EXPECT_FALSE(blocked.value("ok", true));
  Ok({{"cmd", "step"}, {"seconds", 5}});
  Ok({{"cmd", "tap"}, {"binding", "PlatformOverlay.CloseScreen"}});
  p = Ok({{"cmd", "platform"}});
  EXPECT_EQ(p["away"], false);
  EXPECT_EQ(Coins(), coins + 1000);
  EXPECT_EQ(p["toasts"].back()["text"], "You just rewarded 1,000 coins for subscribing our channel");
}
