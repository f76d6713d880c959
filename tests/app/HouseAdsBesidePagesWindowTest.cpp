// The real game in a window with the ad configuration and the house-ad
// pictures served from the loopback interface, consent given: the second
// exit page ("More games you might like") comes up with the pause panel and
// with the menu's settings page, and sits beside them at 1280x720, 2400x1080
// and 1024x768. A player taps RESUME, RETRY, HOME and the settings page's
// buttons straight away, the house-ad page's download buttons and X work,
// its slot without a game is not drawn, and Esc closes both pages at once.
// Screenshots go to pages-shots/ in the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "support/PictureServer.hpp"
#include "support/PlayerSteps.hpp"
#include "support/WindowGame.hpp"

namespace {

constexpr const char* kConfigPath = "/mobilegames/datagames/selectgamecontrollerv2.php";
constexpr const char* kCard = "HouseAds/canvas_Ads/exitpage2/Card";

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};

// Every page ad off (no interstitial or banner in the way), the exit pages
// on, three list games: one slot of the four stays empty.
std::string Document() {
  auto game = [](const std::string& id) {
    return "comId:makers|appId:" + id + "|url:market://details?id=com.makers." + id + "|image:|show:Yes";
  };
  return "sno:7#comid:makers#appid:cinderloop#url:http://x#adspages:menu:0|settings:0|levelSel:0|upgrade:0|"
         "store:0|loading:0|modeSel:0|levelCom:0|levelFail:0|gameWin:0|paused:0|other:0"
         "#adstiming:interstitial:120|video:15#exitgame:" +
         game("exit") + "#featuregame:" + game("feat") + "#bigadgame:" + game("big") + "#moregames:" + game("one") +
         "!" + game("two") + "!" + game("three") +
         "#rate:No#banner:No#cbanner:No#rewardedvideo:No#notification:No#share:No#visitor:here#unused:"
         "#versions:0.0.0#priority:Google;Unity;Facebook";
}

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool Inside(Size s) const { return w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= s.w + 0.5 && y + h <= s.h + 0.5; }
  bool Meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

class HouseAdsBesidePages : public WindowGame {
 protected:
  void SetUp() override {
    WindowGame::SetUp();
    if (IsSkipped()) return;
    pictures_.AnswerText(kConfigPath, Document());
    int shade = 60;
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg", "exit.jpg", "exitexitpic.jpg", "feat.jpg",
                             "featfeature.jpg", "big.jpg", "bigBigAdV1.jpg"}) {
      pictures_.Serve(name, PictureServer::Poster(512, 320, 230, static_cast<uint8_t>(shade), 60));
      shade += 20;
    }
    pictures_.Start();
    dir_ = MakeTempDir("beside");
    std::ofstream(dir_ + "/settings.json") << Json{{"xmlUrlAndroid", pictures_.Url(kConfigPath)},
                                                   {"imagePathUrl", pictures_.Base()}}
                                                  .dump();
    {
      // A player past the first start who accepted the consent page and
      // claimed today's reward.
      DriverProcess first({"--data-dir", dir_ + "/data"});
      for (const char* key : {"First Time", "IsAccepted"})
        ASSERT_TRUE(first.Send({{"cmd", "set_pref"}, {"key", key}, {"type", "int"}, {"value", 1}})["ok"]);
      ASSERT_TRUE(first.Send({{"cmd", "set_pref"}, {"key", "claimedRewardTime"}, {"type", "string"},
                              {"value", "2100-01-01T00:00:00Z"}})["ok"]);
      ASSERT_TRUE(first.Send({{"cmd", "quit"}})["ok"]);
      ASSERT_EQ(first.Wait(), 0);
    }
  }
  void TearDown() override {
    WindowGame::TearDown();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void Start(const char* scene) {
    WindowGame::Start(scene, {"--data-dir", dir_ + "/data", "--settings", dir_ + "/settings.json", "--seed", "5"});
  }
  Json Get(const std::string& path) { return Send({{"cmd", "get"}, {"path", path}}); }
  static Rect RectOf(const Json& a) {
    if (!a.contains("rect")) return {};
    return {a["rect"][0], a["rect"][1], a["rect"][2], a["rect"][3]};
  }
  // The house ads' pictures come over the network: frames pass in real time
  // until the list is ready (at most about 30 s).
  bool WaitForHouseAds() {
    for (int i = 0; i < 600; ++i) {
      Json f = Send({{"cmd", "inspect"}, {"class", "JMoreGameList"}});
      if (f["fields"].value("isMoreGameReady", false)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Send({{"cmd", "step"}, {"frames", 3}});
    }
    return false;
  }
  bool HouseAdPageUp() { return Get(std::string(kCard) + "/Close").value("touchable", false); }

  // At each size: the house-ad card and the panel whole on screen and apart,
  // each of `buttons` (bindings or paths) touchable, inside the screen and
  // clear of the card, the card's filled slots touchable and its empty one
  // not drawn. Saves `name`-WxH.png.
  void ExpectBeside(const std::string& name, const std::string& panel, const std::vector<std::string>& buttons) {
    for (Size s : kSizes) {
      const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
      SCOPED_TRACE(size);
      Screenshot(name, s.w, s.h);
      const Rect card = RectOf(Get(kCard)), box = RectOf(Get(panel));
      EXPECT_TRUE(card.Inside(s)) << "card " << card.x << "," << card.y << " " << card.w << "x" << card.h;
      EXPECT_TRUE(box.Inside(s)) << "panel " << box.x << "," << box.y << " " << box.w << "x" << box.h;
      EXPECT_FALSE(box.Meets(card)) << "panel right edge " << box.x + box.w << ", card left edge " << card.x;
      for (const std::string& b : buttons) {
        SCOPED_TRACE(b);
        Json a = b.find('/') == std::string::npos ? Send({{"cmd", "get"}, {"binding", b}}) : Get(b);
        EXPECT_TRUE(a.value("touchable", false)) << a.dump();
        const Rect r = RectOf(a);
        EXPECT_TRUE(r.Inside(s));
        EXPECT_FALSE(r.Meets(card));
      }
      for (const char* own : {"/Close", "/downloadPic0", "/downloadPic1", "/downloadPic2", "/exitPic0", "/exitPic2"}) {
        Json a = Get(kCard + std::string(own));
        EXPECT_TRUE(a.value("touchable", false)) << own << ": " << a.dump();
        EXPECT_TRUE(RectOf(a).Inside(s)) << own;
      }
      // Three games: the fourth slot is not drawn at all.
      EXPECT_FALSE(Get(kCard + std::string("/exitPic3")).value("active", true));
      EXPECT_FALSE(Get(kCard + std::string("/downloadPic3")).value("active", true));
    }
    Ok({{"cmd", "resize"}, {"width", 1280}, {"height", 720}});
  }
  void Key(const char* key) {
    Ok({{"cmd", "key"}, {"key", key}, {"down", true}});
    Ok({{"cmd", "key"}, {"key", key}, {"down", false}});
    Ok({{"cmd", "step"}, {"frames", 30}});
  }
  void Tapped(const std::string& binding) {
    Json a = Send({{"cmd", "tap"}, {"binding", binding}});
    EXPECT_TRUE(a.value("ok", false)) << binding << ": " << a.dump();
  }
  std::string Scene() { return Send({{"cmd", "scene"}}).value("scene", ""); }
  void Pause() {
    player::CloseAds(*game_);  // a level's start may bring a page ad
    Tapped("GameManager.ShowPause");
    Ok({{"cmd", "step"}, {"frames", 40}});
    ASSERT_TRUE(HouseAdPageUp()) << "the second exit page did not come up with the pause panel";
  }

  PictureServer pictures_;
  std::string dir_;
};

TEST_F(HouseAdsBesidePages, PausePanelBesideTheHouseAdsAndEveryButtonTappedDirectly) {
  Start("InGame");
  ASSERT_TRUE(WaitForHouseAds());
  Ok({{"cmd", "step"}, {"seconds", 1}});
  ASSERT_NO_FATAL_FAILURE(Pause());
  ExpectBeside("pause", "Canvas/pausePage/Panel",
               {"GameManager.Resume", "GameManager.ButtonSettings", "GameManager.Retry(pause)", "GameManager.ButtonHome"});

  // The settings panel the pause leads to sits beside it too.
  Tapped("GameManager.ButtonSettings");
  Ok({{"cmd", "step"}, {"frames", 30}});
  ASSERT_TRUE(HouseAdPageUp());
  ExpectBeside("ingame-settings", "Canvas/settingsPage/Panel",
               {"Settings.OnBtnClick(music)", "Settings.OnBtnClick(sound)", "GameManager.ButtonSettingsBack"});
  Tapped("GameManager.ButtonSettingsBack");
  Ok({{"cmd", "step"}, {"frames", 30}});

  // A download button opens the game's store page.
  Tapped("JMoreGameList.OpenUrl(market://details?id=com.makers.two)");
  Json platform = Ok({{"cmd", "platform"}, {"closeScreen", true}});
  EXPECT_NE(platform.dump().find("com.makers.two"), std::string::npos) << platform.dump();
  Ok({{"cmd", "step"}, {"frames", 30}});

  // RESUME closes the house-ad page with the pause panel.
  ASSERT_TRUE(HouseAdPageUp());
  Tapped("GameManager.Resume");
  Ok({{"cmd", "step"}, {"frames", 30}});
  EXPECT_FALSE(HouseAdPageUp());
  EXPECT_TRUE(player::Touchable(*game_, "GameManager.ShowPause"));
  // Esc does the same.
  ASSERT_NO_FATAL_FAILURE(Pause());
  Key("esc");
  EXPECT_FALSE(HouseAdPageUp());
  EXPECT_TRUE(player::Touchable(*game_, "GameManager.ShowPause"));
  // The X closes only the house-ad page.
  ASSERT_NO_FATAL_FAILURE(Pause());
  Send({{"cmd", "tap"}, {"path", std::string(kCard) + "/Close"}});
  Ok({{"cmd", "step"}, {"frames", 30}});
  EXPECT_FALSE(HouseAdPageUp());
  EXPECT_TRUE(player::Touchable(*game_, "GameManager.Resume"));
  Tapped("GameManager.Resume");
  Ok({{"cmd", "step"}, {"frames", 30}});

  // RETRY and HOME straight from the pause panel with the house ads up.
  ASSERT_NO_FATAL_FAILURE(Pause());
  Tapped("GameManager.Retry(pause)");
  Ok({{"cmd", "step"}, {"seconds", 5}});
  EXPECT_EQ(Scene(), "InGame");
  EXPECT_FALSE(HouseAdPageUp());
  Ok({{"cmd", "step"}, {"seconds", 1}});
  ASSERT_NO_FATAL_FAILURE(Pause());
  Tapped("GameManager.ButtonHome");
  Ok({{"cmd", "step"}, {"seconds", 5}});
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_FALSE(HouseAdPageUp());
}

TEST_F(HouseAdsBesidePages, MenuSettingsBesideTheHouseAdsAndClosedWithThem) {
  Start("Menu");
  ASSERT_TRUE(WaitForHouseAds());
  Ok({{"cmd", "step"}, {"seconds", 2}});
  player::PutPopUpsAway(*game_);
  const std::string back = "Canvas/settingsPage/settingsPageContent/Panel/backBtn";
  for (const char* closeWith : {"back", "esc"}) {
    SCOPED_TRACE(closeWith);
    Tapped("Menu.ButtonSettingsClick");
    Ok({{"cmd", "step"}, {"frames", 40}});
    ASSERT_TRUE(HouseAdPageUp()) << "the second exit page did not come up with the settings";
    if (std::string(closeWith) == "back") {
      ExpectBeside("menu-settings", "Canvas/settingsPage/settingsPageContent/Panel",
                   {"Settings.OnBtnClick(music)", "Settings.OnBtnClick(sound)", back});
      Json a = Send({{"cmd", "tap"}, {"path", back}});
      EXPECT_TRUE(a.value("ok", false)) << a.dump();
      Ok({{"cmd", "step"}, {"frames", 40}});
    } else {
      Key("esc");
    }
    EXPECT_FALSE(HouseAdPageUp());
    EXPECT_TRUE(player::Touchable(*game_, "Menu.OnPlay"));
  }
}

}  // namespace
