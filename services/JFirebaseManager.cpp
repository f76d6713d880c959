/*
 * Links the game to the mobile backend for start-up checks, cloud messages and analytics. OnStart
 * launches the asynchronous checks and schedules EnableMessaging, whose handlers later write to
 * the log and to the optional labels. The analytics methods stand apart: each sends one event at
 * once, without waiting for the checks, and two of them first raise a counter.
 */
#include "services/JFirebaseManager.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/device/Log.hpp"

using Backend = bw::MobileBackendSdk;

bw::Ref<JFirebaseManager> JFirebaseManager::instance;

namespace {

// Runs on the SDK's worker: only the debug log is touched.
void ReportUnresolved(Backend::DependencyStatus status) {
  // Silent on success, so it can serve directly as the callback of the first check.
  if (status != Backend::DependencyStatus::Available)
    bw::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + Backend::StatusName(status));
}

}  // namespace

void JFirebaseManager::OnStart() {
  // Keeps the object, and with it the counters and message handlers, through scene changes.
  gameObject().KeepAcrossLoads();
  Backend::CheckAndFixDependenciesAsync(&ReportUnresolved);
  // Found by its string, so the name must match the entry in the reflection list below.
  Invoke("EnableMessaging", 1.f);
  // Crash reporting starts with the default app.
  Backend::CheckAndFixDependenciesAsync([](Backend::DependencyStatus status) {
    // The lambda captures nothing, so it doesn't depend on this component still existing when the
    // worker calls it. If the check fails, this report comes in addition to the first one's.
    if (status == Backend::DependencyStatus::Available) Backend::DefaultApp();
    else ReportUnresolved(status);
  });
  instance = this;
}

void JFirebaseManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

// Keeps no record of having subscribed, so call it once per component.
void JFirebaseManager::EnableMessaging() {
  // The handlers stay subscribed for the run; a destroyed component is skipped.
  bw::Ref<JFirebaseManager> self(this);
  Backend::SubscribeTokenReceived([self](const Backend::TokenReceivedEvent& e) {
    if (JFirebaseManager* m = self.get()) m->OnTokenReceived(e);
  });
  Backend::SubscribeMessageReceived([self](const Backend::MessageReceivedEvent& e) {
    if (JFirebaseManager* m = self.get()) m->OnMessageReceived(e);
  });
}

void JFirebaseManager::OnTokenReceived(const Backend::TokenReceivedEvent& token) {
  bw::Log::Info("Received Registration Token: " + token.token);
  if (bw::Text* t = tokenText.get()) t->SetText("Token " + token.token);
}

// Shows who sent the message, not what it says.
void JFirebaseManager::OnMessageReceived(const Backend::MessageReceivedEvent& e) {
  bw::Log::Info("Received a new message from: " + e.message.from);
  if (bw::Text* t = messgeText.get()) t->SetText("Message Text " + e.message.from);
}

void JFirebaseManager::AnalyticEvent1() { Backend::LogEvent(Backend::kEventLogin); }

void JFirebaseManager::AnalyticEventScore(int score) {
  Backend::LogEvent(Backend::kEventPostScore, Backend::kParameterScore, static_cast<int64_t>(score));
}

// Sent as given, without scaling: 0.5 goes out as 0.5.
void JFirebaseManager::AnalyticEventProgress(float progressVal) {
  Backend::LogEvent("progress", "percent", static_cast<double>(progressVal));
}

// The text itself becomes the event's name, and the running count is its value. The count covers
// errors of every text: "a" sends 1, and a following "b" sends 2.
void JFirebaseManager::AnalyticEventError(const std::string& error) {
  errorCount += 1;
  Backend::LogEvent(error, "percent", static_cast<int64_t>(errorCount));
}

void JFirebaseManager::AnalyticEventLevelUp(int levelUp) {
  Backend::LogEvent(Backend::kEventLevelUp, Backend::kParameterLevel, static_cast<int64_t>(levelUp));
}

// Works like AnalyticEventError but with its own counter, so errors don't advance it.
void JFirebaseManager::AnalyticEventClaimReward(const std::string& reward) {
  claimCount += 1;
  Backend::LogEvent(reward, "percent", static_cast<int64_t>(claimCount));
}

// The two message handlers are absent because the lambdas call them directly, not by name.
BW_REFLECT(JFirebaseManager) {
  r.Field<&JFirebaseManager::errorCount>("errorCount")
      .Field<&JFirebaseManager::claimCount>("claimCount")
      .Field<&JFirebaseManager::tokenText>("tokenText")
      .Field<&JFirebaseManager::messgeText>("messgeText")
      .Method<&JFirebaseManager::EnableMessaging>("EnableMessaging")
      .Method<&JFirebaseManager::AnalyticEvent1>("AnalyticEvent1")
      .Method<&JFirebaseManager::AnalyticEventScore>("AnalyticEventScore")
      .Method<&JFirebaseManager::AnalyticEventProgress>("AnalyticEventProgress")
      .Method<&JFirebaseManager::AnalyticEventError>("AnalyticEventError")
      .Method<&JFirebaseManager::AnalyticEventLevelUp>("AnalyticEventLevelUp")
      .Method<&JFirebaseManager::AnalyticEventClaimReward>("AnalyticEventClaimReward");
}
