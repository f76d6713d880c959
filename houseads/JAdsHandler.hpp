#pragma once
// The house-ad presenter: shows and hides every house-ad page. This build
// only declares the operations the service facade forwards to.
#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"

class JAdsHandler : public bw::Component, public JHouseAdsReceiver {
  BW_CLASS(JAdsHandler)
 public:
  static bw::Ref<JAdsHandler> instance;

  void OnCreate() override;
  void OnDestroy() override;

  void ShowExitPage() override;
  void ShowExitPage2() override;
  void HideAll() override;
  void ShowCBannerAds() override;
  // True when the big house ad was shown.
  bool ShowCBigAds() override;
  void ShowNewsAds() override;
  bool IsNewsAdsAvailable() override;
  void ShowMoreGame() override;
  void ShowFreeCredit() override;
};
