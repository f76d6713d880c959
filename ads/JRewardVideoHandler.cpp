#include "ads/JRewardVideoHandler.hpp"

#include "ads/JAdController.hpp"
#include "ads/JAllCalls.hpp"
#include "platform/sdk/AppLovinAdEvents.hpp"

bw::Ref<JRewardVideoHandler> JRewardVideoHandler::instance;

void JRewardVideoHandler::OnCreate() {
  instance = this;
  // This string must match the method name registered in BW_REFLECT below, or the events cannot
  // find their handler.
  bw::AppLovinAdEvents::SetReceiver(*this, "onAppLovinEventReceived");
}

void JRewardVideoHandler::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

bool JRewardVideoHandler::ShowInterstitailAdAppLovin() { return false; }

namespace {

constexpr const char* kNetwork = "AppLovin";

// The platform shows AppLovin's videos, so its events mark the views: a
// display begins one (a second display while it is up is the same view) and
// pays nothing, as nothing has been watched yet; the hidden event closes it;
// an approval pays once per view, before or after the close, and nothing
// when no AppLovin view was displayed (another network's video may be up).
void Displayed() {
  if (JAdController* c = JAdController::instance.get())
    if (!c->RewardViewOnScreen(kNetwork)) c->RewardedViewShown(kNetwork);
}

void Approved() { JAllCalls::CallBackVideoFrom(kNetwork); }

void Hidden() {
  if (JAdController* c = JAdController::instance.get()) c->RewardedViewEnded(kNetwork);
}

}  // namespace

// The order matters: "REWARDAPPROVEDINFO" contains "REWARDAPPROVED".
void JRewardVideoHandler::onAppLovinEventReceived(std::string ev) {
  auto has = [&ev](const char* s) { return ev.find(s) != std::string::npos; };
  if (has("REWARDAPPROVEDINFO")) Approved();
  else if (has("LOADEDREWARDED")) {
  } else if (has("LOADREWARDEDFAILED")) {
  } else if (has("HIDDENREWARDED")) Hidden();
  else if (has("REWARDAPPROVED")) Approved();
  else if (has("DISPLAYEDREWARDED")) Displayed();
}

BW_REFLECT(JRewardVideoHandler) {
  r.Method<&JRewardVideoHandler::ShowInterstitailAdAppLovin>("ShowInterstitailAdAppLovin")
      .Method<&JRewardVideoHandler::onAppLovinEventReceived>("onAppLovinEventReceived");
}
