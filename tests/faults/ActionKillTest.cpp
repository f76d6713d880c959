// Each player action that writes several keys (a daily claim, a bike
// purchase, a level finish, a free credit with its flag) tapped in the real
// binary, which is then killed (SIGKILL) at a random moment shortly after the
// tap's line was written. The store it leaves, read back as the next start
// reads it, holds all of the action or none of it: never coins without what
// they paid for, nor a claim that could be paid again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/Prefs.hpp"
#include "support/DriverProcess.hpp"
#include "support/PlayerSteps.hpp"

namespace {

using Json = nlohmann::json;
using bw::Prefs;
namespace fs = std::filesystem;

constexpr int kStartCoins = 1000;
constexpr int kRuns = 240;  // in all, shared by the actions
constexpr int kParallel = 4;

// Brings a game to the moment before the action and sends the action's line
// (without waiting when `post`); the store file is then judged.
struct Action {
  const char* name;
  std::vector<std::string> args;  // beside --data-dir
  std::function<bool(DriverProcess&)> prepare;  // false: the game did not get there
  Json line;
  // "all", "none" or what is wrong, from the store as the next start reads it.
  std::function<std::string()> judge;
};

std::string Judge(bool all, bool none) { return all ? "all" : none ? "none" : "part"; }

bool Ok(DriverProcess& g, const Json& cmd) { return g.Send(cmd).value("ok", false); }
bool Step(DriverProcess& g, double seconds) { return Ok(g, {{"cmd", "step"}, {"seconds", seconds}}); }
bool Taps(DriverProcess& g, std::initializer_list<const char*> bindings) {
  Step(g, 1);  // the first page slides in
  for (const char* b : bindings) {
    player::PutPopUpsAway(g);
    const Json a = player::Tap(g, b);
    if (!a.value("ok", false)) {
      std::fprintf(stderr, "tap %s: %s\n", b, a.dump().c_str());
      return false;
    }
    Step(g, 1);
  }
  return true;
}

// A player past the consent and the first level, with coins to spend.
void Seed(const std::string& file, bool claimedToday) {
  Prefs::Open(file);
  Prefs::SetInt("First Time", 1);
  Prefs::SetInt("IsAccepted", 1);
  Prefs::SetString("IsPrivacyAccept", "true");
  Prefs::SetInt("Coins", kStartCoins);
  // A claim that is not due keeps the reward page away.
  if (claimedToday) Prefs::SetString("claimedRewardTime", "2200-01-01T00:00:00Z");
  Prefs::Close();
}

class ActionKill : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempDir("actionkill");
    fs::create_directories(root_ + "/levels");
    // A short straight to the finish: the held throttle reaches it in a few seconds.
    std::ofstream(root_ + "/levels/level00.json") << R"({"name": "Straight", "pieces": [
      {"tag": "Ground", "surface": [[-20, 0], [80, 0]], "thickness": 2},
      {"tag": "Finish", "position": [14, 0], "size": [1, 4, 4]},
      {"tag": "FinalPlane", "position": [30, -30], "size": [400, 1, 40]}]})";
    std::ofstream(root_ + "/levels/level01.json") << R"({"name": "Next", "pieces": [
      {"tag": "Ground", "surface": [[-20, 0], [80, 0]], "thickness": 2},
      {"tag": "Finish", "position": [40, 0], "size": [1, 4, 4]},
      {"tag": "FinalPlane", "position": [30, -30], "size": [400, 1, 40]}]})";
    // No network: the ad configuration falls back at once, the services start.
    std::ofstream(root_ + "/settings.json")
        << Json{{"levelFolder", root_ + "/levels"}, {"xmlUrlAndroid", "http://127.0.0.1:9/none"}}.dump();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The store of `dir`, read as a start reads it.
  template <class F>
  std::string Read(const std::string& dir, F&& judge) {
    std::lock_guard lock(storeMutex_);
    Prefs::Open(dir + "/prefs.db");
    std::string verdict = judge();
    Prefs::Close();
    return verdict;
  }

  std::vector<Action> Actions() {
    const std::vector<std::string> menu = {"--scene", "Menu", "--settings", root_ + "/settings.json"};
    const std::vector<std::string> level = {"--scene", "InGame", "--settings", root_ + "/settings.json"};
    auto coins = [] { return Prefs::GetInt("Coins", -1); };
    return {
        {"daily claim", menu,
         [](DriverProcess& g) {
           Step(g, 1);
           player::PutPopUpsAway(g);
           return player::Touchable(g, "DailyRewards.ButtonClaim(0)");
         },
         {{"cmd", "tap"}, {"binding", "DailyRewards.ButtonClaim(0)"}},
         [coins] {
           const bool claimed = !Prefs::GetString("claimedRewardTime").empty();
           const int index = Prefs::GetInt("Next_Reward_Index", 0);
           return Judge(coins() == kStartCoins + 100 && claimed && index == 1,
                        coins() == kStartCoins && !claimed && index == 0);
         }},
        {"bike purchase", menu,
         [](DriverProcess& g) {
           return Taps(g, {"Menu.OnPlay", "Menu.OnLevelClick(0)", "Menu.ONNextBike"}) &&
                  player::Touchable(g, "Menu.BuyBike");
         },
         {{"cmd", "tap"}, {"binding", "Menu.BuyBike"}},
         [coins] {
           const bool owned = Prefs::GetString("IsCarUnlock2") == "true";
           return Judge(owned && coins() < kStartCoins, !owned && coins() == kStartCoins);
         }},
        {"level finish", level,
         [](DriverProcess& g) {
           Step(g, 0.5);  // the level is built
           if (!Ok(g, {{"cmd", "press"}, {"binding", "GameManager.Accelerate"}})) return false;
           // Ride until the finish has been crossed (the ride's best is stored
           // then), up to a moment before the completion page pays.
           for (int i = 0; i < 40; ++i) {
             Step(g, 0.25);
             if (!g.Send({{"cmd", "get"}, {"path", "uiInGame"}}).value("active", true))
               return Step(g, 2.5);
           }
           return false;
         },
         {{"cmd", "step"}, {"seconds", 1}},
         [coins] {
           const bool paid = coins() > kStartCoins, unlocked = Prefs::GetString("IsLevelUnlock1") == "true";
           // The best of the ride, stored at the finish: its time and its run together.
           const bool bestWhole = Prefs::HasKey("BestTime0") == Prefs::HasKey("BestRun0");
           if (!bestWhole) return std::string("best time without its run");
           return Judge(paid && unlocked, !paid && !unlocked);
         }},
        {"channel credit", menu,
         [](DriverProcess& g) {
           Step(g, 1);
           player::PutPopUpsAway(g);
           if (!Ok(g, {{"cmd", "call"}, {"class", "JAllCalls"}, {"method", "ShowFreeCredit"}})) return false;
           Step(g, 0.5);
           if (!player::Tap(g, "SubscribeButton.SubscribeNow").value("ok", false)) return false;
           return Ok(g, {{"cmd", "focus"}, {"value", false}}) && Step(g, 4);
         },
         {{"cmd", "focus"}, {"value", true}},
         [coins] {
           const bool flag = Prefs::GetString("IsSubscribeChannel") == "true";
           return Judge(flag && coins() == kStartCoins + 1000, !flag && coins() == kStartCoins);
         }},
    };
  }

  std::string root_;
  std::mutex storeMutex_;
};

TEST_F(ActionKill, AGameKilledDuringAnActionKeepsAllOfItOrNone) {
  const std::vector<Action> actions = Actions();
  // Each action once without a kill: it gets there and the store holds all
  // of it. How long its answer took sets the span the kills are spread over.
  std::vector<int> span(actions.size());
  for (size_t a = 0; a < actions.size(); ++a) {
    const Action& act = actions[a];
    const std::string dir = root_ + "/whole" + std::to_string(a);
    fs::create_directories(dir);
    Seed(dir + "/prefs.db", a != 0);
    std::vector<std::string> args = act.args;
    args.insert(args.end(), {"--data-dir", dir});
    DriverProcess game(args);
    ASSERT_TRUE(act.prepare(game)) << act.name;
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.Send(act.line).value("ok", false)) << act.name;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - sent);
    span[a] = static_cast<int>(std::clamp<long long>(2 * took.count(), 500, 20000));
    game.Kill();
    EXPECT_EQ(Read(dir, act.judge), "all") << act.name;
  }

  struct Tally {
    int all = 0, none = 0;
    std::vector<std::string> wrong;
  };
  std::vector<Tally> tally(actions.size());
  std::mutex tallyMutex;
  auto worker = [&](int w) {
    std::mt19937 random(1234 + w);
    for (int run = w; run < kRuns; run += kParallel) {
      const size_t a = static_cast<size_t>(run) % actions.size();
      const Action& act = actions[a];
      const std::string dir = root_ + "/run" + std::to_string(run);
      fs::create_directories(dir);
      {
        std::lock_guard lock(storeMutex_);
        Seed(dir + "/prefs.db", a != 0);
      }
      std::vector<std::string> args = act.args;
      args.insert(args.end(), {"--data-dir", dir});
      DriverProcess game(args);
      if (!act.prepare(game)) {
        std::lock_guard lock(tallyMutex);
        tally[a].wrong.push_back("run " + std::to_string(run) + " did not get to the action");
        continue;
      }
      game.Post(act.line);
      // Anywhere from before the line is read to after its answer.
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, span[a])(random)));
      game.Kill();
      const std::string verdict = Read(dir, act.judge);
      std::lock_guard lock(tallyMutex);
      if (verdict == "all") ++tally[a].all;
      else if (verdict == "none") ++tally[a].none;
      else tally[a].wrong.push_back("run " + std::to_string(run) + ": " + verdict);
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < kParallel; ++w) workers.emplace_back(worker, w);
  for (auto& t : workers) t.join();

  for (size_t a = 0; a < actions.size(); ++a) {
    std::printf("%s: %d kept whole, %d left out, %zu wrong\n", actions[a].name, tally[a].all, tally[a].none,
                tally[a].wrong.size());
    EXPECT_TRUE(tally[a].wrong.empty()) << actions[a].name << ": " << tally[a].wrong.front();
  }
}

}  // namespace
