/*
 * Subscribes to AppLovin events on creation, then searches each event text for known markers and
 * passes the rewarding ones to JAllCalls::CallBackVideo.
 */
#include "ads/JRewardVideoHandler.hpp"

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

// The order matters: "REWARDAPPROVEDINFO" contains "REWARDAPPROVED".
void JRewardVideoHandler::onAppLovinEventReceived(std::string ev) {
  // Matches the marker anywhere in the text, case-sensitively. The first match ends the chain, so
  // one event pays at most once.
  auto has = [&ev](const char* s) { return ev.find(s) != std::string::npos; };
  if (has("REWARDAPPROVEDINFO")) JAllCalls::CallBackVideo();
  else if (has("LOADEDREWARDED")) {
  } else if (has("LOADREWARDEDFAILED")) {
  } else if (has("HIDDENREWARDED")) {
  } else if (has("REWARDAPPROVED")) JAllCalls::CallBackVideo();
  else if (has("DISPLAYEDREWARDED")) JAllCalls::CallBackVideo();
}

BW_REFLECT(JRewardVideoHandler) {
  r.Method<&JRewardVideoHandler::ShowInterstitailAdAppLovin>("ShowInterstitailAdAppLovin")
      .Method<&JRewardVideoHandler::onAppLovinEventReceived>("onAppLovinEventReceived");
}
