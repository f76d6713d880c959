#pragma once
// The ad controller: fetches the ad configuration, gates page ads by interval
// and dispatches them to the networks. This build only declares the
// operations the service facade forwards to; each logs what it was asked.
#include <string>

#include "platform/core/Component.hpp"

class JAdController : public bw::Component {
  BW_CLASS(JAdController)
 public:
  static bw::Ref<JAdController> instance;
  // Ads switched off for this app version by the configuration's version rule.
  static bool IsAdsdisable;
  // Game time of the last shown ad; the shared interval timer starts here.
  float previousTimeu = 0.f;
  // Base address of the house-ad pictures, ending in "/mobilegames/datagames/imgads/".
  std::string imagePathUrl;

  void OnCreate() override;

  // Waits a random delay in [xval, yval] seconds, then asks for the page ad.
  bw::Sequence ShowAdWith(std::string page, float xval, float yval);
  void ShowBanner();
  void HideBanner();
  void ShowLoadingAds();
  void ShowDirectAds();
  void ShowRewardedVideo();
};
