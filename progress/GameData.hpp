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
//
// GameData is the only writer of the store: every key the game keeps is
// written here. Coins change through the ledger (AddCoins, SpendCoins, the
// actions), whose listeners hear the balance after every change, whatever
// paid it. Each player action commits all its writes as one transaction
// (a claim, a purchase, a finish with its unlock, a credit with its flag),
// so a process killed at any moment keeps all of the action or none of it.
// A write that did not reach the disk is kept in memory (see Prefs) and
// told to the save-failure listeners, once per action.
#include <functional>
#include <string>

#include "platform/prefs/Prefs.hpp"

class GameData {
 public:
  static int GetCoins();          // "Coins", default 0
  static void SetCoins(int val);  // the balance as given (the driver and tests)

  // ---- the coin ledger
  // Adds `n` coins (a negative `n` takes them away), held within the 32-bit
  // range: a payment on a full purse leaves it full.
  static void AddCoins(int n);
  // Takes `price` coins; false, and nothing taken, when the balance is short
  // of it or the price is negative. A balance equal to the price suffices.
  static bool SpendCoins(int price);
  // Called with the balance after every change; an id for removal.
  static int AddCoinsListener(std::function<void(int coins)> listener);
  static void RemoveCoinsListener(int id);

  // ---- a player's actions, each one transaction
  // Spends the price and marks the bike / ghost owned; false when short.
  static bool BuyBike(int carNo, int price);
  static bool BuyGost(int player, int price);
  // The daily claim: its coins, the claim's moment (text) and the entry to claim next.
  static void ClaimDailyReward(int coins, const std::string& claimedTime, int nextIndex);
  // A finished level's coins and the level it unlocks (none when below 0).
  static void FinishLevel(int coins, int unlockLevelNo);
  // The one-time free credits and their flags (strings, set only by "true").
  enum class Credit { SignInGoogle, SignInFacebook, WhatsAppGroup, WhatsAppNormal, SubscribeChannel };
  static bool IsCreditGot(Credit credit);
  static void SetCreditTo(Credit credit, const std::string& val);
  // Sets the credit's flag and pays its coins.
  static void GrantCredit(Credit credit, int coins);

  // Writes made while an Action is alive are committed together when it
  // ends (actions nest); a failed commit is told to the save-failure
  // listeners. For actions made of writes beyond the ones above.
  class Action {
   public:
    Action() = default;
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

   private:
    bw::Prefs::Batch batch_;
  };
  // Called with the reason when progress did not reach the disk.
  static int AddSaveFailedListener(std::function<void(const std::string& why)> listener);
  static void RemoveSaveFailedListener(int id);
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

  // ---- the game's other stored keys
  // "First Time": int 1 once the in-game help page was closed.
  static bool IsFirstTimeDone();
  static void SetFirstTimeDone();
  // Consent: "IsPrivacyAccept" (string "true") and "IsAccepted" (int 1), set together.
  static bool IsPrivacyAccept();
  static bool IsAccepted();
  static void SetAccepted();
  // "UserAge", default 22.
  static int GetUserAge();
  static void SetUserAge(int age);
  // The daily-reward calendar: "Next_Reward_Index" (default 0) and
  // "claimedRewardTime" (empty until the first claim).
  static int GetRewardIndex();
  static std::string GetClaimedRewardTime();
  // "IsNotificationSet": int 1 once the engagement reminders are scheduled.
  static bool IsNotificationSet();
  static void SetNotificationSet(bool set);
  // "RATED": int 1 once the player went to rate the game.
  static bool IsRated();
  static void SetRated();
  // Audio switches "Audio" + name (int 0 / 1) and "OneTimeCheck", set once
  // they got their first values.
  static bool GetAudio(const std::string& name);
  static void SetAudio(const std::string& name, int on);
  static bool IsOneTimeCheck();
  static void SetOneTimeCheck();
  // "OnTimeAdd": int, default 0.
  static int GetOnTimeAdd();
  static void SetOnTimeAdd(int val);
};
