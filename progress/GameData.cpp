/*
 * Maps each piece of progress to a key in bw::Prefs. Setters pass through WriteInt, WriteFloat or
 * WriteString, which report a failed write to the save-failure listeners. Coin changes take one
 * more step, WriteCoins, which also tells the coin listeners. Methods that must keep several
 * writes together open an Action first, and its destructor ends the batch and reports for all of
 * them. The two listener lists are the only state held here.
 */
#include "progress/GameData.hpp"

#include <climits>

#include "platform/core/Reflect.hpp"
#include "platform/prefs/Prefs.hpp"
#include "progress/ListenerList.hpp"

namespace {

// Per-item keys: the prefix followed directly by the decimal number.
const char* const kLevelUnlockPrefix = "IsLevelUnlock";
const char* const kBikeUnlockPrefix = "IsCarUnlock";
// The spelling is part of the stored key: changing it would make flags already saved under it read
// as missing.
const char* const kGhostUnlockPrefix = "IsGostUnlock";
const char* const kBestTimePrefix = "BestTime";
const char* const kBestScorePrefix = "BestScore";
const char* const kBestRunPrefix = "BestRun";

const char* const kCoins = "Coins";

// The comparison is exact, so "True", "1" and an empty text all read as false.
bool IsTrue(const std::string& key) { return bw::Prefs::GetString(key) == "true"; }

// Level 12 gives "BestTime12". Nothing separates prefix and number, so a prefix must not end in a
// digit: "Run1" with 2 and "Run" with 12 would share one key.
std::string Key(const char* prefix, int no) { return prefix + std::to_string(no); }

// The list is built on first use, so a listener can be added even during another file's static
// initialisation.
ListenerList<int>& CoinsListeners() {
  static ListenerList<int> list;
  return list;
}

ListenerList<const std::string&>& SaveFailedListeners() {
  static ListenerList<const std::string&> list;
  return list;
}

// Inside an action a write only waits for the action's end, which reports.
void Saved(bool ok) {
  if (!ok) SaveFailedListeners().Raise(bw::Prefs::LastError());
}

void WriteInt(const std::string& key, int val) { Saved(bw::Prefs::SetInt(key, val)); }
void WriteFloat(const std::string& key, float val) { Saved(bw::Prefs::SetFloat(key, val)); }
void WriteString(const std::string& key, const std::string& val) { Saved(bw::Prefs::SetString(key, val)); }

// Listeners are called even when the write failed or the balance stayed the same. Within an action
// they run before the commit, so a call does not prove that the change is on disk.
void WriteCoins(int val) {
  WriteInt(kCoins, val);
  CoinsListeners().Raise(val);
}

// The switch has no default case, so a compiler can warn when a new Credit lacks a key; the last
// return serves values outside the enum.
const char* CreditKey(GameData::Credit c) {
  switch (c) {
    case GameData::Credit::SignInGoogle: return "IsSignInGoogleCreditGet";
    case GameData::Credit::SignInFacebook: return "IsSignInFacebookCreditGet";
    case GameData::Credit::WhatsAppGroup: return "IsWhatsAppGroupCreditGet";
    case GameData::Credit::WhatsAppNormal: return "IsWhatsAppNormalCreditGet";
    case GameData::Credit::SubscribeChannel: return "IsSubscribeChannel";
  }
  return "IsSubscribeChannel";
}

}  // namespace

int GameData::GetCoins() { return bw::Prefs::GetInt(kCoins, 0); }

void GameData::SetCoins(int val) { WriteCoins(val); }

// ---- the coin ledger

void GameData::AddCoins(int n) {
  // The sum is made in a wider type because int overflow is undefined. With 2147483000 coins,
  // adding 1000 gives 2147484000, which is stored as INT_MAX, 2147483647.
  const long long sum = static_cast<long long>(GetCoins()) + n;
  WriteCoins(static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum));
}

bool GameData::SpendCoins(int price) {
  const int coins = GetCoins();
  // A negative price would raise the balance, since taking away -50 adds 50. A price of 0 on an
  // empty purse succeeds and still calls the coin listeners.
  if (price < 0 || coins < price) return false;
  WriteCoins(coins - price);
  return true;
}

int GameData::AddCoinsListener(std::function<void(int)> listener) { return CoinsListeners().Add(std::move(listener)); }

void GameData::RemoveCoinsListener(int id) { CoinsListeners().Remove(id); }

// ---- actions

GameData::Action::~Action() {
  // Listeners run inside a destructor here, where an escaping exception would end the program, so
  // they must not throw.
  if (!batch_.End()) SaveFailedListeners().Raise(bw::Prefs::LastError());
}

int GameData::AddSaveFailedListener(std::function<void(const std::string&)> listener) {
  return SaveFailedListeners().Add(std::move(listener));
}

void GameData::RemoveSaveFailedListener(int id) { SaveFailedListeners().Remove(id); }

// The action opens before the first write, so price and flag commit together when it leaves scope.
// Coin listeners run inside SpendCoins, before the flag is written, and so cannot yet see the bike
// as owned. Ownership is for the caller to check: a repeated call takes the price again.
bool GameData::BuyBike(int carNo, int price) {
  Action buy;
  if (!SpendCoins(price)) return false;
  SetBikeUnlockTo(carNo, "true");
  return true;
}

bool GameData::BuyGost(int player, int price) {
  Action buy;
  if (!SpendCoins(price)) return false;
  SetGostUnlockTo(player, "true");
  return true;
}

void GameData::ClaimDailyReward(int coins, const std::string& claimedTime, int nextIndex) {
  Action claim;
  // A reward without coins skips the ledger, so coin listeners stay quiet, but the claim still
  // moves the calendar on.
  if (coins != 0) AddCoins(coins);
  WriteString("claimedRewardTime", claimedTime);
  WriteInt("Next_Reward_Index", nextIndex);
}

// With 200 coins, FinishLevel(50, 3) stores 250 and sets "IsLevelUnlock3"; with -1 as the level it
// stores the coins alone. Zero coins still reach the coin listeners.
void GameData::FinishLevel(int coins, int unlockLevelNo) {
  Action finish;
  AddCoins(coins);
  if (unlockLevelNo >= 0) UnlockLevel(unlockLevelNo);
}

bool GameData::IsCreditGot(Credit credit) { return IsTrue(CreditKey(credit)); }

void GameData::SetCreditTo(Credit credit, const std::string& val) { WriteString(CreditKey(credit), val); }

// Pays on each call, whatever the flag already says, so a caller that wants to pay once must ask
// IsCreditGot first.
void GameData::GrantCredit(Credit credit, int coins) {
  Action grant;
  SetCreditTo(credit, "true");
  AddCoins(coins);
}

int GameData::GetLevel() { return bw::Prefs::GetInt("CurrentLevel", 0); }

void GameData::SetLevel(int val) { WriteInt("CurrentLevel", val); }

// Only 0 is replaced. Any other number comes back as stored, even a negative one, so code that
// indexes a list with it must check the range.
int GameData::GetBikeNo() {
  const int no = bw::Prefs::GetInt("Vehicle", 0);
  return no != 0 ? no : 1;
}

void GameData::SetBikeNo(int no) { WriteInt("Vehicle", no); }

int GameData::GetPlayerNo() {
  const int no = bw::Prefs::GetInt("Player", 0);
  return no != 0 ? no : 1;
}

void GameData::SetPlayerNo(int no) { WriteInt("Player", no); }

// Index 0 and below answer without reading the store; level 3 is open once "IsLevelUnlock3" holds
// "true".
bool GameData::IsLevelUnlock(int levelNo) { return levelNo <= 0 || IsTrue(Key(kLevelUnlockPrefix, levelNo)); }

void GameData::UnlockLevel(int levelNo) { WriteString(Key(kLevelUnlockPrefix, levelNo), "true"); }

// Number 1 is the only exception: 0 or a negative number is looked up like any other, as
// "IsCarUnlock0".
bool GameData::IsBikeUnlock(int carNo) { return carNo == 1 || IsTrue(Key(kBikeUnlockPrefix, carNo)); }

// Any text but "true" locks the bike again, except bike 1, which IsBikeUnlock reports as owned
// whatever is stored.
void GameData::SetBikeUnlockTo(int carNo, const std::string& toVal) {
  WriteString(Key(kBikeUnlockPrefix, carNo), toVal);
}

bool GameData::IsGostUnlock(int player) { return player == 1 || IsTrue(Key(kGhostUnlockPrefix, player)); }

void GameData::SetGostUnlockTo(int player, const std::string& toVal) {
  WriteString(Key(kGhostUnlockPrefix, player), toVal);
}

// A result of 0 means no time yet, so test for it before comparing; otherwise no real time could
// beat it.
float GameData::GetBestTime(int levelNo) { return bw::Prefs::GetFloat(Key(kBestTimePrefix, levelNo), 0.f); }

void GameData::SetBestTime(int levelNo, float seconds) { WriteFloat(Key(kBestTimePrefix, levelNo), seconds); }

int GameData::GetBestScore(int levelNo) { return bw::Prefs::GetInt(Key(kBestScorePrefix, levelNo), 0); }

// Overwrites without comparing; the caller decides whether the score is a new best.
void GameData::SetBestScore(int levelNo, int score) { WriteInt(Key(kBestScorePrefix, levelNo), score); }

std::string GameData::GetBestRun(int levelNo) { return bw::Prefs::GetString(Key(kBestRunPrefix, levelNo)); }

// The run belongs to the stored best time but is a separate write, so setting both inside one
// Action keeps them matched.
void GameData::SetBestRun(int levelNo, const std::string& run) { WriteString(Key(kBestRunPrefix, levelNo), run); }

// ---- the game's other stored keys

bool GameData::IsFirstTimeDone() { return bw::Prefs::GetInt("First Time", 0) != 0; }
void GameData::SetFirstTimeDone() { WriteInt("First Time", 1); }

bool GameData::IsPrivacyAccept() { return IsTrue("IsPrivacyAccept"); }
bool GameData::IsAccepted() { return bw::Prefs::GetInt("IsAccepted", 0) >= 1; }
// The two consent flags have separate getters, so one action writes both and an interrupted save
// cannot leave them disagreeing.
void GameData::SetAccepted() {
  Action accept;
  WriteString("IsPrivacyAccept", "true");
  WriteInt("IsAccepted", 1);
}

int GameData::GetUserAge() { return bw::Prefs::GetInt("UserAge", 22); }
void GameData::SetUserAge(int age) { WriteInt("UserAge", age); }

// ClaimDailyReward writes this key and the next one as literals of its own, so the texts must stay
// the same in both places.
int GameData::GetRewardIndex() { return bw::Prefs::GetInt("Next_Reward_Index", 0); }
std::string GameData::GetClaimedRewardTime() { return bw::Prefs::GetString("claimedRewardTime"); }

bool GameData::IsNotificationSet() { return bw::Prefs::GetInt("IsNotificationSet", 0) != 0; }
void GameData::SetNotificationSet(bool set) { WriteInt("IsNotificationSet", set ? 1 : 0); }

bool GameData::IsRated() { return bw::Prefs::GetInt("RATED", 0) != 0; }
void GameData::SetRated() { WriteInt("RATED", 1); }

bool GameData::GetAudio(const std::string& name) { return bw::Prefs::GetInt("Audio" + name, 0) != 0; }
// The number is stored as given, and GetAudio takes any value but 0 as on. A switch that was never
// written reads as off.
void GameData::SetAudio(const std::string& name, int on) { WriteInt("Audio" + name, on); }
bool GameData::IsOneTimeCheck() { return bw::Prefs::GetInt("OneTimeCheck", 0) != 0; }
void GameData::SetOneTimeCheck() { WriteInt("OneTimeCheck", 1); }

int GameData::GetOnTimeAdd() { return bw::Prefs::GetInt("OnTimeAdd", 0); }
void GameData::SetOnTimeAdd(int val) { WriteInt("OnTimeAdd", val); }

// Lists the methods registered under a text name. The purchase, claim, finish and credit actions
// are not among them.
BW_REFLECT_STATIC(GameData) {
  r.Method<&GameData::GetCoins>("GetCoins")
      .Method<&GameData::SetCoins>("SetCoins")
      .Method<&GameData::AddCoins>("AddCoins")
      .Method<&GameData::SpendCoins>("SpendCoins")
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
