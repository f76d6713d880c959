// The whole game loop of the real binary from a fresh data dir, as a player
// meets it: splash, consent, the first level with its help page finished on
// its recorded track, home, the daily reward, the garage (buying a bike when
// the coins allow, choosing a ghost), and level 2 on the bought bike. What
// the screens said is checked against the store at each step.
#include <gtest/gtest.h>

#include <fstream>

#include "support/PlayerSteps.hpp"
#include "support/DrivenGameTest.hpp"
#include "support/DriverProcess.hpp"

namespace {

using Json = nlohmann::json;

class GameLoop : public DrivenGameTest {
 protected:
  void SetUp() override {
    const std::string dir = MakeTempDir("loop");
    // Ad servers that refuse at once: the packaged ad document is used
    // without waiting on a name lookup, so the services start on time.
    std::ofstream(dir + "/settings.json")
        << R"({"xmlUrlAndroid": "http://127.0.0.1:9/none", "imagePathUrl": "http://127.0.0.1:9/img/"})";
    game_ = std::make_unique<DriverProcess>(std::vector<std::string>{
        "--data-dir", dir + "/data", "--settings", dir + "/settings.json", "--seed", "11"});
  }
  Json Send(const Json& cmd) { return game_->Send(cmd); }
  std::string Scene() { return Send({{"cmd", "scene"}}).value("scene", ""); }
  // Taps as a finger would (closing an ad in front first), then lets the page move.
  void Tap(const std::string& binding, double settle = 1) {
    Json a = player::Tap(*game_, binding);
    ASSERT_TRUE(a.value("ok", false)) << binding << " -> " << a.dump();
    Step(settle);
  }
  // Whether a touch reaches it once any ad in front is closed.
  bool Touchable(const std::string& binding) {
    player::CloseAds(*game_);
    return player::Touchable(*game_, binding);
  }
  std::string Text(const std::string& path) { return Send({{"cmd", "get"}, {"path", path}}).value("text", ""); }
  Json Pref(const std::string& key) { return Send({{"cmd", "prefs"}, {"key", key}})["value"]; }
  int Coins() { return Pref("Coins").is_number() ? Pref("Coins").get<int>() : 0; }
  void PutPopUpsAway() { player::PutPopUpsAway(*game_); }

};

}  // namespace

TEST_F(GameLoop, FromAFreshStartThroughTheFirstLevelTheRewardAndTheGarageIntoLevelTwo) {
  // Splash for 4 s, then the consent.
  EXPECT_EQ(Scene(), "Splash");
  Step(3.9);
  EXPECT_EQ(Scene(), "Splash");
  Step(0.2);
  ASSERT_EQ(Scene(), "SignInPage");
  EXPECT_TRUE(Touchable("SignInPage.Continue"));
  EXPECT_TRUE(Touchable("SignInPage.OnGuest"));
  Tap("SignInPage.Continue", 3.1);
  EXPECT_EQ(Pref("IsPrivacyAccept"), "true");
  EXPECT_EQ(Pref("IsAccepted"), 1);

  // A first start goes through the menu straight into level 1 with its help.
  ASSERT_EQ(Scene(), "InGame");
  Step(0.5);
  EXPECT_TRUE(Touchable("GameManager.HelpDeTween"));
  EXPECT_EQ(Text("Canvas/uiInGame/levelText"), "Level 1");
  ASSERT_TRUE(Ok({{"cmd", "call"}, {"class", "TrackPlayer"}, {"method", "RideRecordedTrack"}, {"args", {0}}})["result"]);
  Tap("GameManager.HelpDeTween", 0.1);
  EXPECT_EQ(Pref("First Time"), 1);
  bool complete = false;
  for (int i = 0; i < 60 && !complete; ++i) {
    Step(0.5);
    complete = Send({{"cmd", "get"}, {"path", "levelCompletePage"}}).value("active", false);
  }
  ASSERT_TRUE(complete) << "the recorded track did not finish level 1";
  const int earned = std::stoi(Text("Canvas/levelCompletePage/Panel/rewardText"));
  EXPECT_GT(earned, 0);
  EXPECT_EQ(Coins(), earned);
  EXPECT_EQ(Pref("IsLevelUnlock1"), "true");

  // Home: the first menu opens on the daily reward alone.
  Step(3.5);
  Tap("GameManager.ButtonHome", 4);
  ASSERT_EQ(Scene(), "Menu");
  ASSERT_TRUE(player::WaitForServices(*game_)) << "the services never started";
  Step(1);
  EXPECT_FALSE(Touchable("Menu.OnPlay"));
  ASSERT_TRUE(Touchable("DailyRewards.ButtonClaim(0)"));
  Tap("DailyRewards.ButtonClaim(0)");
  EXPECT_EQ(Text("Canvas/popUpPage/popUpPageContent/Panel/topContent"), "100 Coins Added To The Game");
  EXPECT_EQ(Coins(), earned + 100);
  EXPECT_EQ(Pref("Next_Reward_Index"), 1);
  // The claim leaves a reminder for tomorrow's reward.
  bool reminded = false;
  const Json notifications = Ok({{"cmd", "platform"}})["notifications"];
  for (const Json& n : notifications)
    reminded = reminded || (n["title"] == "Today Reward!" && n["channel"] == "game_reward" && n["state"] == "scheduled");
  EXPECT_TRUE(reminded) << notifications.dump();
  PutPopUpsAway();

  // The garage: level 2, then the bikes.
  Tap("Menu.OnPlay");
  EXPECT_EQ(Text("Canvas/currencyBar/currencyBarContent/CoinPanel/coins/coinsText"), std::to_string(earned + 100));
  ASSERT_TRUE(Touchable("Menu.OnLevelClick(1)"));
  EXPECT_FALSE(Send({{"cmd", "get"}, {"path", "Canvas/levelSelectionPage/levelSelectionPageContent/levelGrid/level2/lock"}})
                   .value("active", true));
  EXPECT_TRUE(Send({{"cmd", "get"}, {"path", "Canvas/levelSelectionPage/levelSelectionPageContent/levelGrid/level3/lock"}})
                  .value("active", false));
  Tap("Menu.OnLevelClick(1)", 2);
  EXPECT_EQ(Pref("CurrentLevel"), 1);
  Tap("Menu.ONNextBike");
  const std::string pricePath = "Canvas/bikeSelectionPage/bikeSelectionPageContent/buyBtn/price/priceText";
  const int price = std::stoi(Text(pricePath));
  const int coins = Coins();
  ASSERT_GE(coins, price) << "one level and one daily reward should buy the second bike";
  Tap("Menu.BuyBike");
  EXPECT_EQ(Coins(), coins - price);
  EXPECT_EQ(Pref("IsCarUnlock2"), "true");
  EXPECT_EQ(Text("Canvas/popUpPage/popUpPageContent/Panel/header"), "Awesome");
  PutPopUpsAway();
  EXPECT_EQ(Text("Canvas/currencyBar/currencyBarContent/CoinPanel/coins/coinsText"), std::to_string(coins - price));
  EXPECT_FALSE(Touchable("Menu.BuyBike"));
  Tap("Menu.OnBikeSelection", 2);
  EXPECT_EQ(Pref("Vehicle"), 2);

  // A ghost: the second is for sale, the first is owned.
  Tap("Menu.ONNextGost");
  EXPECT_TRUE(Touchable("Menu.BuyGost"));
  Tap("Menu.OnGostSelection");  // not owned: nothing
  EXPECT_EQ(Scene(), "Menu");
  Tap("Menu.OnPreGost");
  Tap("Menu.OnGostSelection", 3.6);
  EXPECT_EQ(Pref("Player"), 1);

  // Level 2 on the bought bike.
  ASSERT_EQ(Scene(), "InGame");
  Step(0.5);
  EXPECT_EQ(Text("Canvas/uiInGame/levelText"), "Level 2");
  EXPECT_FALSE(Touchable("GameManager.HelpDeTween"));  // no help after the first time
  Json gm = Ok({{"cmd", "inspect"}, {"class", "GameManager"}});
  std::ifstream bike(std::string(BW_SOURCE_DIR) + "/assets/bikes/bike2.json");
  const std::string bikeName = Json::parse(bike)["name"];
  EXPECT_EQ(gm["fields"]["playercontroller"].get<std::string>().rfind(bikeName, 0), 0u) << gm.dump();
  Json held = Send({{"cmd", "press"}, {"binding", "GameManager.Accelerate"}});
  EXPECT_TRUE(held.value("ok", false)) << held.dump();
  Step(2);
  EXPECT_EQ(Coins(), coins - price);
}
