// The player's progress on top of the preference store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "progress/GameData.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"

using bw::Prefs;

namespace {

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
  Prefs::Close();
  for (const auto& c : cases) {
    Prefs::DeleteAll();
    c.setup();
    EXPECT_EQ(c.read(), c.expected) << c.name;
  }
  Prefs::DeleteAll();
}

TEST(GameDataTest, ProgressSurvivesARestart) {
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
    const char* key;
    bw::PrefType type;
  };
  for (Key k : {Key{"BestTime3", bw::PrefType::Float}, Key{"BestScore3", bw::PrefType::Int},
                Key{"BestRun3", bw::PrefType::String}}) {
    bool found = false;
    for (const bw::PrefEntry& e : Prefs::All())
      if (e.key == k.key) found = e.type == k.type;
    EXPECT_TRUE(found) << k.key;
  }
  EXPECT_FLOAT_EQ(GameData::GetBestTime(3), 23.46f);
  EXPECT_EQ(GameData::GetBestScore(3), 350);
  // Another level and the existing progress are untouched.
  EXPECT_EQ(GameData::GetBestTime(4), 0.f);
  EXPECT_EQ(GameData::GetBestScore(30), 0);
  EXPECT_EQ(GameData::GetCoins(), 40);
  EXPECT_FALSE(GameData::IsLevelUnlock(3));
  EXPECT_EQ(Prefs::All().size(), 4u);
  Prefs::DeleteAll();
}

}  // namespace
