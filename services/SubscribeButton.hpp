#pragma once
// A button that subscribes to the makers' channel through the facade
// (JAllCalls::OnYoutubeSubscribeClick). It listens to the free-credit
// page's subscribed event while enabled and switches its button off once
// the subscription was credited.
#include "platform/core/Component.hpp"

class SubscribeButton : public bw::Component {
  BW_CLASS(SubscribeButton)
 public:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  void SubscribeNow();  // the button's click
  void OnSubscribed();  // the event's listener

 private:
  int listener_ = 0;
};
