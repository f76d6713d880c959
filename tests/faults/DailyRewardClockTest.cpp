// The daily reward against a device clock that is set back before the last
// claim or forward by years, in the real binary under the driver, with the
// menu reopened the way a player reopens it (a level and back): no reward is
// paid twice or early, none of the coins or the calendar's place is lost, and
// the calendar goes on once the clock allows.
#include <gtest/gtest.h>

#include "support/DrivenGameTest.hpp"
#include "support/DriverProcess.hpp"
#include "support/PlayerSteps.hpp"

namespace {

using Json = nlohmann::json;

constexpr const char* kClaimedAt = "2026-03-01T12:00:00Z";
constexpr double kYear = 24 * 365.25;

class DailyClock : public DrivenGameTest {
 protected:
  void SetUp() override {
    // A player who has been through the consent and a first level.
    const std::string data = MakeTempDir("dailyclock") + "/data";
    game_ = std::make_unique<DriverProcess>(std::vector<std::string>{"--data-dir", data});
    Ok({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});
    Ok({{"cmd", "set_pref"}, {"key", "IsAccepted"}, {"type", "int"}, {"value", 1}});
    Ok({{"cmd", "set_pref"}, {"key", "IsPrivacyAccept"}, {"type", "string"}, {"value", "true"}});
    Ok({{"cmd", "set_pref"}, {"key", "Coins"}, {"type", "int"}, {"value", 50}});
    Ok({{"cmd", "quit"}});
    ASSERT_EQ(game_->Wait(), 0);

    game_ = std::make_unique<DriverProcess>(std::vector<std::string>{"--scene", "Menu", "--data-dir", data, "--seed", "4"});
    Clock({{"utc", kClaimedAt}});
    Step(1);
    // The first reward, claimed at kClaimedAt.
    ASSERT_TRUE(Claimable(0));
    ASSERT_NO_FATAL_FAILURE(Claim(0));
    ASSERT_EQ(Coins(), 150);
    ASSERT_EQ(Pref("Next_Reward_Index"), 1);
    ASSERT_EQ(Pref("claimedRewardTime"), kClaimedAt);
  }
  void Clock(Json fields) {
    fields["cmd"] = "clock";
    Ok(fields);
  }
  Json Pref(const std::string& key) { return game_->Send({{"cmd", "prefs"}, {"key", key}})["value"]; }
  int Coins() { return Pref("Coins").get<int>(); }
  // Whether a touch reaches the claim button once the ads and pop-ups that
  // greet the player are put away.
  bool Claimable(int day) {
    player::PutPopUpsAway(*game_);
    return player::Touchable(*game_, "DailyRewards.ButtonClaim(" + std::to_string(day) + ")");
  }
  void Claim(int day) {
    Json a = player::Tap(*game_, "DailyRewards.ButtonClaim(" + std::to_string(day) + ")");
    ASSERT_TRUE(a.value("ok", false)) << a.dump();
    Step(1);
    player::PutPopUpsAway(*game_);
  }
  // Into level 1 through the garage, and home again: the menu opens afresh.
  void ReopenMenu() {
    player::PutPopUpsAway(*game_);
    for (const char* b : {"Menu.OnPlay", "Menu.OnLevelClick(0)", "Menu.OnBikeSelection", "Menu.OnGostSelection"}) {
      Json a = player::Tap(*game_, b);
      ASSERT_TRUE(a.value("ok", false)) << b << " " << a.dump();
      Step(1.5);
    }
    Step(2.5);
    ASSERT_EQ(Ok({{"cmd", "scene"}})["scene"], "InGame");
    for (const char* b : {"GameManager.ShowPause", "GameManager.ButtonHome"}) {
      Json a = player::Tap(*game_, b);
      ASSERT_TRUE(a.value("ok", false)) << b << " " << a.dump();
      Step(0.5);
    }
    Step(4);
    ASSERT_EQ(Ok({{"cmd", "scene"}})["scene"], "Menu");
    Step(1);
    player::CloseAds(*game_);
  }

};

}  // namespace

TEST_F(DailyClock, AClockSetBackBeforeTheLastClaimPaysNothingUntilADayAfterIt) {
  const int coins = Coins();
  for (double hours : {-72.0, -24.0 * 400, 23.0}) {
    SCOPED_TRACE(hours);
    Clock({{"utc", kClaimedAt}});
    Clock({{"advance_hours", hours}});
    ASSERT_NO_FATAL_FAILURE(ReopenMenu());
    EXPECT_FALSE(Claimable(1));
    EXPECT_FALSE(player::Tap(*game_, "DailyRewards.ButtonClaim(1)").value("ok", true));
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Pref("Next_Reward_Index"), 1);
    EXPECT_EQ(Pref("claimedRewardTime"), kClaimedAt);  // the claim's moment stays as it was
  }
  // The clock right again, a day on: the next entry, once.
  Clock({{"utc", kClaimedAt}});
  Clock({{"advance_hours", 24.5}});
  ASSERT_NO_FATAL_FAILURE(ReopenMenu());
  ASSERT_TRUE(Claimable(1));
  ASSERT_NO_FATAL_FAILURE(Claim(1));
  EXPECT_EQ(Coins(), coins + 200);
  EXPECT_EQ(Pref("Next_Reward_Index"), 2);
  EXPECT_FALSE(Claimable(1));
  EXPECT_FALSE(Claimable(2));
}

TEST_F(DailyClock, AClockForwardByYearsPaysTheNextEntryOnceAndLosesNothingWhenItComesBack) {
  const int coins = Coins();
  Clock({{"advance_hours", 5 * kYear}});
  ASSERT_NO_FATAL_FAILURE(ReopenMenu());
  // Five years away are one missed day: the next entry, not a pile of them.
  ASSERT_TRUE(Claimable(1));
  ASSERT_NO_FATAL_FAILURE(Claim(1));
  EXPECT_EQ(Coins(), coins + 200);
  EXPECT_EQ(Pref("Next_Reward_Index"), 2);
  const std::string farClaim = Pref("claimedRewardTime");
  EXPECT_EQ(farClaim.substr(0, 4), "2031");
  ASSERT_NO_FATAL_FAILURE(ReopenMenu());
  EXPECT_FALSE(Claimable(2));

  // The clock comes back to the present, before that claim: as with any clock
  // set back, no reward until a day after the stored moment, and nothing lost.
  Clock({{"utc", kClaimedAt}});
  Clock({{"advance_hours", 48}});
  ASSERT_NO_FATAL_FAILURE(ReopenMenu());
  EXPECT_FALSE(Claimable(2));
  EXPECT_EQ(Coins(), coins + 200);
  EXPECT_EQ(Pref("Next_Reward_Index"), 2);
  EXPECT_EQ(Pref("claimedRewardTime"), farClaim);

  // At the far end of what the clock can show, a claim still pays and records.
  Clock({{"utc", "2261-12-30T12:00:00Z"}});
  ASSERT_NO_FATAL_FAILURE(ReopenMenu());
  ASSERT_TRUE(Claimable(2));
  ASSERT_NO_FATAL_FAILURE(Claim(2));
  EXPECT_EQ(Coins(), coins + 200 + 350);
  EXPECT_EQ(Pref("Next_Reward_Index"), 3);
  EXPECT_EQ(Pref("claimedRewardTime").get<std::string>().substr(0, 10), "2261-12-30");
  EXPECT_EQ(Ok({{"cmd", "scene"}})["scene"], "Menu");
}

// A stored position outside the calendar (a damaged or edited store) once
// left every entry CLAIMED or LOCKED with a reward due and no way off the
// page; it counts from the calendar's start, said once in the log.
TEST_F(DailyClock, AStoredPositionOutsideTheCalendarCountsFromItsStart) {
  int coins = Coins();
  double hours = 0;
  for (int stored : {5, -1, 2147483647}) {
    SCOPED_TRACE(stored);
    Ok({{"cmd", "set_pref"}, {"key", "Next_Reward_Index"}, {"type", "int"}, {"value", stored}});
    const long long since = Ok({{"cmd", "log"}, {"since", 0}})["next"];
    hours += 24.5;
    Clock({{"utc", kClaimedAt}});
    Clock({{"advance_hours", hours}});
    ASSERT_NO_FATAL_FAILURE(ReopenMenu());
    ASSERT_TRUE(Claimable(0));
    EXPECT_FALSE(Claimable(1));
    ASSERT_NO_FATAL_FAILURE(Claim(0));
    EXPECT_EQ(Coins(), coins += 100);
    EXPECT_EQ(Pref("Next_Reward_Index"), 1);
    const Json log = Ok({{"cmd", "log"}, {"since", since}});
    int said = 0;
    for (const Json& l : log["lines"])
      said += l["text"].get<std::string>().find("Next_Reward_Index " + std::to_string(stored) +
                                               " is outside the calendar (0 to 4): counting from its start") == 0;
    EXPECT_EQ(said, 1);
  }
}
