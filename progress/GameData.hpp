#pragma once
// The player's persistent progress: coins, the level to play next, the
// selected bike and ghost rider, and which levels, bikes and ghosts are
// unlocked. Holds nothing itself: every call reads or writes the preference
// store at once, so every scene sees the same values and nothing needs saving.
//
// Numbers are used both as key suffixes and as indexes into the scene's
// template lists: bikes and ghosts count from 1 (number 1 is always owned),
// levels from 0 (shown to the player as index + 1). Unlock flags are strings
// and only the exact text "true" counts. Nothing is written on first start;
// a fresh install reads as the defaults below.
#include <string>

class GameData {
 public:
  static int GetCoins();          // "Coins", default 0
  static void SetCoins(int val);  // callers add or subtract themselves
  static int GetLevel();          // "CurrentLevel", default 0
  static void SetLevel(int val);

  // "Vehicle" / "Player": a stored 0 or a missing key both read as 1.
  static int GetBikeNo();
  static void SetBikeNo(int no);
  static int GetPlayerNo();
  static void SetPlayerNo(int no);

  // Levels at index 0 and below are always unlocked.
  static bool IsLevelUnlock(int levelNo);
  static void UnlockLevel(int levelNo);
  // Bike 1 is always owned.
  static bool IsBikeUnlock(int carNo);
  static void SetBikeUnlockTo(int carNo, const std::string& toVal);
  // Ghost 1 is always owned.
  static bool IsGostUnlock(int player);
  static void SetGostUnlockTo(int player, const std::string& toVal);

  // The best finished run of each level: "BestTime" + level (float, seconds
  // of game time; 0 or missing: none yet), "BestScore" + level (int, the
  // highest score at a finish) and "BestRun" + level (string: the controls of
  // the fastest run, replayed as its shadow; empty: none).
  static float GetBestTime(int levelNo);
  static void SetBestTime(int levelNo, float seconds);
  static int GetBestScore(int levelNo);
  static void SetBestScore(int levelNo, int score);
  static std::string GetBestRun(int levelNo);
  static void SetBestRun(int levelNo, const std::string& run);
};
