// The player's progress on top of the preference store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "progress/GameData.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"

using bw::Prefs;

namespace {

// One row of the table: setup writes to an emptied store, read looks at the result, and expected
// is compared with it. Reading as int lets numbers and flags share one comparison.
struct Case {
  const char* name;
  std::function<void()> setup;
  std::function<int()> read;  // booleans as 0 / 1
  int expected;
};

TEST(GameDataTest, ReadsAndWritesFollowTheStoredKeys) {
  const std::vector<Case> cases = {
      // A fresh install: nothing written, everything from defaults.
      {"coins", [] {}, [] { return GameData::GetCoins(); }, 0},
      {"level", [] {}, [] { return GameData::GetLevel(); }, 0},
      {"bike", [] {}, [] { return GameData::GetBikeNo(); }, 1},
      {"ghost", [] {}, [] { return GameData::GetPlayerNo(); }, 1},
      {"level 0 open", [] {}, [] { return int(GameData::IsLevelUnlock(0)); }, 1},
      {"negative level open", [] {}, [] { return int(GameData::IsLevelUnlock(-3)); }, 1},
      {"level 1 locked", [] {}, [] { return int(GameData::IsLevelUnlock(1)); }, 0},
      {"bike 1 owned", [] {}, [] { return int(GameData::IsBikeUnlock(1)); }, 1},
      {"bike 2 locked", [] {}, [] { return int(GameData::IsBikeUnlock(2)); }, 0},
      {"ghost 1 owned", [] {}, [] { return int(GameData::IsGostUnlock(1)); }, 1},
      {"ghost 2 locked", [] {}, [] { return int(GameData::IsGostUnlock(2)); }, 0},
      {"bike 0 locked", [] {}, [] { return int(GameData::IsBikeUnlock(0)); }, 0},

      // Selection: 0 reads as 1, anything else as stored.
      {"bike 0 is 1", [] { GameData::SetBikeNo(0); }, [] { return GameData::GetBikeNo(); }, 1},
      {"bike negative", [] { GameData::SetBikeNo(-2); }, [] { return GameData::GetBikeNo(); }, -2},
      {"ghost 0 is 1", [] { GameData::SetPlayerNo(0); }, [] { return GameData::GetPlayerNo(); }, 1},
      {"ghost 5", [] { GameData::SetPlayerNo(5); }, [] { return Prefs::GetInt("Player"); }, 5},
      {"bike under Vehicle", [] { GameData::SetBikeNo(3); }, [] { return Prefs::GetInt("Vehicle"); }, 3},
      {"Vehicle as string", [] { Prefs::SetString("Vehicle", "3"); }, [] { return GameData::GetBikeNo(); }, 1},

      // Coins and level are stored as given, no range check.
      {"coins negative", [] { GameData::SetCoins(-50); }, [] { return Prefs::GetInt("Coins"); }, -50},
      {"level under CurrentLevel", [] { GameData::SetLevel(7); }, [] { return Prefs::GetInt("CurrentLevel"); }, 7},

      // Unlock flags: exactly "true", case-sensitive, key = prefix + number.
      {"bike True", [] { GameData::SetBikeUnlockTo(4, "True"); }, [] { return int(GameData::IsBikeUnlock(4)); }, 0},
      {"bike 'true '", [] { GameData::SetBikeUnlockTo(4, "true "); }, [] { return int(GameData::IsBikeUnlock(4)); },
       0},
      {"bike 1 as text", [] { GameData::SetBikeUnlockTo(4, "1"); }, [] { return int(GameData::IsBikeUnlock(4)); }, 0},
      {"bike true", [] { GameData::SetBikeUnlockTo(4, "true"); }, [] { return int(GameData::IsBikeUnlock(4)); }, 1},
      {"bike 1 cannot be locked", [] { GameData::SetBikeUnlockTo(1, "false"); },
       [] { return int(GameData::IsBikeUnlock(1)); }, 1},
      {"bike key", [] { GameData::SetBikeUnlockTo(3, "true"); },
       [] { return int(Prefs::GetString("IsCarUnlock3") == "true"); }, 1},
      {"ghost key", [] { GameData::SetGostUnlockTo(12, "true"); },
       [] { return int(Prefs::GetString("IsGostUnlock12") == "true" && GameData::IsGostUnlock(12)); }, 1},
      {"ghost TRUE", [] { GameData::SetGostUnlockTo(2, "TRUE"); }, [] { return int(GameData::IsGostUnlock(2)); }, 0},
      {"level key", [] { GameData::UnlockLevel(3); },
       [] { return int(Prefs::GetString("IsLevelUnlock3") == "true" && GameData::IsLevelUnlock(3)); }, 1},
      {"next level stays locked", [] { GameData::UnlockLevel(3); }, [] { return int(GameData::IsLevelUnlock(4)); },
       0},
      {"level 12 key", [] { GameData::UnlockLevel(12); },
       [] { return int(Prefs::GetString("IsLevelUnlock12") == "true" && !GameData::IsLevelUnlock(1)); }, 1},
      {"level flag as int", [] { Prefs::SetInt("IsLevelUnlock5", 1); }, [] { return int(GameData::IsLevelUnlock(5)); },
       0},
  };
  // Closes whatever store an earlier test left open, so that the DeleteAll calls below do not act
  // on its file. The rows then write and read back with no file open.
  Prefs::Close();
  for (const auto& c : cases) {
    // Rows share keys, so each must start from nothing. The row before "Vehicle as string", for
    // one, leaves the int 3 under Vehicle.
    Prefs::DeleteAll();
    c.setup();
    EXPECT_EQ(c.read(), c.expected) << c.name;
  }
  Prefs::DeleteAll();
}

// Writes through GameData, closes the store, opens the same path again and reads everything back.
// Each value differs from its default (0 coins, level 0, bike 1, ghost 1, locked), so a lost key
// cannot pass as a kept one.
TEST(GameDataTest, ProgressSurvivesARestart) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array. From then on
  // it holds the folder's real name, which the path below and the clean-up use.
  char pattern[] = "/tmp/bw-gamedata-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string file = std::string(pattern) + "/prefs.db";
  ASSERT_TRUE(Prefs::Open(file));
  GameData::SetCoins(1250);
  GameData::SetLevel(4);
  GameData::SetBikeNo(2);
  GameData::SetPlayerNo(3);
  GameData::UnlockLevel(4);
  GameData::SetBikeUnlockTo(2, "true");
  GameData::SetGostUnlockTo(3, "true");
  // Closing and reopening stands in for the restart: the values checked below have to come back
  // from the file.
  Prefs::Close();

  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(GameData::GetCoins(), 1250);
  EXPECT_EQ(GameData::GetLevel(), 4);
  EXPECT_EQ(GameData::GetBikeNo(), 2);
  EXPECT_EQ(GameData::GetPlayerNo(), 3);
  EXPECT_TRUE(GameData::IsLevelUnlock(4));
  EXPECT_TRUE(GameData::IsBikeUnlock(2));
  EXPECT_TRUE(GameData::IsGostUnlock(3));
  Prefs::Close();
  std::filesystem::remove_all(pattern);
}

TEST(GameDataTest, BestResultsKeepTheirOwnKeysPerLevel) {
  Prefs::DeleteAll();
  // None yet: zero time, zero score, no run.
  EXPECT_EQ(GameData::GetBestTime(3), 0.f);
  EXPECT_EQ(GameData::GetBestScore(3), 0);
  EXPECT_EQ(GameData::GetBestRun(3), "");
  GameData::SetCoins(40);
  GameData::SetBestTime(3, 23.46f);
  GameData::SetBestScore(3, 350);
  GameData::SetBestRun(3, "{\"version\": 1}");
  // New keys of their own kind, the level's number right after the prefix.
  struct Key {
    // A stored key and the type it must have been written with.
    const char* key;
    bw::PrefType type;
  };
  for (Key k : {Key{"BestTime3", bw::PrefType::Float}, Key{"BestScore3", bw::PrefType::Int},
                Key{"BestRun3", bw::PrefType::String}}) {
    bool found = false;
    // Goes through the raw entries because a getter shows a value but not the type it is stored
    // as. The flag stays false if the key is missing, and turns out false if its type is wrong.
    for (const bw::PrefEntry& e : Prefs::All())
      if (e.key == k.key) found = e.type == k.type;
    EXPECT_TRUE(found) << k.key;
  }
  EXPECT_FLOAT_EQ(GameData::GetBestTime(3), 23.46f);
  EXPECT_EQ(GameData::GetBestScore(3), 350);
  // Another level and the existing progress are untouched.
  EXPECT_EQ(GameData::GetBestTime(4), 0.f);
  // Level 30's key begins with the whole of level 3's key, BestScore3, so this shows the number is
  // matched in full.
  EXPECT_EQ(GameData::GetBestScore(30), 0);
  EXPECT_EQ(GameData::GetCoins(), 40);
  // Having a best result for a level does not unlock it.
  EXPECT_FALSE(GameData::IsLevelUnlock(3));
  // The four are Coins, BestTime3, BestScore3 and BestRun3. The count also shows that asking about
  // levels 4 and 30 stored nothing.
  EXPECT_EQ(Prefs::All().size(), 4u);
  Prefs::DeleteAll();
}

// The ledger: what each change leaves, what it answers, and what the bar hears.
TEST(GameDataTest, CoinLedgerAddsSpendsRefusesAndSaturates) {
  // One change to the balance: start is set first, change runs once, then its answer, the balance
  // after it and the calls to the listener are checked.
  struct LedgerCase {
    const char* name;
    int start;
    std::function<bool()> change;  // the answer; adds answer true
    bool answer;
    int after;
  };
  // Wraps AddCoins to answer true, so adding and spending fit the same table. The amount is
  // captured by value because the inner function outlives this call.
  auto add = [](int n) { return [n] { GameData::AddCoins(n); return true; }; };
  auto spend = [](int n) { return [n] { return GameData::SpendCoins(n); }; };
  // The saturating rows pass the int range: 2147483600 + 100 would be 2147483700, above INT_MAX
  // (2147483647), so the balance stops there. Likewise INT_MIN + 5 - 100 stops at INT_MIN.
  const std::vector<LedgerCase> cases = {
      {"add", 300, add(250), true, 550},
      {"add to none", 0, add(100), true, 100},
      {"add on a full purse saturates", 2147483600, add(100), true, INT_MAX},
      {"add at the limit stays", INT_MAX, add(1), true, INT_MAX},
      {"add a negative takes away", 300, add(-100), true, 200},
      {"take away saturates low", INT_MIN + 5, add(-100), true, INT_MIN},
      {"spend", 550, spend(500), true, 50},
      {"spend it all", 500, spend(500), true, 0},
      {"spend short", 499, spend(500), false, 499},
      {"spend from a debt", -50, spend(1), false, -50},
      {"spend nothing", 10, spend(0), true, 10},
      {"spend a negative price", 10, spend(-5), false, 10},
      {"spend the largest", INT_MAX, spend(INT_MAX), true, 0},
  };
  Prefs::Close();
  std::vector<int> heard;
  // The listener holds a reference to heard, so it has to be removed before this test returns.
  const int id = GameData::AddCoinsListener([&](int coins) { heard.push_back(coins); });
  for (const auto& c : cases) {
    Prefs::DeleteAll();
    GameData::SetCoins(c.start);
    // Cleared after the starting balance is set, so that only calls made by the change itself
    // count.
    heard.clear();
    EXPECT_EQ(c.change(), c.answer) << c.name;
    EXPECT_EQ(GameData::GetCoins(), c.after) << c.name;
    // Reads the stored key directly too, so the getter and the store must agree.
    EXPECT_EQ(Prefs::GetInt("Coins"), c.after) << c.name;
    // Every change is heard once with the new balance; a refusal is not heard.
    EXPECT_EQ(heard, c.answer ? std::vector<int>{c.after} : std::vector<int>{}) << c.name;
  }
  GameData::RemoveCoinsListener(id);
  // The last row succeeded and left exactly one entry in heard, so a size still at 1 proves this
  // add went unheard. A refused last row would leave 0 and need another count.
  GameData::AddCoins(5);
  EXPECT_EQ(heard.size(), 1u);  // removed: no longer called
  Prefs::DeleteAll();
}

// Each action as the player makes it: paid and recorded, or refused whole.
TEST(GameDataTest, ActionsWriteAllTheirKeysOrNone) {
  Prefs::Close();
  Prefs::DeleteAll();
  // One coin short of the first price. The refusal must leave all 499, which then pay the second
  // price exactly, down to 0.
  GameData::SetCoins(499);
  EXPECT_FALSE(GameData::BuyBike(2, 500));
  EXPECT_FALSE(GameData::IsBikeUnlock(2));
  EXPECT_EQ(GameData::GetCoins(), 499);
  EXPECT_TRUE(GameData::BuyBike(2, 499));
  EXPECT_TRUE(GameData::IsBikeUnlock(2));
  EXPECT_EQ(GameData::GetCoins(), 0);
  // Exactly the ghost's price, so the balance is 0 again and the sums below start there: 100 from
  // the reward, 300 and 450 after the two levels, 1450 after the credit.
  GameData::AddCoins(300);
  EXPECT_TRUE(GameData::BuyGost(3, 300));
  EXPECT_TRUE(GameData::IsGostUnlock(3));

  GameData::ClaimDailyReward(100, "2027-01-02T10:00:00Z", 1);
  EXPECT_EQ(GameData::GetCoins(), 100);
  EXPECT_EQ(GameData::GetClaimedRewardTime(), "2027-01-02T10:00:00Z");
  EXPECT_EQ(GameData::GetRewardIndex(), 1);

  GameData::FinishLevel(200, 4);
  EXPECT_EQ(GameData::GetCoins(), 300);
  EXPECT_TRUE(GameData::IsLevelUnlock(4));
  GameData::FinishLevel(150, -1);  // the last level unlocks nothing
  EXPECT_EQ(GameData::GetCoins(), 450);

  EXPECT_FALSE(GameData::IsCreditGot(GameData::Credit::WhatsAppGroup));
  GameData::GrantCredit(GameData::Credit::WhatsAppGroup, 1000);
  EXPECT_EQ(Prefs::GetString("IsWhatsAppGroupCreditGet"), "true");
  EXPECT_EQ(GameData::GetCoins(), 1450);
  Prefs::DeleteAll();
}

// A store whose file refuses writes: the action's writes wait in memory
// together and the failure is told once for the action.
TEST(GameDataTest, AnActionThatDidNotReachTheDiskIsToldOnce) {
  char pattern[] = "/tmp/bw-gamedata-ro-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string file = dir + "/prefs.db";
  ASSERT_TRUE(Prefs::Open(file));
  GameData::SetCoins(1000);
  Prefs::Close();
  std::vector<std::string> told;
  // Registered before the failing Open, so the single message expected below covers the open and
  // the purchase together.
  const int id = GameData::AddSaveFailedListener([&](const std::string& why) { told.push_back(why); });
  // A regular file where the store's folder should be: nothing can be created there.
  const std::string blocked = dir + "/blocked";
  { std::ofstream(blocked) << "x"; }
  EXPECT_FALSE(Prefs::Open(blocked + "/prefs.db"));
  // At price 0 the purchase does not depend on the 1000 coins, which were saved in the other file.
  EXPECT_TRUE(GameData::BuyBike(2, 0));
  EXPECT_EQ(told.size(), 1u);
  EXPECT_TRUE(GameData::IsBikeUnlock(2));
  EXPECT_FALSE(Prefs::Close());  // quitting with the purchase unsaved says so
  // The listener refers to told, so it must go before told does.
  GameData::RemoveSaveFailedListener(id);
  std::filesystem::remove_all(dir);
}

}  // namespace
