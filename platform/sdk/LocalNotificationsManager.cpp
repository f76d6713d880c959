/*
 * Lets a game register its channels once and then hands scheduling straight on to
 * LocalNotifications.
 */
#include "platform/sdk/LocalNotificationsManager.hpp"

#include "platform/device/Log.hpp"

namespace bw {

void LocalNotificationsManager::Initialize(const std::vector<NotificationChannel>& channels) {
  // A second call is ignored even with other channels, so the first list stands.
  if (initialized_) return;
  for (const NotificationChannel& c : channels) LocalNotifications::RegisterChannel(c);
  initialized_ = true;
}

std::optional<LocalNotification> LocalNotificationsManager::CreateNotification() {
  if (!initialized_) {
    Log::Warning("LocalNotificationsManager: not initialised; no notification");
    return std::nullopt;
  }
  if (refuseNew) return std::nullopt;
  return LocalNotification{};
}

LocalNotificationsManager::Scheduled LocalNotificationsManager::ScheduleNotification(const LocalNotification& n) {
  // The queue gets its own copy; later changes to n do not reach it.
  return {LocalNotifications::Schedule(n)};
}

BW_REFLECT(LocalNotificationsManager) { r.Field<&LocalNotificationsManager::refuseNew>("refuseNew"); }

}  // namespace bw
