#pragma once
// The scene object through which a game uses the device's local
// notifications (LocalNotifications): it registers the game's channels,
// hands out new notifications to fill in, schedules them, and passes on
// the delivered and expired events. Before Initialize it gives out no
// notification, as the phone's manager refuses one before its channels exist.
#include <optional>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/sdk/LocalNotifications.hpp"

namespace bw {

class LocalNotificationsManager : public Component {
  BW_CLASS(LocalNotificationsManager)
 public:
  // The entry of a scheduled notification.
  struct Scheduled {
    int id = 0;
    void SetReschedule(bool reschedule) const { LocalNotifications::SetReschedule(id, reschedule); }
  };

  // Tests: the device cannot make a notification (none is given out).
  bool refuseNew = false;

  void Initialize(const std::vector<NotificationChannel>& channels);
  bool initialized() const { return initialized_; }
  std::optional<LocalNotification> CreateNotification();
  Scheduled ScheduleNotification(const LocalNotification& n);

  int AddDeliveredListener(LocalNotifications::Listener l) { return LocalNotifications::AddDeliveredListener(std::move(l)); }
  int AddExpiredListener(LocalNotifications::Listener l) { return LocalNotifications::AddExpiredListener(std::move(l)); }
  void RemoveListener(int id) { LocalNotifications::RemoveListener(id); }

 private:
  bool initialized_ = false;
};

}  // namespace bw
