/*
 * Drives the daily reward calendar from two stored values, the index of the next entry and the
 * moment of the last claim. The first enable runs Initialize, which checks whether a reward is due
 * and then picks the page the menu opens on. A claim hands coins, moment and index to GameData in
 * one call, and ActivateReward repaints the labels afterwards. It reads the index back from the
 * store, not from nextRewardIndex, so the store has to be written before the repaint.
 */
#include "frontend/DailyRewards.hpp"

#include <climits>
#include <string>
#include <utility>

#include "frontend/Menu.hpp"
#include "frontend/PageTween.hpp"
#include "frontend/PopUpManager.hpp"
#include "frontend/Settings.hpp"
#include "frontend/SoundNames.hpp"
#include "progress/GameData.hpp"
#include "platform/device/Clock.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Button.hpp"
#include "services/JNotification.hpp"

namespace {

constexpr const char* kIndexKey = "Next_Reward_Index";
constexpr const char* kTimeKey = "claimedRewardTime";

PageTween* RewardPage() {
  Menu* m = Menu::instance.get();
  return m ? m->dailyRewardsPage.get() : nullptr;
}

// The reminder for tomorrow, through the notification component when one is live.
void ScheduleReminder() {
  JNotification* n = JNotification::instance.get();
  if (!n) return;
  GameData::SetNotificationSet(false);
  n->SetEngagementNotification();
  n->SetNotification(24, 0, 0, "Today Reward!", "Daily reward is available, Tap To Claim", JNotification::rewardID);
}

// The stored calendar position; one outside the calendar (a damaged or
// edited store) would leave no entry to claim, so it counts as the start.
int StoredIndex(size_t entries) {
  const int k = bw::Prefs::GetInt(kIndexKey, 0);
  // With five entries, 4 is kept while 5 and -1 fall through to 0. An empty calendar keeps any
  // index from 0 up, as there is no range to judge it by.
  if (k >= 0 && (k < static_cast<int>(entries) || entries == 0)) return k;
  static int logged = INT_MIN;  // once per bad value, not at every read
  // exchange stores k and hands back the last bad value, so reading 7, 7, 9 warns twice.
  if (std::exchange(logged, k) != k)
    bw::Log::Warning(std::string(kIndexKey) + " " + std::to_string(k) + " is outside the calendar (0 to " +
                     std::to_string(entries - 1) + "): counting from its start");
  return 0;
}

}  // namespace

void DailyRewards::OnEnable() {
  // Enabling the object again must not reopen pages or use up another pop-up turn; a direct call
  // to Initialize bypasses this latch.
  if (initialized_) return;
  initialized_ = true;
  Initialize();
}

void DailyRewards::Initialize() {
  nextRewardIndex = StoredIndex(claimText.size());
  // Has to run before the page choice below: with no claim stored and the default delay it finds
  // nothing due and hides the reward page, which the next branch then shows.
  CheckForReward();
  Menu* menu = Menu::instance.get();
  if (bw::Prefs::GetString(kTimeKey, "").empty()) {
    if (menu) menu->DeTweenMenu();
    if (PageTween* p = RewardPage()) p->TweenPage();
    ActivateReward();
    return;
  }
  if (menu) {
    menu->TweenMenu();
    menu->TryShowingPopUp();
  }
}

void DailyRewards::CheckForReward() {
  const auto now = bw::Clock::UtcNow();
  // A missing moment reads as now, about zero hours ago; Initialize handles the first claim
  // itself.
  const std::string text = bw::Prefs::GetString(kTimeKey, bw::Clock::FormatUtc(now));
  bool due;
  if (auto last = bw::Clock::ParseUtc(text)) {
    claimedRewardTime = *last;
    // Fractions of an hour are kept: with a delay of 24, 23.5 hours is not yet due and 24 is. A
    // clock set back behind the last claim gives a negative count, also not due.
    const double hours = std::chrono::duration<double, std::ratio<3600>>(now - *last).count();
    due = hours >= nextRewardDelay;
  } else {
    bw::Log::Warning("claimedRewardTime \"" + text + "\" is not a moment; the reward counts as due");
    due = true;
  }
  PageTween* page = RewardPage();
  if (due) {
    if (page) page->TweenPage();
    ActivateReward();
  } else if (page) {
    page->DeTweenPage();
  }
}

void DailyRewards::ActivateReward() {
  // Entries before k are claimed, k is the one to claim, and later ones are locked with their
  // captions left alone.
  const int k = StoredIndex(claimText.size());
  for (int i = 0; i < static_cast<int>(claimText.size()); ++i) {
    bw::Text* label = claimText[i].get();
    if (!label) continue;
    bw::Button* button = label->gameObject().GetComponentInParent<bw::Button>();
    bw::Animator* animator = label->gameObject().GetComponentInParent<bw::Animator>();
    if (i < k) {
      if (button) button->interactable = false;
      label->SetText("CLAIMED");
      if (animator) animator->SetEnabled(false);
    } else if (i == k) {
      label->SetText("CLAIM");
      if (animator) animator->SetEnabled(true);
    } else {
      if (button) button->interactable = false;
      if (animator) animator->SetEnabled(false);
    }
  }
}

void DailyRewards::ButtonClaim(int day) {
  GameData::Action claim;  // the reminder's flag goes with the claim
  ScheduleReminder();
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(sound_names::kDailyClaim);
  Menu* menu = Menu::instance.get();
  // kCoins holds five amounts, so days 0 to 4 pay; the test also keeps the lookups below inside
  // the table.
  const bool paid = day >= 0 && day < static_cast<int>(std::size(kCoins));
  // The coins, the claim's moment and the next entry are stored as one.
  claimedRewardTime = bw::Clock::UtcNow();
  // The position moves by one from where it stood, not from day. With five labels 3 becomes 4,
  // while 4 becomes 5 and wraps to 0.
  ++nextRewardIndex;
  if (nextRewardIndex >= static_cast<int>(claimText.size())) nextRewardIndex = 0;
  GameData::ClaimDailyReward(paid ? kCoins[day] : 0, bw::Clock::FormatUtc(claimedRewardTime), nextRewardIndex);
  if (paid) {
    if (day < static_cast<int>(claimText.size()) && claimText[day]) claimText[day]->SetText("Claimed");
    if (PopUpManager* pm = PopUpManager::instance.get())
      pm->PopUpContent("Reward Claimd", std::to_string(kCoins[day]) + " Coins Added To The Game",
                       "Comeback Again Tomorrow To Claim Next Day's Rewards", "OK");
    if (PageTween* p = RewardPage()) p->DeTweenPage();
  }
  if (menu) {
    menu->TweenMenu();
    menu->TryShowingPopUp();
  }
  ActivateReward();
}

void DailyRewards::ButtonClose() {
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(sound_names::kButton);
  if (PageTween* p = RewardPage()) p->DeTweenPage();
  // Alone at the menu's start, the page leaves the main page behind it.
  Menu* menu = Menu::instance.get();
  if (menu && menu->currentpage != "menu") menu->TweenMenu();
}

BW_REFLECT(DailyRewards) {
  r.Method<&DailyRewards::Initialize>("Initialize")
      .Method<&DailyRewards::CheckForReward>("CheckForReward")
      .Method<&DailyRewards::ActivateReward>("ActivateReward")
      .Method<&DailyRewards::ButtonClaim>("ButtonClaim")
      .Method<&DailyRewards::ButtonClose>("ButtonClose")
      .Field<&DailyRewards::nextRewardDelay>("nextRewardDelay")
      .Field<&DailyRewards::nextRewardIndex>("nextRewardIndex")
      .Field<&DailyRewards::claimText>("claimText");
}
