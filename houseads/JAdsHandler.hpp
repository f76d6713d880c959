#pragma once
// The house-ad presenter: puts the makers' own promotions on screen (the
// exit page, the second exit page, the more-games page, the news page, the
// big house ad, the small house ad and the free-credit page), all children
// of one ads canvas drawn over the game by its own camera. It decides
// nothing about timing or networks: the facade forwards the game's requests
// here, and each show checks the configuration's switches and the readiness
// of the house-ad components first.
//
// Lives on one object with BigAd2017, SmallAd2017 and JMoreGameList; that
// object survives scene loads, so one presenter serves the whole run.
#include <string>
#include <string_view>
#include <vector>

#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

class BigAd2017;
class SmallAd2017;
class JMoreGameList;

class JAdsHandler : public bw::Component, public JHouseAdsReceiver, public JAdsStartReceiver {
  BW_CLASS(JAdsHandler)
 public:
  static bw::Ref<JAdsHandler> instance;

  bw::Ref<bw::Canvas> canvas_Ads;  // enabled while a house-ad page is up
  bw::Ref<BigAd2017> _bigAd2017;   // found on this object when created
  bw::Ref<SmallAd2017> _smallAd2017;
  bw::Ref<JMoreGameList> _moreGame2017;
  // The ad network adapters' parent, switched on by the ad controller (scene).
  bw::Ref<bw::GameObject> adsParent;
  bool isShowing = false;  // a page was put up and not yet released
  bw::Ref<bw::GameObject> exitPage;
  bw::Ref<bw::GameObject> bigAd;
  bw::Ref<bw::GameObject> smallAd;
  bw::Ref<bw::GameObject> camera_Ads;
  bw::Ref<bw::GameObject> exitpage2;
  bw::Ref<bw::GameObject> freeCreditPage;
  bw::Ref<bw::GameObject> newsAdsAvailable;
  bw::Ref<bw::GameObject> newsAdsUnAvailable;
  std::vector<bw::Ref<bw::GameObject>> moreGameContent;
  std::vector<bw::Ref<bw::GameObject>> exitPageInfoContent;
  std::string closeUrl;  // opened by the big ad's first close press; set by BigAd2017::ShowBigAd
  int noOfTimeClose = 0; // close presses redirected to the store; never reset in a run

  void OnCreate() override;
  void OnDestroy() override;

  void ShowExitPage() override;
  void ShowExitPage2() override;
  void ShowMoreGame() override;
  bool CanshowMoreGames();
  void ShowNewsAds() override;
  bool IsNewsAdsAvailable() override;
  bool CanShowNewsAds();
  void OnCloseNewsAds();
  // True when the big house ad was shown.
  bool ShowCBigAds() override;
  void OnCloseBigAd();
  void ShowCBannerAds() override;
  void ChangePositionOfCBanner(std::string type);
  void ShowFreeCredit() override;
  void HideAll() override;
  void HideAllToShow();
  void HideMoreGame();
  void OnShowInfoExitPage();
  void OpenAppStore();
  void ResetIsShowing();
  // The exit page's quit button.
  void QuitGame();

  // The ad controller's start-up: the big house ad, then the catalogue.
  void InitializeHouseAds() override;
  bw::GameObject* AdsParent() override { return adsParent.get(); }

  // The services' objects, held by the services (JServiceObjects); read
  // here for the names the presenter always showed them under.
  bw::GameObject* GameServicesObject() const { return ServiceObject("gameServices"); }
  bw::GameObject* NotificationObject() const { return ServiceObject("notifcation"); }
  bw::GameObject* AnalyticsObject() const { return ServiceObject("firebaseManager"); }
  bw::GameObject* SharingObject() const { return ServiceObject("jFacebook"); }

 private:
  static bw::GameObject* ServiceObject(std::string_view name);
  void PutUp(bw::GameObject* page);
  void ShowAdsLayer(bool on);
};
