// The daily-reward calendar: which page the menu opens with, claims, the
// 24-hour gate against the device clock, the wrap after the fifth entry, and
// stored text that is not a moment.
#include "FrontFixture.hpp"
#include "frontend/DailyRewards.hpp"
#include "progress/GameData.hpp"
#include "platform/ui/Button.hpp"
#include "services/JNotification.hpp"

namespace {

struct Rewards : FrontScene {
  DailyRewards& rewards() { return *engine->FindComponent<DailyRewards>(); }
  bool RewardPageUp() { return Up(menu().dailyRewardsPage); }
  bool MainPageUp() { return Up(menu().menuPage); }
  std::string Label(int i) { return rewards().claimText[i]->text; }
  bool Claimable(int i) {
    bw::GameObject* b = Touchable("DailyRewards.ButtonClaim(" + std::to_string(i) + ")");
    return b != nullptr;
  }
  // Opens the menu at `utc` with whatever the store holds.
  void OpenAt(const std::string& utc) {
    SetClock(utc);
    bw::Prefs::SetInt("First Time", 1);
    Open("Menu");
    Seconds(1);
  }
  void Claim(int day) {
    ASSERT_EQ(Tap("DailyRewards.ButtonClaim(" + std::to_string(day) + ")"), "");
    Seconds(1);
  }
};

}  // namespace

TEST_F(Rewards, AFreshInstallOpensOnTheRewardPageAloneWithTheFirstEntryToClaim) {
  OpenAt(kNow);
  EXPECT_TRUE(RewardPageUp());
  EXPECT_FALSE(MainPageUp());
  EXPECT_EQ(Label(0), "CLAIM");
  EXPECT_TRUE(Claimable(0));
  for (int i = 1; i < 5; ++i) {
    EXPECT_FALSE(Claimable(i)) << i;
    EXPECT_FALSE(rewards().claimText[i]->gameObject().GetComponentInParent<bw::Button>()->interactable);
  }
  EXPECT_EQ(Menu::popUpCount, 0);  // no pop-ups over the reward page
}

TEST_F(Rewards, AClaimPaysRecordsTheMomentAndAdvances) {
  GameData::SetCoins(7);
  OpenAt(kNow);
  Claim(0);
  EXPECT_EQ(GameData::GetCoins(), 107);
  EXPECT_EQ(menu().coinstext->text, "107");
  EXPECT_TRUE(Up(popUps().popUpPage));
  EXPECT_EQ(popUps().header->text, "Reward Claimd");
  EXPECT_EQ(popUps().topContent->text, "100 Coins Added To The Game");
  EXPECT_EQ(popUps().bottomContent->text, "Comeback Again Tomorrow To Claim Next Day's Rewards");
  EXPECT_EQ(popUps().buttonText->text, "OK");
  EXPECT_FALSE(RewardPageUp());
  EXPECT_TRUE(MainPageUp());
  EXPECT_EQ(bw::Prefs::GetInt("Next_Reward_Index"), 1);
  const std::string stored = bw::Prefs::GetString("claimedRewardTime");
  auto when = bw::Clock::ParseUtc(stored);
  ASSERT_TRUE(when) << stored;
  EXPECT_LE(std::chrono::abs(*when - *bw::Clock::ParseUtc(kNow)), std::chrono::seconds(2));
  EXPECT_EQ(Label(0), "CLAIMED");
  EXPECT_EQ(Label(1), "CLAIM");
  EXPECT_EQ(Menu::popUpCount, 1);  // the claim brought up the pop-up rotation
}

// Reopening the menu some hours after a claim made at kNow.
TEST_F(Rewards, TheNextRewardWaitsTwentyFourHoursOnTheDeviceClock) {
  struct Case {
    double hours;
    bool due;
  };
  for (const Case c : {Case{23.9, false}, Case{24.0, true}, Case{30, true}, Case{-5, false}, Case{-400, false}}) {
    SCOPED_TRACE(c.hours);
    bw::Prefs::DeleteAll();
    bw::Prefs::SetString("claimedRewardTime", kNow);
    bw::Prefs::SetInt("Next_Reward_Index", 2);
    OpenAt(HoursAfter(kNow, c.hours));
    EXPECT_EQ(RewardPageUp(), c.due);
    EXPECT_TRUE(MainPageUp());  // the reward page, when due, sits over it
    if (c.due) {
      EXPECT_EQ(Label(2), "CLAIM");
      EXPECT_EQ(Label(1), "CLAIMED");
      EXPECT_FALSE(Claimable(1));
    }
  }
}

TEST_F(Rewards, TheCalendarPaysRisingAmountsAndWrapsAfterTheFifthClaim) {
  OpenAt(kNow);
  const int coins[] = {100, 200, 350, 550, 700};
  int total = 0;
  std::string at = kNow;
  for (int day = 0; day < 5; ++day) {
    SCOPED_TRACE(day);
    if (day > 0) {
      at = HoursAfter(at, 24.5);
      OpenAt(at);
      PutPopUpsAway();
    }
    ASSERT_TRUE(RewardPageUp());
    // The pop-ups that came up with the menu may sit over the calendar.
    ASSERT_NO_FATAL_FAILURE(Claim(day));
    total += coins[day];
    EXPECT_EQ(GameData::GetCoins(), total);
    EXPECT_EQ(popUps().topContent->text, std::to_string(coins[day]) + " Coins Added To The Game");
    EXPECT_EQ(bw::Prefs::GetInt("Next_Reward_Index"), (day + 1) % 5);
  }
  EXPECT_EQ(Label(0), "CLAIM");
  EXPECT_EQ(Label(4), "Claimed");  // a wrapping claim leaves its label as the claim set it
  OpenAt(HoursAfter(at, 24.5));
  PutPopUpsAway();
  EXPECT_TRUE(RewardPageUp());
  EXPECT_EQ(Label(0), "CLAIM");
  EXPECT_TRUE(Claimable(0));
}

TEST_F(Rewards, StoredTextThatIsNoMomentCountsAsARewardDueAndTheClaimRepairsIt) {
  for (const char* bad : {"yesterday", "2026-13-01T10:00:00Z", " ", "2026-03-01 12:00:00"}) {
    SCOPED_TRACE(bad);
    bw::Prefs::DeleteAll();
    bw::Prefs::SetString("claimedRewardTime", bad);
    bw::Prefs::SetInt("Next_Reward_Index", 3);
    OpenAt(kNow);
    PutPopUpsAway();
    EXPECT_TRUE(RewardPageUp());
    EXPECT_TRUE(MainPageUp());
    EXPECT_EQ(Label(3), "CLAIM");
    ASSERT_NO_FATAL_FAILURE(Claim(3));
    EXPECT_EQ(GameData::GetCoins(), 550);
    EXPECT_TRUE(bw::Clock::ParseUtc(bw::Prefs::GetString("claimedRewardTime")).has_value());
    OpenAt(HoursAfter(kNow, 1));
    EXPECT_FALSE(RewardPageUp());
  }
}

// Whether or not a notification component is live (the reminder itself is
// shown through the binary, GameLoop), a claim pays and records.
TEST_F(Rewards, AClaimPaysAndRecordsWithOrWithoutNotifications) {
  for (bool notifications : {false, true}) {
    SCOPED_TRACE(notifications ? "with notifications" : "without");
    bw::Prefs::DeleteAll();
    OpenAt(kNow);
    if (notifications) engine->CreateObject("Notifications").AddComponent<JNotification>();
    Claim(0);
    EXPECT_EQ(GameData::GetCoins(), 100);
    EXPECT_EQ(bw::Prefs::GetInt("Next_Reward_Index"), 1);
    EXPECT_TRUE(bw::Prefs::HasKey("claimedRewardTime"));
  }
}
