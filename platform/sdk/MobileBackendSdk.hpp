#pragma once
// The mobile backend's SDK, simulated: the dependency check, the default
// app (crash reporting starts with it), analytics events and cloud
// messaging.
//
// - The dependency check runs on a worker thread, as the real one does, and
//   completes there with the status that the setting
//   "mobileBackendDependencyStatus" names when the check starts ("Available"
//   by default; see StatusName for the others).
// - Analytics events (a name and at most one parameter) are appended to
//   "analytics.jsonl" in the data dir, one JSON object a line, and kept in
//   memory. Names follow the service's rule: a letter, then letters, digits
//   or "_", at most 40 characters; others are dropped with a warning line.
// - Messaging: the registration token is the setting "messagingToken", or
//   one made up on first use and kept in "mobile_backend.json". Subscribers
//   get the token, and every message raised (RaiseMessage: tests, the
//   driver), on the main thread in the next frame; messages raised before
//   anyone listens wait for the first message subscriber.
//
// Thread-safe.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace bw {

class MobileBackendSdk {
 public:
  enum class DependencyStatus { Available, Missing, Disabled, UpdateRequired, Updating, PermissionDenied, Invalid, Other };
  static const char* StatusName(DependencyStatus status);

  struct App {
    std::string name = "[DEFAULT]";
    bool crashReporting = true;
  };

  using Value = std::variant<std::monostate, int64_t, double>;
  struct AnalyticsEvent {
    std::string name;
    std::string parameter;  // empty: none
    Value value;
    std::string utc;
  };

  struct Message {
    std::string from;  // the sender's address
    std::string body;
  };
  struct TokenReceivedEvent {
    std::string token;
  };
  struct MessageReceivedEvent {
    Message message;
  };
  using TokenHandler = std::function<void(const TokenReceivedEvent&)>;
  using MessageHandler = std::function<void(const MessageReceivedEvent&)>;

  // Predefined analytics names.
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kEventPostScore = "post_score";
  static constexpr const char* kParameterScore = "score";
  static constexpr const char* kEventLevelUp = "level_up";
  static constexpr const char* kParameterLevel = "level";

  // ---- app
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // Joins the checks' worker threads, so their completions have run (tests,
  // the driver, and PlatformSdk::Close at exit: a thread left unjoined at
  // exit is a leak).
  static void WaitForTasks();
  // Worker threads started and not joined yet (finished ones are joined
  // when the next check starts).
  static int UnjoinedTasks();
  static int DependencyChecks();  // started since start or Reset
  // Reading the default app initialises the backend.
  static const App& DefaultApp();
  static bool DefaultAppCreated();

  // ---- analytics
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::string& parameter, int64_t value);
  static void LogEvent(const std::string& name, const std::string& parameter, double value);
  static std::vector<AnalyticsEvent> Events();

  // ---- messaging (main thread)
  static int SubscribeTokenReceived(TokenHandler handler);
  static int SubscribeMessageReceived(MessageHandler handler);
  static void Unsubscribe(int subscription);
  static void RaiseMessage(const Message& message);
  static std::string RegistrationToken();
  static std::vector<Message> Delivered();

  // Reads what a previous run left in the data dir (PlatformSdk::Open).
  static void Load();
  static void Reset();

 private:
  static void Record(AnalyticsEvent e);
};

}  // namespace bw
