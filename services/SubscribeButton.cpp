/*
 * Switches its button off in two cases: at start, if the facade already reports the channel as
 * subscribed, and later, when the subscribed event arrives. OnEnable keeps the listener's id so
 * that OnDisable can remove exactly that listener. An object without a Button is left alone.
 */
#include "services/SubscribeButton.hpp"

#include "ads/JAllCalls.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/device/Log.hpp"
#include "platform/ui/Button.hpp"
#include "services/JFreeCredit.hpp"

void SubscribeButton::OnEnable() {
  // The event holds a Ref rather than a bare pointer, so a call after the component is gone does
  // nothing.
  bw::Ref<SubscribeButton> self(this);
  listener_ = JFreeCredit::OnSubscribed.Add([self] {
    if (SubscribeButton* b = self.get()) b->OnSubscribed();
  });
  bw::Log::Info("Subscribed Event Added");
}

void SubscribeButton::OnStart() {
  if (JAllCalls::instance && JAllCalls::IsSubscribeChannel())
    if (bw::Button* b = GetComponent<bw::Button>()) b->interactable = false;
}

void SubscribeButton::OnDisable() {
  JFreeCredit::OnSubscribed.Remove(listener_);
  listener_ = 0;
  bw::Log::Info("Subscribed Event Removed");
}

void SubscribeButton::SubscribeNow() { JAllCalls::OnYoutubeSubscribeClick(); }

void SubscribeButton::OnSubscribed() {
  if (bw::Button* b = GetComponent<bw::Button>()) b->interactable = false;
}

BW_REFLECT(SubscribeButton) {
  r.Method<&SubscribeButton::SubscribeNow>("SubscribeNow").Method<&SubscribeButton::OnSubscribed>("OnSubscribed");
}
