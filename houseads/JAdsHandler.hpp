#pragma once
// The house-ad presenter: shows and hides every house-ad page. This build
// only declares the operations the service facade forwards to.
#include "platform/core/Component.hpp"

class JAdsHandler : public bw::Component {
  BW_CLASS(JAdsHandler)
 public:
  static bw::Ref<JAdsHandler> instance;

  void OnCreate() override;

  void ShowExitPage();
  void ShowExitPage2();
  void HideAll();
  void ShowCBannerAds();
  // True when the big house ad was shown.
  bool ShowCBigAds();
  void ShowNewsAds();
  bool IsNewsAdsAvailable();
  void ShowMoreGame();
  void ShowFreeCredit();
};
