#include "progress/GameData.hpp"

#include "platform/core/Reflect.hpp"
#include "platform/prefs/Prefs.hpp"

namespace {

// Per-item keys: the prefix followed directly by the decimal number.
const char* const kLevelUnlockPrefix = "IsLevelUnlock";
const char* const kBikeUnlockPrefix = "IsCarUnlock";
const char* const kGhostUnlockPrefix = "IsGostUnlock";
const char* const kBestTimePrefix = "BestTime";
const char* const kBestScorePrefix = "BestScore";
const char* const kBestRunPrefix = "BestRun";

bool IsTrue(const std::string& key) { return bw::Prefs::GetString(key) == "true"; }

std::string Key(const char* prefix, int no) { return prefix + std::to_string(no); }

}  // namespace

int GameData::GetCoins() { return bw::Prefs::GetInt("Coins", 0); }

void GameData::SetCoins(int val) { bw::Prefs::SetInt("Coins", val); }

int GameData::GetLevel() { return bw::Prefs::GetInt("CurrentLevel", 0); }

void GameData::SetLevel(int val) { bw::Prefs::SetInt("CurrentLevel", val); }

int GameData::GetBikeNo() {
  const int no = bw::Prefs::GetInt("Vehicle", 0);
  return no != 0 ? no : 1;
}

void GameData::SetBikeNo(int no) { bw::Prefs::SetInt("Vehicle", no); }

int GameData::GetPlayerNo() {
  const int no = bw::Prefs::GetInt("Player", 0);
  return no != 0 ? no : 1;
}

void GameData::SetPlayerNo(int no) { bw::Prefs::SetInt("Player", no); }

bool GameData::IsLevelUnlock(int levelNo) { return levelNo <= 0 || IsTrue(Key(kLevelUnlockPrefix, levelNo)); }

void GameData::UnlockLevel(int levelNo) { bw::Prefs::SetString(Key(kLevelUnlockPrefix, levelNo), "true"); }

bool GameData::IsBikeUnlock(int carNo) { return carNo == 1 || IsTrue(Key(kBikeUnlockPrefix, carNo)); }

void GameData::SetBikeUnlockTo(int carNo, const std::string& toVal) {
  bw::Prefs::SetString(Key(kBikeUnlockPrefix, carNo), toVal);
}

bool GameData::IsGostUnlock(int player) { return player == 1 || IsTrue(Key(kGhostUnlockPrefix, player)); }

void GameData::SetGostUnlockTo(int player, const std::string& toVal) {
  bw::Prefs::SetString(Key(kGhostUnlockPrefix, player), toVal);
}

float GameData::GetBestTime(int levelNo) { return bw::Prefs::GetFloat(Key(kBestTimePrefix, levelNo), 0.f); }

void GameData::SetBestTime(int levelNo, float seconds) { bw::Prefs::SetFloat(Key(kBestTimePrefix, levelNo), seconds); }

int GameData::GetBestScore(int levelNo) { return bw::Prefs::GetInt(Key(kBestScorePrefix, levelNo), 0); }

void GameData::SetBestScore(int levelNo, int score) { bw::Prefs::SetInt(Key(kBestScorePrefix, levelNo), score); }

std::string GameData::GetBestRun(int levelNo) { return bw::Prefs::GetString(Key(kBestRunPrefix, levelNo)); }

void GameData::SetBestRun(int levelNo, const std::string& run) { bw::Prefs::SetString(Key(kBestRunPrefix, levelNo), run); }

BW_REFLECT_STATIC(GameData) {
  r.Method<&GameData::GetCoins>("GetCoins")
      .Method<&GameData::SetCoins>("SetCoins")
      .Method<&GameData::GetLevel>("GetLevel")
      .Method<&GameData::SetLevel>("SetLevel")
      .Method<&GameData::GetBikeNo>("GetBikeNo")
      .Method<&GameData::SetBikeNo>("SetBikeNo")
      .Method<&GameData::GetPlayerNo>("GetPlayerNo")
      .Method<&GameData::SetPlayerNo>("SetPlayerNo")
      .Method<&GameData::IsLevelUnlock>("IsLevelUnlock")
      .Method<&GameData::UnlockLevel>("UnlockLevel")
      .Method<&GameData::IsBikeUnlock>("IsBikeUnlock")
      .Method<&GameData::SetBikeUnlockTo>("SetBikeUnlockTo")
      .Method<&GameData::IsGostUnlock>("IsGostUnlock")
      .Method<&GameData::SetGostUnlockTo>("SetGostUnlockTo")
      .Method<&GameData::GetBestTime>("GetBestTime")
      .Method<&GameData::SetBestTime>("SetBestTime")
      .Method<&GameData::GetBestScore>("GetBestScore")
      .Method<&GameData::SetBestScore>("SetBestScore")
      .Method<&GameData::GetBestRun>("GetBestRun")
      .Method<&GameData::SetBestRun>("SetBestRun");
}
