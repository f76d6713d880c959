#pragma once
// Local notifications and toasts for the rest of the game. It registers
// the game's three notification channels, schedules the engagement and
// daily-reward reminders, and shows toasts. The whole notification side
// follows the ad configuration's `showNotification`: while that is off (or
// no configuration is live) nothing is registered or scheduled. Toasts are
// always shown.
//
// "IsNotificationSet" (int, default 0) is 1 while the engagement pair is
// scheduled; the daily-reward claim stores 0 before each claim.
#include <optional>
#include <string>

#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"
#include "platform/device/Clock.hpp"
#include "platform/sdk/LocalNotificationsManager.hpp"

class JNotification : public bw::Component, public JToastReceiver {
  BW_CLASS(JNotification)
 public:
  static constexpr const char* rewardID = "game_reward";
  static constexpr const char* spinID = "game_spin";
  static constexpr const char* engageMentID = "game_engagement";

  static bw::Ref<JNotification> instance;
  // The device's notification service in the scene.
  bw::Ref<bw::LocalNotificationsManager> manager;
  // The channels are registered.
  bool isInitialize = false;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void InitializeNotification();
  // One notification `hours`, `minute` and `seconds` from now (local time) on the channel `notificationId`.
  void SetNotification(int hours, int minute, int seconds, const std::string& title, const std::string& msg,
                       const std::string& notificationId);
  // "Hi!" after 1 hour and "New Level!" after 3, once until "IsNotificationSet" is cleared.
  void SetEngagementNotification();
  // Schedules one notification; an empty channel posts on "game_reward",
  // empty icon names leave the app's icons. Earlier ones stay pending.
  void SendNotification(const std::string& title, const std::string& body, const bw::Clock::DateTime& deliveryTime,
                        std::optional<int> badgeNumber, bool reschedule, const std::string& channelId,
                        const std::string& smallIcon, const std::string& largeIcon);
  void ToastMessage(const std::string& msg) override;

 private:
  static bool NotificationsOn();
  int deliveredListener_ = 0;
  int expiredListener_ = 0;
};
