/*
 * Builds local notifications and hands them to the scene's notification manager. SetNotification
 * and SetEngagementNotification take the same path: check the configuration's switch, register the
 * channels if that has not happened yet, then schedule through SendNotification. A missing manager
 * ends that path without an error to the caller. Toasts go a separate way, straight to
 * AndroidToast, and depend on neither the switch nor the manager.
 */
#include "services/JNotification.hpp"

#include "ads/AdsDataHelper.hpp"

#include "platform/device/Log.hpp"
#include "progress/GameData.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "services/AndroidToast.hpp"

bw::Ref<JNotification> JNotification::instance;

namespace {

// The channels differ only in id, name and description; a change to the badge, vibration,
// importance or lock-screen values here applies to all three.
bw::NotificationChannel Channel(const char* id, const char* name, const char* description) {
  bw::NotificationChannel c;
  c.id = id;
  c.name = name;
  c.description = description;
  c.showsBadge = true;
  c.enableVibration = true;
  c.vibrationPattern.clear();
  c.enableLights = false;
  c.importance = bw::NotificationChannel::Importance::Default;
  c.popUp = true;
  c.lockScreenVisibility = bw::NotificationChannel::LockScreenVisibility::Public;
  return c;
}

// Turns the offset into seconds and adds it to the local time: 1 hour, 30 minutes and 15 seconds
// give 3600 + 1800 + 15 = 5415. The LL factors make the sum 64-bit, so a large hour count does not
// overflow an int.
bw::Clock::DateTime FromNow(int hours, int minute, int seconds) {
  return bw::LocalNotifications::AddSeconds(bw::Clock::LocalDate(), hours * 3600LL + minute * 60LL + seconds);
}

}  // namespace

// Read anew on each call, so a change of the switch counts from the next request on. Nothing here
// withdraws notifications that are already scheduled.
bool JNotification::NotificationsOn() {
  AdsDataHelper* h = AdsDataHelper::instance.get();
  return h && h->showNotification;
}

void JNotification::OnCreate() {
  instance = this;
  JReceivers::toast.Set(*this, *this);
}

// Neither event changes anything in the game; the listeners only keep the manager's events consumed.
void JNotification::OnEnable() {
  bw::LocalNotificationsManager* m = manager.get();
  if (!m) return;
  // The returned ids are kept because OnDisable needs them to remove these two listeners.
  deliveredListener_ = m->AddDeliveredListener([](const bw::LocalNotification&) {});
  expiredListener_ = m->AddExpiredListener([](const bw::LocalNotification&) {});
}

void JNotification::OnDisable() {
  bw::LocalNotificationsManager* m = manager.get();
  if (!m) return;
  m->RemoveListener(deliveredListener_);
  m->RemoveListener(expiredListener_);
  deliveredListener_ = expiredListener_ = 0;
}

void JNotification::OnDestroy() {
  JReceivers::toast.Clear(*this);
  if (instance.get() == this) instance.reset();
}

// May be called repeatedly: the services' start-up calls it, and so does the first scheduling.
// `isInitialize` stays false when the switch is off or the manager is missing, so a later call
// tries again.
void JNotification::InitializeNotification() {
  if (isInitialize || !NotificationsOn()) return;
  bw::LocalNotificationsManager* m = manager.get();
  if (!m) {
    bw::Log::Warning("JNotification: no notification service in the scene; channels not registered");
    return;
  }
  m->Initialize({Channel(rewardID, "Rewards", "Reward Notification"), Channel(engageMentID, "Default", "Default Notification"),
                 Channel(spinID, "Spin", "Spin Notification")});
  isInitialize = true;
}

void JNotification::SetNotification(int hours, int minute, int seconds, const std::string& title, const std::string& msg,
                                    const std::string& notificationId) {
  if (!NotificationsOn()) return;
  if (!isInitialize) InitializeNotification();
  SendNotification(title, msg, FromNow(hours, minute, seconds), std::nullopt, false, notificationId, "", "");
}

void JNotification::SetEngagementNotification() {
  if (!NotificationsOn()) return;
  if (!isInitialize) InitializeNotification();
  // SendNotification adds to what is pending and replaces nothing, so without this stored flag
  // each call would queue another pair.
  if (GameData::IsNotificationSet()) return;
  GameData::SetNotificationSet(true);
  SendNotification("Hi!", "Are you there?", FromNow(1, 0, 0), std::nullopt, false, engageMentID, "", "");
  SendNotification("New Level!", "Let's complete some more level", FromNow(3, 0, 0), std::nullopt, false, engageMentID, "", "");
}

// Does not look at the configuration's switch; the two callers in this class check it first.
void JNotification::SendNotification(const std::string& title, const std::string& body,
                                     const bw::Clock::DateTime& deliveryTime, std::optional<int> badgeNumber,
                                     bool reschedule, const std::string& channelId, const std::string& smallIcon,
                                     const std::string& largeIcon) {
  bw::LocalNotificationsManager* m = manager.get();
  // A missing manager and a manager that creates no notification both end up as an empty optional,
  // so one check covers them.
  std::optional<bw::LocalNotification> n = m ? m->CreateNotification() : std::nullopt;
  if (!n) return;
  n->title = title;
  n->body = body;
  n->channel = channelId.empty() ? rewardID : channelId;
  n->deliveryTime = deliveryTime;
  n->smallIcon = smallIcon;
  n->largeIcon = largeIcon;
  // Without a number the field keeps what CreateNotification put there.
  if (badgeNumber) n->badgeNumber = badgeNumber;
  m->ScheduleNotification(*n).SetReschedule(reschedule);
}

void JNotification::ToastMessage(const std::string& msg) { AndroidToast::ShowToastNotification(msg); }

BW_REFLECT(JNotification) {
  r.Field<&JNotification::isInitialize>("isInitialize")
      .Field<&JNotification::manager>("manager")
      .Method<&JNotification::InitializeNotification>("InitializeNotification")
      .Method<&JNotification::SetNotification>("SetNotification")
      .Method<&JNotification::SetEngagementNotification>("SetEngagementNotification")
      .Method<&JNotification::ToastMessage>("ToastMessage");
}
