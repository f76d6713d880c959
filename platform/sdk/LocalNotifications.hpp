#pragma once
// The device's local-notification service, simulated: channels, and a queue
// of scheduled notifications kept in "notifications.json" in the data dir,
// so what one run schedules is still pending in the next.
//
// Delivery times are local wall-clock times, as the phone's API takes them.
// A notification that comes due while the game runs is delivered: it shows
// as a banner over the game and the delivered listeners hear of it. One
// whose time passed while the game was not running was shown by the system
// meanwhile; it is marked so when the queue is read, and the expired
// listeners hear of it on the next frame. A notification on a channel that
// was never registered is dropped at delivery, as the phone drops it.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Clock.hpp"

namespace bw {

struct NotificationChannel {
  enum class Importance { Low, Default, High };
  enum class LockScreenVisibility { Secret, Private, Public };
  std::string id, name, description;
  bool showsBadge = true;
  bool enableVibration = true;
  std::vector<int> vibrationPattern;  // milliseconds; empty: the system's
  bool enableLights = false;
  Importance importance = Importance::Default;
  bool popUp = true;  // shown over the current screen, not only in the tray
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
};

struct LocalNotification {
  enum class State { Scheduled, Delivered, DeliveredWhileAway, Dropped };
  int id = 0;
  std::string channel;
  std::string title;
  std::string body;
  Clock::DateTime deliveryTime;  // local wall-clock time
  std::optional<int> badgeNumber;
  std::string smallIcon, largeIcon;  // icon names; empty: the app's
  bool reschedule = false;
  State state = State::Scheduled;
};

class LocalNotifications {
 public:
  using Listener = std::function<void(const LocalNotification&)>;

  // Registering a channel again replaces its settings (as the phone keeps one per id).
  static void RegisterChannel(const NotificationChannel& channel);
  static std::vector<NotificationChannel> Channels();

  // Queues `n` (its id and state are assigned); returns its id.
  static int Schedule(LocalNotification n);
  static void SetReschedule(int id, bool reschedule);
  // Every notification this service knows, oldest first; `Pending` only the scheduled ones.
  static std::vector<LocalNotification> All();
  static std::vector<LocalNotification> Pending();

  // Delivers what has come due (the overlay calls it every frame).
  static void DeliverDue();

  static int AddDeliveredListener(Listener l);
  static int AddExpiredListener(Listener l);
  static void RemoveListener(int id);

  static const char* StateName(LocalNotification::State s);
  // "YYYY-MM-DDTHH:MM:SS" for a local time.
  static std::string FormatLocal(const Clock::DateTime& d);
  // `d` moved by `seconds` on the wall clock.
  static Clock::DateTime AddSeconds(const Clock::DateTime& d, long long seconds);

  static void Load();
  static void Reset();
};

}  // namespace bw
