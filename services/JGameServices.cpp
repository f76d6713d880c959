/*
 * Passes sign-in, achievement and score requests on to the platform's game-services SDK. OnCreate
 * puts the component in the receiver slot and OnDestroy takes it out again. SignIn returns before
 * the outcome is known: the answer reaches ProcessAuthentication, which records a failure or tells
 * the facade of a success. Unlocks and scores ask the SDK about the connection on each call
 * instead of relying on the sign-in flags.
 */
#include "services/JGameServices.hpp"

#include <cstdint>

#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/GameServicesSdk.hpp"

using Services = bw::GameServicesSdk;

bw::Ref<JGameServices> JGameServices::instance;

void JGameServices::OnCreate() {
  instance = this;
  JReceivers::gameServices.Set(*this, *this);
}

void JGameServices::OnDestroy() {
  JReceivers::gameServices.Clear(*this);
  // Cleared only while it still points here, so that a newer component that has taken over
  // `instance` is not dropped.
  if (instance.get() == this) instance.reset();
}

bool JGameServices::IsConnected() { return Services::IsAuthenticated(); }

void JGameServices::SignIn() {
  // Once per run, even when the first one failed.
  if (isInitialize) return;
  // Set before the request goes out, so a second call made while the answer is pending stops at
  // the check above.
  isInitialize = true;
  // The answer may come after this component is gone, so the callback holds a Ref and checks it
  // instead of capturing a bare `this`.
  bw::Ref<JGameServices> self(this);
  Services::Authenticate([self](bool success) {
    if (JGameServices* s = self.get()) s->ProcessAuthentication(success);
  });
}

void JGameServices::ProcessAuthentication(bool success) {
  if (!success) {
    signInFailed = true;
    bw::Log::Info("Failed to authenticate");
    return;
  }
  bw::Log::Info("Authenticated, checking achievements");
  // The list is only counted for the log; the sign-in callback below does not depend on it.
  Services::LoadAchievements([](const std::vector<Services::Achievement>& achievements) {
    if (achievements.empty()) bw::Log::Info("Error: no achievements found");
    else bw::Log::Info("Got " + std::to_string(achievements.size()) + " achievements");
  });
  JAllCalls::CallBackSignInGoogle();
}

void JGameServices::UnlockAchivements(int Ach_Index) {
  const std::vector<std::string> ids = JAds::googleAchievementIDs();
  // With five identifiers the indexes 0 to 4 pass and 5 is dropped; an empty list drops every
  // index.
  if (!IsConnected() || Ach_Index < 0 || Ach_Index >= static_cast<int>(ids.size())) return;
  Services::ReportProgress(ids[Ach_Index], 100.0);
}

void JGameServices::SubmitScore(int _score) {
  if (!IsConnected()) return;
  Services::ReportScore(static_cast<int64_t>(_score), JAds::googleLeaderBoardAndroidID());
}

void JGameServices::ShowAchivements() { Services::ShowAchievementsUI(); }
void JGameServices::ShowLeaderBoard() { Services::ShowLeaderboardUI(); }

void JGameServices::SignOut() {}
void JGameServices::ResetAllAchivements() {}
void JGameServices::ShowGPlus() {}
void JGameServices::HideGplus() {}
void JGameServices::SetGPlus(float, float) {}

BW_REFLECT(JGameServices) {
  r.Field<&JGameServices::isInitialize>("isInitialize")
      .Field<&JGameServices::signInFailed>("signInFailed")
      .Method<&JGameServices::SignIn>("SignIn")
      .Method<&JGameServices::IsConnected>("IsConnected")
      .Method<&JGameServices::SignOut>("SignOut")
      .Method<&JGameServices::ShowLeaderBoard>("ShowLeaderBoard")
      .Method<&JGameServices::ShowAchivements>("ShowAchivements")
      .Method<&JGameServices::SubmitScore>("SubmitScore")
      .Method<&JGameServices::UnlockAchivements>("UnlockAchivements")
      .Method<&JGameServices::ResetAllAchivements>("ResetAllAchivements")
      .Method<&JGameServices::ShowGPlus>("ShowGPlus")
      .Method<&JGameServices::HideGplus>("HideGplus")
      .Method<&JGameServices::SetGPlus>("SetGPlus");
}
