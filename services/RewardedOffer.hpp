#pragma once
// A rewarded-video offer that is made only when a video can be had. On a
// page that offers one (the save-me page), it hides the offer's button and
// shows in its place why there is no video, while the page is up:
//   - no consent: the networks start only once the privacy page stored
//     "IsAccepted" (a player who signed in or played as a guest never did);
//   - no network can ever fill: ads off for this version
//     or this device, the configuration's rewarded-video switch off, or no
//     network adapter live.
// A network that is live but has no video at the moment still gets asked
// (it may fill next time); its refusal is the ad controller's toast. A scene
// without an ad controller (a bare level run) offers the video as before.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

class RewardedOffer : public bw::Component {
  BW_CLASS(RewardedOffer)
 public:
  bw::Ref<bw::GameObject> offerButton;  // the WATCH VIDEO button
  bw::Ref<bw::Text> reason;             // shown instead of it, with the why

  // Checked every frame the page is up: consent or the services may arrive meanwhile.
  void OnUpdate() override;

  // Why a rewarded video cannot be had now; empty when it can be asked for.
  static std::string WhyNoVideo();
};
