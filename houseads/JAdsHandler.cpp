/*
 * Guards, shows and takes down the house-ad pages, which share one canvas and one camera. The
 * gated pages first test the configuration and a sibling component's readiness, then call
 * HideAllToShow to clear the screen, and then PutUp to switch the page, canvas and camera on. That
 * order matters, because HideAllToShow switches off the same canvas and camera. HideAll takes
 * things down again and releases isShowing a moment later.
 */
#include "houseads/JAdsHandler.hpp"

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "ads/JAds.hpp"
#include "houseads/BigAd2017.hpp"
#include "houseads/JMoreGameList.hpp"
#include "houseads/SmallAd2017.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/RectTransform.hpp"

bw::Ref<JAdsHandler> JAdsHandler::instance;

namespace {

// Where "Fail" and "Com" pages want the small ad, in canvas units.
constexpr bw::Vec2 kCBannerOnResultPages{115, -47};

// An empty reference is skipped, so a page the scene does not provide needs no test at the call
// sites.
void SetActive(const bw::Ref<bw::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

// The sibling components are looked up once, here; the methods below test them for null before
// use.
void JAdsHandler::OnCreate() {
  instance = this;
  _bigAd2017 = GetComponent<BigAd2017>();
  _smallAd2017 = GetComponent<SmallAd2017>();
  _moreGame2017 = GetComponent<JMoreGameList>();
  JReceivers::houseAds.Set(*this, *this);
  JReceivers::adsStart.Set(*this, *this);
}

void JAdsHandler::OnDestroy() {
  JReceivers::houseAds.Clear(*this);
  JReceivers::adsStart.Clear(*this);
  // Cleared only while it still points here, so destroying an old presenter does not wipe out a
  // newer one that has taken over.
  if (instance.get() == this) instance.reset();
}

// ---- showing and hiding

void JAdsHandler::ShowAdsLayer(bool on) {
  if (canvas_Ads) canvas_Ads->SetEnabled(on);
  SetActive(camera_Ads, on);
}

// A null page means the caller switches its own content, as the more-games and news pages do; only
// the layer and isShowing are handled then.
void JAdsHandler::PutUp(bw::GameObject* page) {
  if (page) page->SetActive(true);
  ShowAdsLayer(true);
  isShowing = true;
}

// Also hides the ad network's banner, so it does not stay up beside a house ad. isShowing is left
// alone; PutUp sets it.
void JAdsHandler::HideAllToShow() {
  if (JAdController::instance) JAdController::instance->HideBanner();
  HideMoreGame();
  for (auto* o : {&smallAd, &bigAd, &exitPage, &exitpage2, &camera_Ads}) SetActive(*o, false);
  if (canvas_Ads) canvas_Ads->SetEnabled(false);
  SetActive(newsAdsUnAvailable, false);
  SetActive(newsAdsAvailable, false);
}

void JAdsHandler::HideMoreGame() {
  for (auto& o : moreGameContent) SetActive(o, false);
}

// isExitPicReady is set only after the list pictures have been worked through, so an early request
// does nothing and leaves the screen as it was.
void JAdsHandler::ShowExitPage() {
  AdsDataHelper* config = AdsDataHelper::instance.get();
  if (!_moreGame2017 || !_moreGame2017->isExitPicReady || !config || !config->exitGame.showAds) return;
  HideAllToShow();
  PutUp(exitPage.get());
}

void JAdsHandler::ShowExitPage2() {
  // The exit switch, not the more-games switch, governs this page too.
  AdsDataHelper* config = AdsDataHelper::instance.get();
  // isMoreGameReady means at least one list picture arrived, which is enough for this page to have
  // a filled slot or more to offer.
  if (!_moreGame2017 || !_moreGame2017->isMoreGameReady || !config || !config->exitGame.showAds) return;
  HideAllToShow();
  PutUp(exitpage2.get());
}

bool JAdsHandler::CanshowMoreGames() {
  AdsDataHelper* config = AdsDataHelper::instance.get();
  // The first list entry's switch speaks for the whole page: with three games and only the first
  // switched off, the answer is false. The empty test must come before front().
  return _moreGame2017 && _moreGame2017->isMoreGameReady && config && !config->moreGameList.empty() &&
         config->moreGameList.front().showAds;
}

void JAdsHandler::ShowMoreGame() {
  // Without a page to show, the request goes to the store address instead, and neither the screen
  // nor isShowing changes.
  if (!CanshowMoreGames()) {
    bw::Device::OpenURL(JAds::moreGameUrlAndroid());
    return;
  }
  HideAllToShow();
  for (auto& o : moreGameContent) SetActive(o, true);
  PutUp(nullptr);
}

// The list must have an entry even though the switch read here is the big ad's own.
bool JAdsHandler::IsNewsAdsAvailable() {
  AdsDataHelper* config = AdsDataHelper::instance.get();
  return config && !config->moreGameList.empty() && config->bigAdGame.showAds && _bigAd2017 && _bigAd2017->canShow;
}

bool JAdsHandler::CanShowNewsAds() { return IsNewsAdsAvailable(); }

// Something is put up either way: the unavailable page stands in when there is no big ad to offer.
void JAdsHandler::ShowNewsAds() {
  HideAllToShow();
  PutUp(nullptr);
  SetActive(IsNewsAdsAvailable() ? newsAdsAvailable : newsAdsUnAvailable, true);
}

void JAdsHandler::OnCloseNewsAds() { HideAllToShow(); }

bool JAdsHandler::ShowCBigAds() {
  if (!IsNewsAdsAvailable()) return false;
  // A big house ad counts as an interstitial for the ad timing.
  if (JAdController::instance) JAdController::instance->previousTimeu = static_cast<float>(gameObject().engine().time());
  HideAllToShow();
  // ShowBigAd sets closeUrl, so it runs before the page and its close button appear. The pointer
  // needs no test here, since IsNewsAdsAvailable has made it.
  _bigAd2017->ShowBigAd();
  PutUp(bigAd.get());
  return true;
}

// The first close press of a run opens closeUrl, raises the counter from 0 to 1 and leaves the
// page up; the second press hides it. As the counter is not reset, later big ads close at the
// first press. While canclickable is false a press just closes and is not counted.
void JAdsHandler::OnCloseBigAd() {
  if (noOfTimeClose > 0 || !_bigAd2017 || !_bigAd2017->canclickable) {
    HideAll();
    return;
  }
  ++noOfTimeClose;
  bw::Device::OpenURL(closeUrl);
}

// Goes round PutUp on purpose of the flag: the small ad leaves isShowing unchanged, so it does not
// count as a page.
void JAdsHandler::ShowCBannerAds() {
  AdsDataHelper* config = AdsDataHelper::instance.get();
  if (!_smallAd2017 || !_smallAd2017->canShow || !config || !config->showCBanner) return;
  HideAllToShow();
  SetActive(smallAd, true);
  ShowAdsLayer(true);
}

void JAdsHandler::ChangePositionOfCBanner(std::string type) {
  // Any other type leaves the picture where it is; it does not move it back after an earlier
  // "Fail" or "Com".
  if (type != "Fail" && type != "Com") return;
  if (!_smallAd2017 || !_smallAd2017->adPic) return;
  if (auto* rt = _smallAd2017->adPic->GetComponent<bw::RectTransform>()) rt->SetAnchoredPosition(kCBannerOnResultPages);
}

// Has no switch or readiness test and does not clear the screen first.
void JAdsHandler::ShowFreeCredit() { PutUp(freeCreditPage.get()); }

void JAdsHandler::HideAll() {
  HideMoreGame();
  SetActive(smallAd, false);
  if (_smallAd2017) _smallAd2017->DeTween();
  for (auto* o : {&bigAd, &exitPage, &camera_Ads}) SetActive(*o, false);
  if (canvas_Ads) canvas_Ads->SetEnabled(false);
  SetActive(freeCreditPage, false);
  // isShowing stays true for another quarter second after the pages are gone. The method is named
  // by string, so renaming it means changing this line too.
  Invoke("ResetIsShowing", 0.25f);
}

void JAdsHandler::ResetIsShowing() { isShowing = false; }

void JAdsHandler::QuitGame() { bw::Device::RequestQuit(); }

// The first entry decides for all, so a mixed set ends up in one state. An entry under an inactive
// parent counts as off, and so does an empty first reference.
void JAdsHandler::OnShowInfoExitPage() {
  if (exitPageInfoContent.empty()) return;
  const bw::GameObject* first = exitPageInfoContent.front().get();
  bool on = !(first && first->activeInHierarchy());
  for (auto& o : exitPageInfoContent) SetActive(o, on);
}

void JAdsHandler::OpenAppStore() { bw::Device::OpenURL(JAds::moreGameUrlIOS()); }

// ---- the ad controller's start-up

void JAdsHandler::InitializeHouseAds() {
  if (_bigAd2017) _bigAd2017->Initialize();
  if (_moreGame2017) _moreGame2017->Initialize();
}

// Asked anew on each call instead of being stored, so the answer follows whichever services are
// registered at that moment.
bw::GameObject* JAdsHandler::ServiceObject(std::string_view name) {
  const JServicesStartReceiver* services = JReceivers::servicesStart.get();
  return services ? services->Object(name) : nullptr;
}

// These strings are the names used from outside the class, so their spelling has to stay,
// "notifcation" included. The four service objects are listed as fields but are read through
// getters.
BW_REFLECT(JAdsHandler) {
  r.Method<&JAdsHandler::ShowExitPage>("ShowExitPage")
      .Method<&JAdsHandler::ShowExitPage2>("ShowExitPage2")
      .Method<&JAdsHandler::ShowMoreGame>("ShowMoreGame")
      .Method<&JAdsHandler::CanshowMoreGames>("CanshowMoreGames")
      .Method<&JAdsHandler::ShowNewsAds>("ShowNewsAds")
      .Method<&JAdsHandler::IsNewsAdsAvailable>("IsNewsAdsAvailable")
      .Method<&JAdsHandler::CanShowNewsAds>("CanShowNewsAds")
      .Method<&JAdsHandler::OnCloseNewsAds>("OnCloseNewsAds")
      .Method<&JAdsHandler::ShowCBigAds>("ShowCBigAds")
      .Method<&JAdsHandler::OnCloseBigAd>("OnCloseBigAd")
      .Method<&JAdsHandler::ShowCBannerAds>("ShowCBannerAds")
      .Method<&JAdsHandler::ChangePositionOfCBanner>("ChangePositionOfCBanner")
      .Method<&JAdsHandler::ShowFreeCredit>("ShowFreeCredit")
      .Method<&JAdsHandler::HideAll>("HideAll")
      .Method<&JAdsHandler::HideAllToShow>("HideAllToShow")
      .Method<&JAdsHandler::HideMoreGame>("HideMoreGame")
      .Method<&JAdsHandler::OnShowInfoExitPage>("OnShowInfoExitPage")
      .Method<&JAdsHandler::OpenAppStore>("OpenAppStore")
      .Method<&JAdsHandler::ResetIsShowing>("ResetIsShowing")
      .Method<&JAdsHandler::QuitGame>("QuitGame")
      .Method<&JAdsHandler::InitializeHouseAds>("InitializeHouseAds")
      .Field<&JAdsHandler::isShowing>("isShowing")
      .Field<&JAdsHandler::adsParent>("adsParent")
      .Field<&JAdsHandler::GameServicesObject>("gameServices")
      .Field<&JAdsHandler::NotificationObject>("notifcation")
      .Field<&JAdsHandler::AnalyticsObject>("firebaseManager")
      .Field<&JAdsHandler::SharingObject>("jFacebook")
      .Field<&JAdsHandler::closeUrl>("closeUrl")
      .Field<&JAdsHandler::noOfTimeClose>("noOfTimeClose")
      .Field<&JAdsHandler::exitPage>("exitPage")
      .Field<&JAdsHandler::exitpage2>("exitpage2")
      .Field<&JAdsHandler::bigAd>("bigAd")
      .Field<&JAdsHandler::smallAd>("smallAd")
      .Field<&JAdsHandler::freeCreditPage>("freeCreditPage");
}
