// The front-end pages of the real game in a window under Xvfb, at a 16:9
// monitor's 1280x720 and a 20:9 phone's 2400x1080: each page is walked to
// as a player walks, photographed, and its buttons are checked where their
// layout puts them: on screen, apart from one another, touchable, and
// drawn in their own colour inside their rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/PlayerSteps.hpp"
#include "support/DriverProcess.hpp"
#include "support/ScreenPicture.hpp"
#include "support/Xvfb.hpp"

namespace {

using Json = nlohmann::json;

// A button answers its `rect` and `color`. Just inside its left and right
// edges on its middle row (clear of captions and icons) the picture must show
// that colour laid over what lies just outside it, and what lies outside must
// look different. "" when it does, else what was seen.
std::string DrawnAtItsRect(const Picture& pic, const Json& b) {
  const Json& c = b["color"];
  const double x = b["rect"][0], y = b["rect"][1], w = b["rect"][2], h = b["rect"][3], a = c[3];
  const int row = static_cast<int>(y + h / 2);
  std::string seen;
  for (int side : {-1, 1}) {
    const int in = static_cast<int>(side < 0 ? x + 4 : x + w - 5);
    const int out = std::clamp(static_cast<int>(side < 0 ? x - 9 : x + w + 8), 0, pic.width - 1);
    const unsigned char *pi = pic.At(in, row), *po = pic.At(out, row);
    bool drawn = true, differs = false;
    int expect[3];
    for (int k = 0; k < 3; ++k) {
      expect[k] = static_cast<int>(std::lround(255 * a * c[k].get<double>() + (1 - a) * po[k]));
      drawn = drawn && std::abs(pi[k] - expect[k]) <= 8;
      differs = differs || std::abs(po[k] - expect[k]) > 8;
    }
    if (!drawn || !differs)
      seen += " x " + std::to_string(in) + ": " + std::to_string(pi[0]) + "," + std::to_string(pi[1]) + "," +
              std::to_string(pi[2]) + " for " + std::to_string(expect[0]) + "," + std::to_string(expect[1]) + "," +
              std::to_string(expect[2]) + " over " + std::to_string(po[0]) + "," + std::to_string(po[1]) + "," +
              std::to_string(po[2]);
  }
  return seen;
}

struct Size {
  int w, h;
};

class MenuWindow : public ::testing::TestWithParam<Size> {
 protected:
  static void SetUpTestSuite() { xvfb_ = new Xvfb("2560x1440x24"), display_ = xvfb_->display(); }
  static void TearDownTestSuite() { delete xvfb_; }

  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb not available";
    dir_ = MakeTempDir("menuwindow");
    game_ = std::make_unique<DriverProcess>(
        std::vector<std::string>{"--window", "--data-dir", dir_ + "/data", "--seed", "9"},
        std::vector<std::string>{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null",
                                 "SDL_AUDIODRIVER=dummy"});
    const Size s = GetParam();
    Json r = Ok({{"cmd", "resize"}, {"width", s.w}, {"height", s.h}});
    ASSERT_EQ(r["screen"], Json::array({s.w, s.h}));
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
  void Step(double s) { Ok({{"cmd", "step"}, {"seconds", s}}); }
  // Taps as a player would, closing a full-screen ad in front first.
  void Tap(const std::string& binding, double settle = 1) {
    Json a = player::Tap(*game_, binding);
    ASSERT_TRUE(a.value("ok", false)) << binding << " -> " << a.dump();
    Step(settle);
  }

  // Photographs the page and checks the buttons bound to `bindings` (the
  // touchable ones among several with one label); `plain` buttons are drawn
  // as their picture (a star, a switch), so only their place is checked.
  void CheckPage(const std::string& name, const std::vector<std::string>& bindings,
                 const std::vector<std::string>& plain = {}, bool closeAds = true) {
    SCOPED_TRACE(name);
    if (closeAds) player::CloseAds(*game_);
    const Size s = GetParam();
    const std::string file = dir_ + "/" + name + "-" + std::to_string(s.w) + ".png";
    Ok({{"cmd", "screenshot"}, {"file", file}});
    if (const char* keep = std::getenv("BW_KEEP_SCREENSHOTS"))
      std::filesystem::copy_file(file, std::string(keep) + "/" + name + "-" + std::to_string(s.w) + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
    Picture pic = Picture::Load(file);
    ASSERT_EQ(pic.width, s.w);
    ASSERT_EQ(pic.height, s.h);
    std::vector<std::pair<std::string, Json>> rects;
    auto check = [&](const std::string& binding, bool colour) {
      SCOPED_TRACE(binding);
      Json b = Ok({{"cmd", "get"}, {"binding", binding}});
      ASSERT_TRUE(b.value("touchable", false)) << b.value("why", "");
      ASSERT_TRUE(b.contains("rect")) << b.dump();
      EXPECT_EQ(b["screen"], Json::array({s.w, s.h}));
      const double x = b["rect"][0], y = b["rect"][1], w = b["rect"][2], h = b["rect"][3];
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      EXPECT_LE(x + w, s.w);
      EXPECT_LE(y + h, s.h);
      // Big enough for a finger on a phone: 7 mm at about 400 pixels per inch.
      EXPECT_GE(std::min(w, h), s.h / 720.0 * 56) << "too small to touch";
      if (colour) EXPECT_EQ(DrawnAtItsRect(pic, b), "");
      for (auto& [other, r] : rects) {
        const double ox = r[0], oy = r[1], ow = r[2], oh = r[3];
        EXPECT_FALSE(x < ox + ow && ox < x + w && y < oy + oh && oy < y + h) << "overlaps " << other;
      }
      rects.push_back({binding, b["rect"]});
    };
    for (const std::string& b : bindings) check(b, true);
    for (const std::string& b : plain) check(b, false);
  }

  static inline Xvfb* xvfb_ = nullptr;
  static inline std::string display_;
  std::string dir_;
  std::unique_ptr<DriverProcess> game_;
};

}  // namespace

TEST_P(MenuWindow, EveryPageShowsItsButtonsOnScreenApartAndWhereTheirRectsSay) {
  Step(1);
  CheckPage("splash", {});
  Step(3.2);
  CheckPage("consent", {"SignInPage.Continue", "SignInPage.Close", "SignInPage.TermsOfUse", "SignInPage.PrivacyPolicy",
                        "SignInPage.onSigIn", "SignInPage.OnGuest"});
  // A returning player's menu, so the menu is not skipped for the first level.
  Ok({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});
  Tap("SignInPage.Continue", 3.5);
  ASSERT_EQ(Ok({{"cmd", "scene"}})["scene"], "Menu");
  Step(0.5);
  CheckPage("rewards", {"DailyRewards.ButtonClaim(0)"});
  for (int i = 1; i < 5; ++i)
    EXPECT_FALSE(Ok({{"cmd", "get"}, {"binding", "DailyRewards.ButtonClaim(" + std::to_string(i) + ")"}})["touchable"]);
  Tap("DailyRewards.ButtonClaim(0)");
  CheckPage("message", {"PopUpManager.PopUpButtonClick", "PopUpManager.PopUpBackClick"});
  Tap("PopUpManager.PopUpBackClick");
  CheckPage("tips", {"PopUpManager.ButtonClose"});
  for (int i = 0; i < 3; ++i) Tap("PopUpManager.ButtonClose");
  // The share button waits for the services, which wait for the ad
  // configuration: real network time, long on a loaded machine.
  ASSERT_TRUE(player::WaitForServices(*game_));
  for (int i = 0; i < 200 && !Ok({{"cmd", "get"}, {"binding", "JFacebook.OnAndroidTextSharingClick"}})["touchable"]; ++i) {
    usleep(50000);
    Step(1.0 / 60);
  }
  CheckPage("main", {"Menu.OnPlay", "Menu.ButtonSettingsClick", "JAllCalls.ShowFreeCredit",
                     "JFacebook.OnAndroidTextSharingClick", "ServiceButtons.SignInForAchievements",
                     "ServiceButtons.SignInForLeaderboard"});
  Tap("JAllCalls.ShowFreeCredit");
  CheckPage("free-credit", {"SubscribeButton.SubscribeNow", "JFreeCredit.WatchYouTubeVideo", "JAllCalls.SignInGoogle",
                            "JAllCalls.WhatsAppGroupShareToGetCoins", "JAllCalls.WhatsAppNormalShareToGetCoins",
                            "JAllCalls.SignInFacebook", "JAdsHandler.HideAll"});
  Tap("JAdsHandler.HideAll");
  Tap("ServiceButtons.SignInForAchievements");
  CheckPage("sign-in-offer", {"SignInButton.SignInNow", "ServiceButtons.CloseOffer"});
  Tap("ServiceButtons.CloseOffer");
  Tap("Menu.ButtonSettingsClick");
  // The switches are drawn as their on or off picture.
  CheckPage("settings", {"Menu.BackClick"}, {"Settings.OnBtnClick(music)", "Settings.OnBtnClick(sound)"});
  Tap("Menu.BackClick");
  Tap("Menu.OnPlay");
  std::vector<std::string> levels = {"Menu.BackClick"};
  for (int i = 0; i < 12; ++i) levels.push_back("Menu.OnLevelClick(" + std::to_string(i) + ")");
  CheckPage("levels", levels);
  Tap("Menu.OnLevelClick(0)", 2);
  CheckPage("bikes", {"Menu.BackClick", "Menu.OnPreBike", "Menu.ONNextBike", "Menu.OnBikeSelection"});
  Tap("Menu.ONNextBike");
  CheckPage("bike-for-sale", {"Menu.BackClick", "Menu.OnPreBike", "Menu.ONNextBike", "Menu.BuyBike",
                              "Menu.OnBikeSelection"});
  Tap("Menu.OnPreBike");
  Tap("Menu.OnBikeSelection", 2);
  CheckPage("ghosts", {"Menu.BackClick", "Menu.OnPreGost", "Menu.ONNextGost", "Menu.OnGostSelection"});
  Tap("Menu.ONNextGost");
  CheckPage("ghost-for-sale", {"Menu.BackClick", "Menu.OnPreGost", "Menu.ONNextGost", "Menu.BuyGost",
                               "Menu.OnGostSelection"});
  // Attempts 1 and 2 show nothing, 3 the tips again, 4 the rating page.
  for (int i = 0; i < 3; ++i) Ok({{"cmd", "call"}, {"class", "Menu"}, {"method", "TryShowingPopUp"}, {"args", Json::array()}});
  Step(1);
  for (int i = 0; i < 3; ++i) Tap("PopUpManager.ButtonClose");
  Ok({{"cmd", "call"}, {"class", "Menu"}, {"method", "TryShowingPopUp"}, {"args", Json::array()}});
  Step(1);
  std::vector<std::string> stars;
  for (int i = 0; i < 5; ++i) stars.push_back("PopUpManager.ButtonStarClick(" + std::to_string(i) + ")");
  CheckPage("rating", {"PopUpManager.ButtonRatePopUp", "PopUpManager.RateBackClick"}, stars);
  Tap("PopUpManager.RateBackClick");
  Tap("Menu.OnPreGost");
  Tap("Menu.OnGostSelection", 0.6);
  // The loading ad may come up over it: that is how a player sees it.
  CheckPage("loading", {}, {}, false);
  EXPECT_EQ(Ok({{"cmd", "scene"}})["scene"], "Menu");
  EXPECT_EQ(Ok({{"cmd", "get"}, {"path", "Canvas/loadingPage/loadingPageContent"}})["localPosition"],
            Json::array({0.0, 0.0, 0.0}));
  EXPECT_FALSE(Ok({{"cmd", "get"}, {"binding", "Menu.BackClick"}})["touchable"]);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuWindow, ::testing::Values(Size{1280, 720}, Size{2400, 1080}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });
