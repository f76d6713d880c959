#pragma once
// The calendar of daily coin rewards in the menu scene. At most once per
// `nextRewardDelay` hours the player claims the next entry; the entries pay
// 100, 200, 350, 550 and 700 coins and the calendar starts again after the
// last. It also chooses the menu's first page: the reward page alone when no
// reward was ever claimed, else the main page (with the reward page over it
// when one is due). Each claim schedules a reminder for the next day.
//
// Stored: int "Next_Reward_Index" (the entry to claim next, default 0) and
// string "claimedRewardTime" (the UTC moment of the last claim as
// "YYYY-MM-DDTHH:MM:SSZ"; empty until the first claim). Text there that does
// not read as such a moment counts as a reward due, so a damaged value can
// never lock the calendar: the next claim writes a good one.
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

class DailyRewards : public bw::Component {
  BW_CLASS(DailyRewards)
 public:
  std::chrono::system_clock::time_point claimedRewardTime{};
  double nextRewardDelay = 24;          // hours between two claims
  std::vector<bw::Ref<bw::Text>> claimText;  // one label per entry, on its claim button
  int32_t nextRewardIndex = 0;

  static constexpr int kCoins[] = {100, 200, 350, 550, 700};  // by entry

  void OnEnable() override;

  void Initialize();
  void CheckForReward();
  void ActivateReward();
  void ButtonClaim(int day);
  // The page's back control (and Esc): leaves the reward for later; the
  // main page shows if the reward page stood alone.
  void ButtonClose();

 private:
  bool initialized_ = false;
};
