// The platform services through the real binary and its driver: what the
// `platform` command reports after a player's actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/DriverProcess.hpp"

namespace {

using Json = nlohmann::json;

bool Has(const Json& list, const std::string& key, const std::string& value) {
  for (const Json& e : list)
    if (e.value(key, "") == value) return true;
  return false;
}

// The ad framework's servers (configuration, house-ad pictures) refuse at
// once, so neither start nor exit waits on a name lookup.
std::string Settings(const std::string& dir) {
  const std::string file = dir + "/settings.json";
  std::ofstream(file) << R"({"appIdentifier": "com.example.rider",
    "storeListingWebUrl": "https://store.example/apps/details?id=",
    "youTubeSubUrl": "https://videos.example/@rider",
    "messagingToken": "token-e2e", "xmlUrlAndroid": "http://127.0.0.1:9/none",
    "imagePathUrl": "http://127.0.0.1:9/img/"})";
  return file;
}

// A player who has ridden before: the menu stays up and game time runs.
void Returning(const std::string& dir, const std::string& settings) {
  DriverProcess first({"--data-dir", dir, "--scene", "Menu", "--settings", settings});
  first.Send({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});
  first.Send({{"cmd", "quit"}});
  first.Wait();
}

// The services' objects wake when the ad framework's start-up is done (the
// configuration request answered or failed); the mobile backend's two
// checks say it has started.
bool ServicesStarted(DriverProcess& game) {
  for (int i = 0; i < 300; ++i) {
    if (game.Send({{"cmd", "platform"}})["mobileBackend"]["dependencyChecks"] == 2) return true;
    game.Send({{"cmd", "step"}, {"frames", 2}});
  }
  return false;
}

}  // namespace

TEST(PlatformServicesDriver, SharesSignInChannelCreditAndMessagesShowInThePlatformReport) {
  const std::string dir = MakeTempDir("platform");
  const std::string settings = Settings(dir);
  Returning(dir, settings);
  DriverProcess game({"--data-dir", dir, "--scene", "Menu", "--settings", settings});
  ASSERT_TRUE(ServicesStarted(game));
  ASSERT_TRUE(game.Send({{"cmd", "step"}, {"seconds", 1.5}})["ok"]);
  Json p = game.Send({{"cmd", "platform"}});
  ASSERT_TRUE(p["ok"]) << p.dump();
  EXPECT_EQ(p["mobileBackend"]["dependencyChecks"], 2);
  EXPECT_EQ(p["mobileBackend"]["defaultApp"], true);
  EXPECT_EQ(p["mobileBackend"]["token"], "token-e2e");

  // The share sheet's text goes to the clipboard, and a toast says so.
  ASSERT_TRUE(game.Send({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "Share"}})["ok"]);
  game.Send({{"cmd", "step"}, {"frames", 1}});
  p = game.Send({{"cmd", "platform"}});
  ASSERT_EQ(p["shares"].size(), 1u) << p.dump();
  EXPECT_EQ(p["shares"][0]["text"], "Install this amazing Gamehttps://store.example/apps/details?id=com.example.rider");
  EXPECT_EQ(p["clipboard"], p["shares"][0]["text"]);
  EXPECT_TRUE(Has(p["toasts"], "text", "Copied to clipboard"));
  EXPECT_EQ(p["overlay"]["toast"], "Copied to clipboard");

  // Sign-in: the credit, its toast, the platform's state.
  const Json before = game.Send({{"cmd", "prefs"}, {"key", "Coins"}})["value"];
  const int coins = before.is_number() ? before.get<int>() : 0;
  game.Send({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "SignInGoogle"}});
  game.Send({{"cmd", "step"}, {"frames", 2}});
  p = game.Send({{"cmd", "platform"}});
  EXPECT_EQ(p["gameServices"]["signedIn"], true);
  EXPECT_TRUE(Has(p["toasts"], "text", "Successfully Get 250 Coins for Sign In"));
  EXPECT_EQ(game.Send({{"cmd", "prefs"}, {"key", "Coins"}})["value"], coins + 250);

  // The channel: the address opened, 5 s away, the credit on return.
  game.Send({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "OnYoutubeSubscribeClick"}});
  game.Send({{"cmd", "focus"}, {"value", false}});
  game.Send({{"cmd", "step"}, {"seconds", 5}});
  game.Send({{"cmd", "focus"}, {"value", true}});
  p = game.Send({{"cmd", "platform"}});
  EXPECT_EQ(p["openedUrls"].back(), "https://videos.example/@rider");
  EXPECT_TRUE(Has(p["toasts"], "text", "You just rewarded 1,000 coins for subscribing our channel"));
  EXPECT_EQ(game.Send({{"cmd", "prefs"}, {"key", "Coins"}})["value"], coins + 1250);

  // A cloud message raised through the driver reaches the backend's handler.
  ASSERT_TRUE(game.Send({{"cmd", "platform"}, {"message", {{"from", "news@example.com"}, {"body", "hi"}}}})["ok"]);
  game.Send({{"cmd", "step"}, {"frames", 2}});
  Json log = game.Send({{"cmd", "log"}});
  bool heard = false;
  for (const Json& l : log["lines"]) heard |= l["text"] == "Received a new message from: news@example.com";
  EXPECT_TRUE(heard);
  game.Send({{"cmd", "quit"}});
  EXPECT_EQ(game.Wait(), 0);
  std::filesystem::remove_all(dir);
}

TEST(PlatformServicesDriver, AFailedSignInAndAFailingDependencyCheckAreReportedAsSuch) {
  const std::string dir = MakeTempDir("platform-fail");
  const std::string settings = dir + "/settings.json";
  std::ofstream(settings) << R"({"mobileBackendDependencyStatus": "Missing", "gameServicesSignIn": "failure",
                               "xmlUrlAndroid": "http://127.0.0.1:9/none", "imagePathUrl": "http://127.0.0.1:9/img/"})";
  DriverProcess game({"--data-dir", dir, "--scene", "Menu", "--settings", settings});
  ASSERT_TRUE(ServicesStarted(game));
  game.Send({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "SignInGoogle"}});
  game.Send({{"cmd", "step"}, {"frames", 3}});
  Json p = game.Send({{"cmd", "platform"}});
  EXPECT_EQ(p["gameServices"]["signedIn"], false);
  EXPECT_EQ(p["overlay"]["banner"], "Game services: Sign-in failed");
  EXPECT_FALSE(Has(p["toasts"], "text", "Successfully Get 250 Coins for Sign In"));
  EXPECT_EQ(p["mobileBackend"]["defaultApp"], false);
  int failures = 0;
  const Json lines = game.Send({{"cmd", "log"}})["lines"];
  for (const Json& l : lines)
    failures += l["text"] == "Could not resolve all Firebase dependencies: Missing" && l["level"] == "Error";
  EXPECT_EQ(failures, 2) << lines.dump();
  EXPECT_FALSE(game.Send({{"cmd", "platform"}, {"signIn", "later"}})["ok"]);
  game.Send({{"cmd", "quit"}});
  std::filesystem::remove_all(dir);
}

TEST(PlatformServicesDriver, TheFreeCreditPagePaysAWatchedVideoAndSwitchesOffGrantedCredits) {
  const std::string dir = MakeTempDir("platform-page");
  const std::string settings = Settings(dir);
  Returning(dir, settings);
  DriverProcess game({"--data-dir", dir, "--scene", "Menu", "--settings", settings});
  ASSERT_TRUE(ServicesStarted(game));
  ASSERT_TRUE(game.Send({{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "ShowFreeCredit"}})["ok"]);
  game.Send({{"cmd", "step"}, {"frames", 30}});
  // Sign in from the page: the credit once, and its button goes off.
  Json tap = game.Send({{"cmd", "tap"}, {"binding", "JAllCalls.SignInGoogle"}});
  ASSERT_TRUE(tap["ok"]) << tap.dump();
  game.Send({{"cmd", "step"}, {"frames", 3}});
  ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"binding", "JFreeCredit.WatchYouTubeVideo"}})["ok"]);
  game.Send({{"cmd", "focus"}, {"value", false}});
  game.Send({{"cmd", "step"}, {"seconds", 25}});
  game.Send({{"cmd", "focus"}, {"value", true}});
  EXPECT_EQ(game.Send({{"cmd", "prefs"}, {"key", "Coins"}})["value"], 300);
  Json p = game.Send({{"cmd", "platform"}});
  EXPECT_EQ(p["toasts"].back()["text"], "You just rewarded 50 coins for subscribing our channel");
  EXPECT_EQ(game.Send({{"cmd", "get"}, {"binding", "JAllCalls.SignInGoogle"}})["interactable"], false);
  EXPECT_EQ(game.Send({{"cmd", "get"}, {"binding", "SubscribeButton.SubscribeNow"}})["interactable"], true);
  game.Send({{"cmd", "quit"}});
  game.Wait();
  std::filesystem::remove_all(dir);
}

// The house-ad presenter answers `inspect` under the names it always had,
// the services' objects among them (the services hold them now), each one
// woken by the start-up.
TEST(PlatformServicesDriver, ThePresenterAnswersItsOldNamesWithTheWokenServiceObjects) {
  const std::string dir = MakeTempDir("presenter");
  const std::string settings = Settings(dir);
  Returning(dir, settings);
  DriverProcess game({"--data-dir", dir, "--scene", "Menu", "--settings", settings});
  ASSERT_TRUE(ServicesStarted(game));
  const Json fields = game.Send({{"cmd", "inspect"}, {"class", "JAdsHandler"}})["fields"];
  std::vector<std::string> names;
  for (const auto& [name, value] : fields.items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"adsParent", "bigAd", "closeUrl", "exitPage", "exitpage2",
                                             "firebaseManager", "freeCreditPage", "gameServices", "isShowing",
                                             "jFacebook", "noOfTimeClose", "notifcation", "smallAd"}));
  for (const char* name : {"adsParent", "gameServices", "notifcation", "firebaseManager", "jFacebook"}) {
    ASSERT_TRUE(fields[name].is_string()) << name << ": " << fields.dump();
    const Json o = game.Send({{"cmd", "get"}, {"path", fields[name]}});
    EXPECT_EQ(o.value("activeSelf", false), true) << name << ": " << o.dump();
  }
}
