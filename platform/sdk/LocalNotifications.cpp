/*
 * Holds the channels, the notification list and the listeners in one shared state, and mirrors the
 * first two to a JSON file. Schedule numbers and queues an entry; DeliverDue later marks it
 * delivered or dropped, saves, and then shows banners and calls the listeners. Load replaces the
 * channels and notifications in memory, marks overdue entries as delivered while away, and leaves
 * their ids for the next DeliverDue to announce. Anything scheduled before Load is therefore
 * replaced by the file's contents, while listeners carry over. Due times are compared as seconds
 * on the local wall clock, with no time zone involved.
 */
#include "platform/sdk/LocalNotifications.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/device/Log.hpp"
#include "platform/sdk/PlatformOverlay.hpp"
#include "platform/sdk/PlatformSdk.hpp"

namespace bw {

namespace {

using Json = nlohmann::json;
using State = LocalNotification::State;

constexpr const char* kQueueFile = "notifications.json";
// Delivered notifications kept for the driver's list, newest last.
constexpr size_t kHistory = 100;

// The listeners and `expiredUntold` live only in memory. Both listener maps draw ids from
// `nextListener`, so an id belongs to at most one of them.
struct NotificationsState {
  std::vector<NotificationChannel> channels;
  std::vector<LocalNotification> all;
  int nextId = 1;
  int nextListener = 1;
  std::map<int, LocalNotifications::Listener> delivered, expired;
  std::vector<int> expiredUntold;  // delivered while away, not yet told
};

NotificationsState& S() {
  static auto* state = new NotificationsState;
  return *state;
}

// Counts seconds from the epoch as if the local fields were UTC, so one day and one hour after it
// gives 90000. The result suits comparing and shifting wall times, not real instants. A day past
// the month's end carries over: February 31 in a common year counts as March 3.
long long WallSeconds(const Clock::DateTime& d) {
  using namespace std::chrono;
  // The variable `day` hides the chrono type of the same name, hence the full qualification.
  const sys_days day = year{d.year} / month{static_cast<unsigned>(d.month)} / std::chrono::day{static_cast<unsigned>(d.day)};
  return duration_cast<seconds>(day.time_since_epoch()).count() + d.hour * 3600LL + d.minute * 60LL + d.second;
}

Clock::DateTime FromWall(long long s) {
  return Clock::ToDateTime(std::chrono::system_clock::time_point(std::chrono::seconds(s)), 0);
}

// Reads what FormatLocal writes. Exactly six conversions must succeed: fewer means a field is
// missing, and a seventh means text follows the seconds, such as a final Z.
std::optional<Clock::DateTime> ParseLocal(const std::string& text) {
  Clock::DateTime d;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second,
                  &tail) != 6)
    return std::nullopt;
  // The negative checks matter because %2d also accepts a sign, as in "-1". Day 31 passes for
  // every month, and WallSeconds carries the surplus.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 || d.second > 59 ||
      d.hour < 0 || d.minute < 0 || d.second < 0)
    return std::nullopt;
  return d;
}

// Load requires each of these keys, so renaming one here makes existing files unreadable. The two
// enums are stored as numbers, so reordering their enumerators would change what stored files
// mean.
Json ChannelJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"showsBadge", c.showsBadge},
          {"enableVibration", c.enableVibration},
          {"vibrationPattern", c.vibrationPattern},
          {"enableLights", c.enableLights},
          {"importance", static_cast<int>(c.importance)},
          {"popUp", c.popUp},
          {"lockScreenVisibility", static_cast<int>(c.lockScreenVisibility)}};
}

Json NotificationJson(const LocalNotification& n) {
  Json j = {{"id", n.id},
            {"channel", n.channel},
            {"title", n.title},
            {"body", n.body},
            {"deliveryTime", LocalNotifications::FormatLocal(n.deliveryTime)},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"reschedule", n.reschedule},
            {"state", LocalNotifications::StateName(n.state)}};
  // The key is left out when no badge is set, and Load tests for its presence.
  if (n.badgeNumber) j["badgeNumber"] = *n.badgeNumber;
  return j;
}

void Save() {
  NotificationsState& s = S();
  Json doc = {{"nextId", s.nextId}, {"channels", Json::array()}, {"notifications", Json::array()}};
  for (auto& c : s.channels) doc["channels"].push_back(ChannelJson(c));
  for (auto& n : s.all) doc["notifications"].push_back(NotificationJson(n));
  // The replace handler substitutes invalid UTF-8 in a title or body; the default handler would
  // throw and nothing would be written.
  PlatformSdk::WriteFile(kQueueFile, doc.dump(2, ' ', false, Json::error_handler_t::replace));
}

// Removes the oldest finished entries, dropped ones included, until kHistory remain; scheduled
// ones are never removed. With 103 finished, the first three of them go. Erasing shifts the
// elements of `all`, so references into it must not be held across this call.
void Trim() {
  NotificationsState& s = S();
  size_t done = std::count_if(s.all.begin(), s.all.end(), [](auto& n) { return n.state != State::Scheduled; });
  for (auto it = s.all.begin(); done > kHistory && it != s.all.end();) {
    if (it->state != State::Scheduled) {
      it = s.all.erase(it);
      --done;
    } else {
      ++it;
    }
  }
}

// A stored whole number that fits an int; a float such as 1e40 or one past
// 32 bits is refused rather than converted.
struct NotAnInt {};
int Whole(const Json& j) {
  if (!j.is_number_integer()) throw NotAnInt{};
  // Unsigned values are compared as unsigned first, because one beyond the signed 64-bit range
  // would turn negative when read as long long and could pass the range check.
  if (j.is_number_unsigned() ? j.get<unsigned long long>() > INT_MAX
                             : j.get<long long>() < INT_MIN || j.get<long long>() > INT_MAX)
    throw NotAnInt{};
  return static_cast<int>(j.get<long long>());
}

// Ids run out at the largest int (a stored queue may begin there): the
// notifications kept are numbered again from 1, in their order.
void Renumber(NotificationsState& s) {
  Log::Warning("LocalNotifications: ids ran out; the " + std::to_string(s.all.size()) + " kept are numbered again from 1");
  int id = 1;
  for (auto& n : s.all) n.id = id++;
  s.nextId = id;
}

bool HasChannel(const std::string& id) {
  for (auto& c : S().channels)
    if (c.id == id) return true;
  return false;
}

// Listeners run in order of registration. Since the copy is walked, one removed during the round
// is still called in it, and one added waits for the next notification.
void Tell(const std::map<int, LocalNotifications::Listener>& listeners, const LocalNotification& n) {
  auto copy = listeners;  // a listener may add or remove listeners
  for (auto& [id, l] : copy) l(n);
}

}  // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  auto& cs = S().channels;
  auto it = std::find_if(cs.begin(), cs.end(), [&](auto& c) { return c.id == channel.id; });
  if (it != cs.end()) *it = channel;
  else cs.push_back(channel);
  Save();
}

std::vector<NotificationChannel> LocalNotifications::Channels() { return S().channels; }

int LocalNotifications::Schedule(LocalNotification n) {
  NotificationsState& s = S();
  // Keeps the increment below from overflowing; the largest int itself is never handed out here.
  if (s.nextId == INT_MAX) Renumber(s);
  n.id = s.nextId++;
  n.state = State::Scheduled;
  Log::Info("LocalNotifications: #" + std::to_string(n.id) + " \"" + n.title + "\" on " + n.channel + " at " +
            FormatLocal(n.deliveryTime));
  // The log line above has to come first, because the move takes the strings out of `n`.
  s.all.push_back(std::move(n));
  Save();
  PlatformOverlay::Ensure();  // its frames deliver what comes due
  return s.all.back().id;
}

void LocalNotifications::SetReschedule(int id, bool reschedule) {
  // An unknown id changes nothing and writes nothing.
  for (auto& n : S().all)
    if (n.id == id) {
      n.reschedule = reschedule;
      Save();
    }
}

std::vector<LocalNotification> LocalNotifications::All() { return S().all; }

std::vector<LocalNotification> LocalNotifications::Pending() {
  std::vector<LocalNotification> out;
  for (auto& n : S().all)
    if (n.state == State::Scheduled) out.push_back(n);
  return out;
}

void LocalNotifications::DeliverDue() {
  NotificationsState& s = S();
  // The list is emptied before the first listener is called, so each entry is announced once even
  // if a listener calls DeliverDue again.
  for (int id : std::exchange(s.expiredUntold, {}))
    for (auto& n : s.all)
      if (n.id == id) Tell(s.expired, n);
  bool any = false;
  for (auto& n : s.all) any |= n.state == State::Scheduled;
  // This runs every frame, so with nothing scheduled it stops before reading the clock.
  if (!any) return;
  const long long now = WallSeconds(Clock::LocalDate());
  std::vector<LocalNotification> due;
  bool changed = false;
  for (auto& n : s.all) {
    // An entry is due at its exact second: a time of 1000 is delivered when now is 1000, and one
    // of 1001 waits.
    if (n.state != State::Scheduled || WallSeconds(n.deliveryTime) > now) continue;
    changed = true;
    // The channel is looked up only now, so it may be registered after the notification was
    // scheduled, as long as that happens before it comes due.
    if (!HasChannel(n.channel)) {
      n.state = State::Dropped;
      Log::Warning("LocalNotifications: #" + std::to_string(n.id) + " is on the unregistered channel \"" + n.channel +
                   "\"; dropped");
      continue;
    }
    n.state = State::Delivered;
    // Copied after the state change, so listeners see Delivered, and the copies outlast the
    // erasing in Trim. They keep queue order, not order of delivery time.
    due.push_back(n);
  }
  if (!changed) return;
  Trim();
  // Saved before banners and listeners, so a crash inside a listener does not bring the same
  // notification up again in the next run.
  Save();
  for (auto& n : due) {
    if (PlatformOverlay* o = PlatformOverlay::Ensure()) o->QueueBanner(n.title, n.body);
    Tell(s.delivered, n);
  }
}

int LocalNotifications::AddDeliveredListener(Listener l) {
  const int id = S().nextListener++;
  S().delivered[id] = std::move(l);
  return id;
}

int LocalNotifications::AddExpiredListener(Listener l) {
  const int id = S().nextListener++;
  S().expired[id] = std::move(l);
  return id;
}

void LocalNotifications::RemoveListener(int id) {
  S().delivered.erase(id);
  S().expired.erase(id);
}

// These names are also what the file stores and what Load compares against, so changing one
// changes the file format.
const char* LocalNotifications::StateName(State s) {
  switch (s) {
    case State::Scheduled: return "scheduled";
    case State::Delivered: return "delivered";
    case State::DeliveredWhileAway: return "delivered while away";
    case State::Dropped: return "dropped";
  }
  return "scheduled";
}

std::string LocalNotifications::FormatLocal(const Clock::DateTime& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
  return buf;
}

// Going through a count of seconds carries across minutes, days and months: 23:59:50 plus 20 is
// 00:00:10 on the next day.
Clock::DateTime LocalNotifications::AddSeconds(const Clock::DateTime& d, long long seconds) {
  return FromWall(WallSeconds(d) + seconds);
}

void LocalNotifications::Load() {
  const char* const what = "is not a notification queue";
  Json doc;
  if (!PlatformSdk::ReadJson(kQueueFile, what, &doc)) return;
  // Everything is read into this separate state first. A missing key, a wrong type or a number out
  // of range sets the file aside and leaves the live state as it was.
  NotificationsState fresh;
  auto bad = [&] { PlatformSdk::SetAside(kQueueFile, what); };
  if (!doc.is_object()) return bad();
  try {
    fresh.nextId = std::max(1, Whole(doc.at("nextId")));
    for (const Json& c : doc.at("channels")) {
      NotificationChannel ch;
      ch.id = c.at("id").get<std::string>();
      ch.name = c.at("name").get<std::string>();
      ch.description = c.at("description").get<std::string>();
      ch.showsBadge = c.at("showsBadge").get<bool>();
      ch.enableVibration = c.at("enableVibration").get<bool>();
      for (const Json& v : c.at("vibrationPattern")) ch.vibrationPattern.push_back(Whole(v));
      ch.enableLights = c.at("enableLights").get<bool>();
      // Clamped so the cast yields a declared enumerator: a stored 7 becomes 2, High.
      ch.importance = static_cast<NotificationChannel::Importance>(std::clamp(Whole(c.at("importance")), 0, 2));
      ch.popUp = c.at("popUp").get<bool>();
      ch.lockScreenVisibility =
          static_cast<NotificationChannel::LockScreenVisibility>(std::clamp(Whole(c.at("lockScreenVisibility")), 0, 2));
      fresh.channels.push_back(std::move(ch));
    }
    for (const Json& j : doc.at("notifications")) {
      LocalNotification n;
      n.id = Whole(j.at("id"));
      if (n.id < 1) return bad();
      n.channel = j.at("channel").get<std::string>();
      n.title = j.at("title").get<std::string>();
      n.body = j.at("body").get<std::string>();
      auto when = ParseLocal(j.at("deliveryTime").get<std::string>());
      if (!when) return bad();
      n.deliveryTime = *when;
      if (j.contains("badgeNumber")) n.badgeNumber = Whole(j.at("badgeNumber"));
      n.smallIcon = j.at("smallIcon").get<std::string>();
      n.largeIcon = j.at("largeIcon").get<std::string>();
      n.reschedule = j.at("reschedule").get<bool>();
      const std::string state = j.at("state").get<std::string>();
      // A name that matches none of the four leaves the entry at its default, Scheduled.
      for (State st : {State::Scheduled, State::Delivered, State::DeliveredWhileAway, State::Dropped})
        if (state == StateName(st)) n.state = st;
      // Ids are taken in 64 bits here: the last one may be the largest int.
      fresh.nextId = static_cast<int>(std::min<long long>(std::max<long long>(fresh.nextId, n.id + 1LL), INT_MAX));
      fresh.all.push_back(std::move(n));
    }
  } catch (const Json::exception&) {
    return bad();
  } catch (const NotAnInt&) {
    return bad();
  }
  // Done before the overdue ids are collected below, so that `expiredUntold` holds the new
  // numbers.
  if (fresh.nextId == INT_MAX) Renumber(fresh);
  // What came due while the game was not running, the system showed meanwhile.
  const long long now = WallSeconds(Clock::LocalDate());
  for (auto& n : fresh.all)
    if (n.state == State::Scheduled && WallSeconds(n.deliveryTime) <= now) {
      n.state = State::DeliveredWhileAway;
      fresh.expiredUntold.push_back(n.id);
    }
  NotificationsState& s = S();
  // The listeners and their counter move over together, so ids given out before the load can still
  // be removed and are not given out twice.
  fresh.nextListener = s.nextListener;
  fresh.delivered = std::move(s.delivered);
  fresh.expired = std::move(s.expired);
  s = std::move(fresh);
  // Records the entries just marked, so the next run does not take them for newly expired.
  Save();
  // Pending deliveries and untold expiries both need the overlay's frames to call DeliverDue.
  if (!s.all.empty()) PlatformOverlay::Ensure();
}

// Also forgets every listener and restarts both id counters; the file on disk is not touched.
void LocalNotifications::Reset() { S() = NotificationsState{}; }

}  // namespace bw
