#pragma once
// The house-ad presenter: shows and hides every house-ad page. This build
// only declares the operations the service facade forwards to.
#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class JAdsHandler : public bw::Component, public JHouseAdsReceiver, public JAdsStartReceiver {
  BW_CLASS(JAdsHandler)
 public:
  static bw::Ref<JAdsHandler> instance;
  // The objects the ad controller wakes once ads are enabled (scene references).
  bw::Ref<bw::GameObject> adsParent;
  bw::Ref<bw::GameObject> gameServices;
  bw::Ref<bw::GameObject> notifcation;
  bw::Ref<bw::GameObject> firebaseManager;
  bw::Ref<bw::GameObject> jFacebook;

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

  void InitializeHouseAds() override;
  Objects StartObjects() override;
};
