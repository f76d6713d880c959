#pragma once
// The AppLovin adapter: it never shows an ad; it only turns the AppLovin
// rewarded-video event texts that the platform delivers to it by name into
// the facade's reward callback.
#include <string>

#include "platform/core/Component.hpp"

class JRewardVideoHandler : public bw::Component {
  BW_CLASS(JRewardVideoHandler)
 public:
  static bw::Ref<JRewardVideoHandler> instance;

  void OnCreate() override;
  void OnDestroy() override;

  bool ShowInterstitailAdAppLovin();
  void onAppLovinEventReceived(std::string ev);
};
