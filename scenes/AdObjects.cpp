#include "scenes/AdObjects.hpp"

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "ads/JFacebookAds.hpp"
#include "ads/JGoogleAds.hpp"
#include "ads/JRewardVideoHandler.hpp"
#include "ads/JUnityAds.hpp"
#include "houseads/JAdsHandler.hpp"
#include "platform/core/Engine.hpp"

void BuildAdObjects(bw::Engine& e) {
  if (JAdController::instance) return;
  bw::GameObject& root = e.CreateObject("JAdController");
  root.KeepAcrossLoads();
  root.AddComponent<JAdController>().defaultServerData = JAdController::PackagedDocument();
  root.AddComponent<AdsDataHelper>();

  bw::GameObject& adsParent = e.CreateObject("adsParent", &root.transform());
  e.CreateObject("JGoogleAds", &adsParent.transform()).AddComponent<JGoogleAds>();
  e.CreateObject("JUnityAds", &adsParent.transform()).AddComponent<JUnityAds>();
  e.CreateObject("JFacebookAds", &adsParent.transform()).AddComponent<JFacebookAds>();
  e.CreateObject("JRewardVideoHandler", &adsParent.transform()).AddComponent<JRewardVideoHandler>();
  adsParent.SetActive(false);

  auto& presenter = e.CreateObject("JAdsHandler", &root.transform()).AddComponent<JAdsHandler>();
  presenter.adsParent = &adsParent;
}
