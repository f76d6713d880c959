/*
 * Keeps one process-wide state behind a mutex and serves the dependency checks, analytics and
 * messaging from it. A check runs its completion on a worker thread of its own. Token and message
 * handlers are instead called from functions posted to PlatformSdk, which copy the handlers under
 * the lock and call them after releasing it, so a handler may call back into this class. Analytics
 * events go straight to a file and a list, without a handler. Load must follow the setting of the
 * data dir, because the file helpers find their folder through it.
 */
#include "platform/sdk/MobileBackendSdk.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/device/Clock.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/PlatformOverlay.hpp"
#include "platform/sdk/PlatformSdk.hpp"
#include "platform/sdk/SdkSettings.hpp"

namespace bw {

namespace {

using Json = nlohmann::json;

constexpr const char* kAnalyticsFile = "analytics.jsonl";
constexpr const char* kStateFile = "mobile_backend.json";
constexpr size_t kMaxNameLength = 40;

// A dependency check's worker; `finished` is set as its last act, so a
// finished one is joined without waiting.
struct Task {
  std::thread thread;
  // Shared by this entry and the worker's lambda, so the flag stays valid while the entry is moved
  // about in the vector. An atomic cannot be moved itself; the pointer keeps Task movable.
  std::shared_ptr<std::atomic<bool>> finished;
};

// The mutex guards every other field. It is not recursive, so no handler, completion or join may
// run while it is held.
struct BackendState {
  std::mutex mutex;
  std::vector<Task> tasks;
  int checks = 0;
  // The app object exists from the start; this flag only records that somebody has asked for it.
  bool appCreated = false;
  MobileBackendSdk::App app;
  std::vector<MobileBackendSdk::AnalyticsEvent> events;
  std::string token;
  // One counter serves both handler maps, so an id belongs to one subscription in one map. Reset
  // leaves it running, so an id from before a reset cannot remove a later subscriber.
  int nextSubscription = 1;
  std::map<int, MobileBackendSdk::TokenHandler> tokenHandlers;
  std::map<int, MobileBackendSdk::MessageHandler> messageHandlers;
  std::vector<MobileBackendSdk::Message> waiting;  // raised before anyone listened
  std::vector<MobileBackendSdk::Message> delivered;
};

BackendState& State() {
  // Never destroyed: static destructors elsewhere may still call in at exit.
  static auto* state = new BackendState;
  return *state;
}

// The statuses a setting can select. A status left out of this list would be treated as an unknown
// name and end as Other.
const MobileBackendSdk::DependencyStatus kStatuses[] = {
    MobileBackendSdk::DependencyStatus::Available,      MobileBackendSdk::DependencyStatus::Missing,
    MobileBackendSdk::DependencyStatus::Disabled,       MobileBackendSdk::DependencyStatus::UpdateRequired,
    MobileBackendSdk::DependencyStatus::Updating,       MobileBackendSdk::DependencyStatus::PermissionDenied,
    MobileBackendSdk::DependencyStatus::Invalid,        MobileBackendSdk::DependencyStatus::Other};

// The match is exact and case-sensitive: "Missing" gives Missing, while "missing" logs the warning
// and gives Other.
MobileBackendSdk::DependencyStatus ConfiguredStatus() {
  const std::string name = SdkSettings::mobileBackendDependencyStatus.Get();
  for (auto s : kStatuses)
    if (name == MobileBackendSdk::StatusName(s)) return s;
  Log::Warning("MobileBackendSdk: unknown dependency status \"" + name + "\"; the check ends with Other");
  return MobileBackendSdk::DependencyStatus::Other;
}

// The length counts bytes, and 40 itself is allowed. "level_up" passes; "_level", "2nd" and an
// empty name fail on the first character. The unsigned char conversions matter because isalpha and
// isalnum are undefined for negative values.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

std::string MadeUpToken() {
  std::random_device rd;
  static const char* kHex = "0123456789abcdef";
  std::string t;
  // Gives 64 hex digits. Sixteen divides the generator's 32-bit range evenly, so the remainder
  // favours no digit.
  for (int i = 0; i < 64; ++i) t += kHex[rd() % 16];
  return t;
}

// The token, made and kept on first use. Caller holds the lock.
const std::string& TokenLocked(BackendState& s) {
  if (!s.token.empty()) return s.token;
  // The setting comes before a made-up token and is not written to the file, so a token kept there
  // by an earlier run survives it.
  s.token = SdkSettings::messagingToken.Get();
  if (s.token.empty()) {
    s.token = MadeUpToken();
    // PlatformSdk's mutex is taken inside this call while ours is held. The order must stay that
    // way round: PlatformSdk may not call into this class with its own lock held.
    PlatformSdk::WriteFile(kStateFile, Json{{"registrationToken", s.token}}.dump());
  }
  return s.token;
}

void DeliverMessages(std::vector<MobileBackendSdk::Message> messages) {
  // Handlers are looked up when this runs, not when the message was raised, so one removed in
  // between hears nothing and one added in between hears the message.
  PlatformSdk::Post([messages = std::move(messages)] {
    for (const auto& m : messages) {
      std::vector<MobileBackendSdk::MessageHandler> handlers;
      {
        BackendState& s = State();
        std::lock_guard lock(s.mutex);
        // Copied afresh for each message. If handler A removes handler B during the first of two
        // messages, B still gets the first but not the second. The map is ordered by id, so
        // earlier subscribers are called first.
        for (auto& [id, h] : s.messageHandlers) handlers.push_back(h);
        // Recorded before the handlers run, and even when none is left to hear it.
        s.delivered.push_back(m);
      }
      for (auto& h : handlers) h({m});
    }
  });
  PlatformOverlay::Ensure();  // its frames run what was posted
}

}  // namespace

// These strings are also the values accepted by the setting and by the driver's
// "dependencyStatus", so renaming one changes both inputs.
const char* MobileBackendSdk::StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::Missing: return "Missing";
    case DependencyStatus::Disabled: return "Disabled";
    case DependencyStatus::UpdateRequired: return "UpdateRequired";
    case DependencyStatus::Updating: return "Updating";
    case DependencyStatus::PermissionDenied: return "PermissionDenied";
    case DependencyStatus::Invalid: return "Invalid";
    case DependencyStatus::Other: return "Other";
  }
  return "Other";
}

// ---------------------------------------------------------------- app

void MobileBackendSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // Read on the calling thread before the worker starts, so changing the setting later does not
  // affect a check already under way.
  const DependencyStatus status = ConfiguredStatus();
  BackendState& s = State();
  std::vector<Task> over;
  {
    std::lock_guard lock(s.mutex);
    ++s.checks;
    // Checks that have finished are joined here, so a long run keeps no
    // finished thread's stack around.
    auto running = std::partition(s.tasks.begin(), s.tasks.end(), [](const Task& t) { return !*t.finished; });
    // With tasks A finished, B running and C finished, the partition puts B in front and A and C
    // move to `over`. The order among them does not matter, as they are only joined.
    std::move(running, s.tasks.end(), std::back_inserter(over));
    // The entries erased here hold moved-from threads. Destroying a thread that is still joinable
    // would terminate the program.
    s.tasks.erase(running, s.tasks.end());
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // `done` runs on the worker without the lock, and may be empty. A completion that calls back
    // into this class simply waits until the lock taken above is released.
    s.tasks.push_back({std::thread([status, done = std::move(done), finished] {
                         if (done) done(status);
                         finished->store(true);
                       }),
                       finished});
  }
  for (Task& t : over) t.thread.join();
}

void MobileBackendSdk::WaitForTasks() {
  std::vector<Task> tasks;
  {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    // The list is taken out under the lock and joined without it, because a completion may need
    // the lock to finish. A completion must not call this function itself, as its thread would
    // then wait for its own end.
    tasks.swap(s.tasks);
  }
  for (Task& t : tasks) t.thread.join();
}

int MobileBackendSdk::UnjoinedTasks() {
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.tasks.size());
}

int MobileBackendSdk::DependencyChecks() {
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  return s.checks;
}

const MobileBackendSdk::App& MobileBackendSdk::DefaultApp() {
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.appCreated) {
    s.appCreated = true;
    Log::Info("MobileBackendSdk: default app created, crash reporting on");
  }
  // The reference may outlive the lock: the state is never destroyed and nothing here changes the
  // app.
  return s.app;
}

bool MobileBackendSdk::DefaultAppCreated() {
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  return s.appCreated;
}

// ---------------------------------------------------------------- analytics

void MobileBackendSdk::Record(AnalyticsEvent e) {
  // An empty parameter means there is none and is accepted; an empty event name is not.
  if (!ValidName(e.name) || (!e.parameter.empty() && !ValidName(e.parameter))) {
    Log::Warning("Analytics: \"" + e.name + "\" / \"" + e.parameter +
                 "\" is not a valid name (a letter, then letters, digits or _, at most 40); the event was dropped");
    return;
  }
  e.utc = Clock::FormatUtc(Clock::UtcNow());
  Json line = {{"utc", e.utc}, {"name", e.name}};
  if (!e.parameter.empty()) {
    line["parameter"] = e.parameter;
    // At most one of the two alternatives matches. An integer 120 is written as 120 and a double
    // 3.0 as 3.0, so the file keeps the kind of number.
    if (auto i = std::get_if<int64_t>(&e.value)) line["value"] = *i;
    if (auto d = std::get_if<double>(&e.value)) line["value"] = *d;
  }
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  // Written under the same lock as the push below, so the file and the list keep the same order.
  // The indent of -1 keeps the object on one line, and `replace` substitutes invalid UTF-8 where
  // dump would otherwise throw.
  PlatformSdk::AppendLine(kAnalyticsFile, line.dump(-1, ' ', false, Json::error_handler_t::replace));
  s.events.push_back(std::move(e));
}

void MobileBackendSdk::LogEvent(const std::string& name) { Record({name, "", {}, ""}); }

// A plain int argument is ambiguous between this overload and the double one, so callers pass an
// int64_t or a double explicitly.
void MobileBackendSdk::LogEvent(const std::string& name, const std::string& parameter, int64_t value) {
  Record({name, parameter, value, ""});
}

void MobileBackendSdk::LogEvent(const std::string& name, const std::string& parameter, double value) {
  Record({name, parameter, value, ""});
}

std::vector<MobileBackendSdk::AnalyticsEvent> MobileBackendSdk::Events() {
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  return s.events;
}

// ---------------------------------------------------------------- messaging

int MobileBackendSdk::SubscribeTokenReceived(TokenHandler handler) {
  int id;
  std::string token;
  {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    id = s.nextSubscription++;
    s.tokenHandlers[id] = std::move(handler);
    token = TokenLocked(s);
  }
  // Registration completes later; the new subscriber hears the token then.
  PlatformSdk::Post([id, token] {
    // Only the id is captured, so unsubscribing before the next frame cancels the call. Earlier
    // subscribers are not told the token again.
    TokenHandler h;
    {
      BackendState& s = State();
      std::lock_guard lock(s.mutex);
      auto it = s.tokenHandlers.find(id);
      if (it == s.tokenHandlers.end()) return;
      h = it->second;
    }
    h({token});
  });
  PlatformOverlay::Ensure();
  return id;
}

int MobileBackendSdk::SubscribeMessageReceived(MessageHandler handler) {
  int id;
  std::vector<Message> waiting;
  {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    id = s.nextSubscription++;
    s.messageHandlers[id] = std::move(handler);
    // Taken under the same lock that adds the handler, so a message raised at the same moment
    // either is in this list or finds the handler: none is lost or delivered twice.
    waiting.swap(s.waiting);
  }
  if (!waiting.empty()) DeliverMessages(std::move(waiting));
  return id;
}

void MobileBackendSdk::Unsubscribe(int subscription) {
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  // The id does not say which kind it is, so both maps are tried; erasing an unknown id does
  // nothing.
  s.tokenHandlers.erase(subscription);
  s.messageHandlers.erase(subscription);
}

void MobileBackendSdk::RaiseMessage(const Message& message) {
  {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    // Applies again whenever the last message subscriber has gone, not only before the first one.
    if (s.messageHandlers.empty()) {
      s.waiting.push_back(message);
      return;
    }
  }
  DeliverMessages({message});
}

std::string MobileBackendSdk::RegistrationToken() {
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  return TokenLocked(s);
}

std::vector<MobileBackendSdk::Message> MobileBackendSdk::Delivered() {
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  return s.delivered;
}

// ---------------------------------------------------------------- state

void MobileBackendSdk::Load() {
  const char* const what = "is not a messaging state file";
  Json doc;
  if (!PlatformSdk::ReadJson(kStateFile, what, &doc)) return;
  // The order matters: operator[] on a non-const object would insert a missing key, so `contains`
  // is asked first.
  if (!doc.is_object() || !doc.contains("registrationToken") || !doc["registrationToken"].is_string()) {
    PlatformSdk::SetAside(kStateFile, what);
    return;
  }
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  // With a configured token the field stays empty, and TokenLocked takes the setting on first use.
  if (SdkSettings::messagingToken.Get().empty()) s.token = doc["registrationToken"].get<std::string>();
}

void MobileBackendSdk::Reset() {
  // Must come before the lock, which it takes itself. Joining first also keeps a late completion
  // from writing into the cleared state. Files on disk are left alone.
  WaitForTasks();
  BackendState& s = State();
  std::lock_guard lock(s.mutex);
  s.checks = 0;
  s.appCreated = false;
  s.events.clear();
  s.token.clear();
  s.tokenHandlers.clear();
  s.messageHandlers.clear();
  s.waiting.clear();
  s.delivered.clear();
}

}  // namespace bw
