#include "services/JGameServices.hpp"

#include <string>

#include "platform/device/Log.hpp"

bw::Ref<JGameServices> JGameServices::instance;

void JGameServices::OnCreate() {
  instance = this;
  JReceivers::gameServices.Set(*this, *this);
}

void JGameServices::OnDestroy() {
  JReceivers::gameServices.Clear(*this);
  if (instance.get() == this) instance.reset();
}

void JGameServices::SignIn() { bw::Log::Info("JGameServices: SignIn"); }
bool JGameServices::IsConnected() { return false; }
void JGameServices::SignOut() { bw::Log::Info("JGameServices: SignOut"); }
void JGameServices::ShowLeaderBoard() { bw::Log::Info("JGameServices: ShowLeaderBoard"); }
void JGameServices::ShowAchivements() { bw::Log::Info("JGameServices: ShowAchivements"); }
void JGameServices::SubmitScore(int score) { bw::Log::Info("JGameServices: SubmitScore " + std::to_string(score)); }
void JGameServices::UnlockAchivements(int n) { bw::Log::Info("JGameServices: UnlockAchivements " + std::to_string(n)); }
void JGameServices::ResetAllAchivements() { bw::Log::Info("JGameServices: ResetAllAchivements"); }
void JGameServices::ShowGPlus() { bw::Log::Info("JGameServices: ShowGPlus"); }
void JGameServices::HideGplus() { bw::Log::Info("JGameServices: HideGplus"); }
void JGameServices::SetGPlus(float x, float y) {
  bw::Log::Info("JGameServices: SetGPlus " + std::to_string(x) + " " + std::to_string(y));
}

BW_REFLECT(JGameServices) {
  r.Method<&JGameServices::SignIn>("SignIn")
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
