#pragma once
// The services' scene objects (game services, notifications, analytics,
// sharing), each made inactive by the scene and woken by the ad
// controller's start-up: the first three only where ads are enabled on this
// device, sharing on every device. Lives on the persistent services object
// beside the facade, registered as JReceivers::servicesStart; absent
// objects are left null and logged when they would be woken.
#include <string_view>

#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class JServiceObjects : public bw::Component, public JServicesStartReceiver {
  BW_CLASS(JServiceObjects)
 public:
  bw::Ref<bw::GameObject> gameServices;
  bw::Ref<bw::GameObject> notifcation;
  bw::Ref<bw::GameObject> firebaseManager;
  bw::Ref<bw::GameObject> jFacebook;

  void OnCreate() override;
  void OnDestroy() override;

  // Wakes the game services, notifications and analytics, then registers the notification channels.
  void WakeWithAds() override;
  void WakeSharing() override;
  bw::GameObject* Object(std::string_view name) const override;
};
