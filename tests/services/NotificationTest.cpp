// Local notifications and toasts: channels, the engagement pair, the reward
// reminder and its delivery time, the configuration's switch.
#include "ads/AdsDataHelper.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/LocalNotificationsManager.hpp"
#include "platform/sdk/PlatformOverlay.hpp"
#include "platform/ui/Text.hpp"
#include "services/AndroidToast.hpp"
#include "services/JNotification.hpp"
#include "services/ServicesFixture.hpp"

namespace {

using bw::LocalNotifications;

// Runs JNotification and the toast calls against the simulated platform, then reads back the
// channels, notifications, toasts and banner they left behind. A scheduling case first sets
// AdsDataHelper's switch, then calls the notifier, then inspects LocalNotifications. The cases
// share two kinds of state: the "IsNotificationSet" preference, which decides whether the
// engagement pair is scheduled again, and the process-wide lists that the base fixture empties.
// Delivery depends on the simulated clock and on stepped frames, so a case that expects a banner
// moves the clock and then steps the engine.
class Notifications : public ServicesFixture {
 protected:
  JNotification* notification = nullptr;
  bw::LocalNotificationsManager* manager = nullptr;

  // The base set-up comes first because it resets the services these components use. The manager
  // is wired by hand once both components exist.
  void SetUp() override {
    ServicesFixture::SetUp();
    manager = &Add<bw::LocalNotificationsManager>("NotificationsManager");
    notification = &Add<JNotification>("Notifications");
    notification->manager = manager;
  }
  void SwitchOn(bool on) {
    // The helper is made only when no instance exists, so a case may flip the switch repeatedly.
    // The next statement relies on Add having set the static instance.
    if (!AdsDataHelper::instance) Add<AdsDataHelper>("AdsDataHelper");
    AdsDataHelper::instance->showNotification = on;
  }
  // What the daily-reward claim does.
  void Claim() {
    // Clearing the flag lets the next call schedule the pair again; with the flag still at 1 that
    // call would add nothing. This write ignores the switch.
    bw::Prefs::SetInt("IsNotificationSet", 0);
    notification->SetEngagementNotification();
    // The delay is 24 hours, 0 minutes, 0 seconds. Scheduling it after the pair puts the reminder
    // last in the pending list.
    notification->SetNotification(24, 0, 0, "Today Reward!", "Daily reward is available, Tap To Claim", "game_reward");
  }
  // Keeps the pending order and any duplicates, so comparing the result checks count and sequence
  // together.
  static std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (auto& n : LocalNotifications::Pending()) out.push_back(n.title);
    return out;
  }
};

}  // namespace

TEST_F(Notifications, SwitchedOffNothingIsRegisteredOrScheduledButTheClaimStillClearsTheFlag) {
  SwitchOn(false);
  // Starting from 1 makes the final 0 proof that the claim wrote the flag.
  bw::Prefs::SetInt("IsNotificationSet", 1);
  notification->InitializeNotification();
  Claim();
  // The flag is 0 by now, so only the switch can keep this call from scheduling the pair and
  // setting the flag to 1.
  notification->SetEngagementNotification();
  EXPECT_FALSE(notification->isInitialize);
  EXPECT_TRUE(LocalNotifications::Channels().empty());
  EXPECT_TRUE(LocalNotifications::All().empty());
  // The fallback of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(bw::Prefs::GetInt("IsNotificationSet", -1), 0);
}

TEST_F(Notifications, AToastShowsNearTheBottomForTwoSecondsAndTheNextFollows) {
  JAllCalls& facade = Add<JAllCalls>("Services");
  facade.ToastMessage("Reward Unavailable");
  // Requested while the first toast is still due, so it has to wait its turn instead of replacing
  // the text.
  AndroidToast::ShowToastNotification("Long one", AndroidToast::LENGTH_LONG);
  // No frame has been stepped yet, so the overlay object must exist as soon as a toast is
  // requested.
  bw::GameObject* toast = engine.Find("PlatformOverlay/Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->activeSelf());
  bw::Text* text = engine.Find("PlatformOverlay/Toast/Text")->GetComponent<bw::Text>();
  EXPECT_EQ(text->GetText(), "Reward Unavailable");
  engine.StepSeconds(1.9f);
  EXPECT_EQ(text->GetText(), "Reward Unavailable");
  // 1.9 s plus 0.2 s is 2.1 s, just past the first toast's two seconds.
  engine.StepSeconds(0.2f);
  EXPECT_EQ(text->GetText(), "Long one");
  // Toasts run on real time: a paused game does not hold them.
  engine.SetTimeScale(0);
  // This brings the total to 5.7 s, about 3.7 s after the long toast took over, and by then it
  // must be gone.
  engine.StepSeconds(3.6f);
  EXPECT_FALSE(toast->activeSelf());
  // The list still holds both toasts after they have left the screen.
  ASSERT_EQ(bw::Toasts::All().size(), 2u);
  EXPECT_EQ(bw::Toasts::All()[1].length, bw::Toasts::Length::Long);
}

TEST_F(Notifications, TheThreeChannelsAreRegisteredOnceInOrder) {
  SwitchOn(true);
  notification->InitializeNotification();
  // The repeated call must add nothing, or the count below would be six.
  notification->InitializeNotification();
  auto channels = LocalNotifications::Channels();
  ASSERT_EQ(channels.size(), 3u);
  // Each row holds id, name and description, in registration order.
  const char* expected[][3] = {{"game_reward", "Rewards", "Reward Notification"},
                               {"game_engagement", "Default", "Default Notification"},
                               {"game_spin", "Spin", "Spin Notification"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(channels[i].id, expected[i][0]);
    EXPECT_EQ(channels[i].name, expected[i][1]);
    EXPECT_EQ(channels[i].description, expected[i][2]);
    EXPECT_TRUE(channels[i].showsBadge);
    EXPECT_TRUE(channels[i].enableVibration);
    EXPECT_TRUE(channels[i].vibrationPattern.empty());
    EXPECT_FALSE(channels[i].enableLights);
    EXPECT_EQ(channels[i].importance, bw::NotificationChannel::Importance::Default);
    EXPECT_TRUE(channels[i].popUp);
    EXPECT_EQ(channels[i].lockScreenVisibility, bw::NotificationChannel::LockScreenVisibility::Public);
  }
  EXPECT_TRUE(notification->isInitialize);
}

TEST_F(Notifications, TheEngagementPairIsScheduledOnceUntilAClaimClearsTheFlag) {
  SwitchOn(true);
  notification->SetEngagementNotification();
  // The first call set the flag to 1, so this one adds nothing and two titles remain, not four.
  notification->SetEngagementNotification();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Hi!", "New Level!"}));
  EXPECT_EQ(bw::Prefs::GetInt("IsNotificationSet"), 1);
  // A claim with the flag at 1: the pair again, the reminder, the flag back at 1.
  Claim();
  // Nothing already pending is replaced: two from before, two from the claim's pair and one
  // reminder make five.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Hi!", "New Level!", "Hi!", "New Level!", "Today Reward!"}));
  EXPECT_EQ(bw::Prefs::GetInt("IsNotificationSet"), 1);
  for (auto& n : LocalNotifications::Pending()) {
    EXPECT_EQ(n.channel, n.title == "Today Reward!" ? "game_reward" : "game_engagement");
    EXPECT_FALSE(n.badgeNumber);
    EXPECT_FALSE(n.reschedule);
    EXPECT_EQ(n.smallIcon, "");
    EXPECT_EQ(n.largeIcon, "");
  }
  EXPECT_EQ(LocalNotifications::Pending()[1].body, "Let's complete some more level");
}

TEST_F(Notifications, DelaysAreAddedToTheLocalWallClock) {
  SwitchOn(true);
  // 20:30 UTC at UTC+1 is 21:30 local time.
  bw::Clock::SetUtc(*bw::Clock::ParseUtc("2026-03-10T20:30:00Z"));
  bw::Clock::SetLocalOffsetMinutes(60);
  struct Case {
    int hours, minutes, seconds;
    const char* delivery;
  };
  // Starting at 21:30:00, a delay of 3:45:30 crosses midnight and gives 01:15:30 on the next day.
  // The zero delay is due at the starting time itself.
  const Case cases[] = {{24, 0, 0, "2026-03-11T21:30:00"}, {1, 0, 0, "2026-03-10T22:30:00"},
                        {3, 45, 30, "2026-03-11T01:15:30"}, {0, 0, 0, "2026-03-10T21:30:00"}};
  for (const Case& c : cases) {
    notification->SetNotification(c.hours, c.minutes, c.seconds, "t", "m", "game_spin");
    // The entry just scheduled is the last in the full list, which avoids asking whether the
    // zero-delay one still counts as pending.
    const std::string got = LocalNotifications::FormatLocal(LocalNotifications::All().back().deliveryTime);
    // The device clock runs on while the test does; the minute is what counts.
    EXPECT_EQ(got.substr(0, 16), std::string(c.delivery).substr(0, 16)) << c.hours << ":" << c.minutes;
  }
}

TEST_F(Notifications, AnEmptyChannelPostsOnTheRewardChannelAndEarlierOnesStayPending) {
  SwitchOn(true);
  notification->SetNotification(2, 0, 0, "first", "m", "game_spin");
  // The empty string is the channel argument. Delivery is set to the current local time, and the
  // list is read without stepping a frame.
  notification->SendNotification("second", "b", bw::Clock::LocalDate(), 3, true, "", "icon_small", "icon_large");
  auto all = LocalNotifications::Pending();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].channel, "game_reward");
  EXPECT_EQ(all[1].badgeNumber, 3);
  EXPECT_TRUE(all[1].reschedule);
  EXPECT_EQ(all[1].smallIcon, "icon_small");
  EXPECT_EQ(all[0].title, "first");
}

TEST_F(Notifications, AServiceThatMakesNoNotificationSchedulesNothing) {
  SwitchOn(true);
  manager->refuseNew = true;
  // InitializeNotification is not called here, so the flag checked below shows that scheduling
  // registers the channels itself, before the manager refuses.
  notification->SetNotification(1, 0, 0, "t", "m", "game_reward");
  EXPECT_TRUE(LocalNotifications::All().empty());
  EXPECT_TRUE(notification->isInitialize);  // the channels are there all the same
}

TEST_F(Notifications, ADueReminderShowsAsABannerWhileTheGameRuns) {
  SwitchOn(true);
  bw::Clock::SetUtc(*bw::Clock::ParseUtc("2026-03-10T08:00:00Z"));
  bw::Clock::SetLocalOffsetMinutes(0);
  Claim();
  engine.Step(1);
  EXPECT_EQ(bw::PlatformOverlay::instance->bannerShown(), "");
  // 1.01 hours is 3636 seconds, so the clock passes 09:00:36. That is late enough for the first of
  // the pair, but not for the second or the 24-hour reminder, which leaves two of three pending.
  bw::Clock::AdvanceHours(1.01);
  engine.Step(1);
  EXPECT_EQ(bw::PlatformOverlay::instance->bannerShown(), "Hi!: Are you there?");
  EXPECT_EQ(LocalNotifications::Pending().size(), 2u);
}
