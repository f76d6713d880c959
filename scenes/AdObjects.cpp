#include "scenes/AdObjects.hpp"

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "ads/JFacebookAds.hpp"
#include "ads/JGoogleAds.hpp"
#include "ads/JRewardVideoHandler.hpp"
#include "ads/JUnityAds.hpp"
#include "houseads/HouseAdsPages.hpp"
#include "houseads/JAdsHandler.hpp"
#include "platform/core/Engine.hpp"

namespace {
// The presenter made here: its instance field is set only once the scene
// that builds it has been constructed, and that scene's pages look for it.
bw::Ref<JAdsHandler> builtPresenter;
}  // namespace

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

  // The house ads live on an object of their own that survives scene loads.
  JAdsHandler& presenter = JAdsHandler::instance ? *JAdsHandler::instance : HouseAdsPages::Build(e);
  presenter.adsParent = &adsParent;
  builtPresenter = &presenter;
}

bw::GameObject* ExitPage2Card() {
  JAdsHandler* h = JAdsHandler::instance ? JAdsHandler::instance.get() : builtPresenter.get();
  bw::GameObject* page = h ? h->exitpage2.get() : nullptr;
  if (!page) return nullptr;
  for (bw::Transform* t : page->transform().children())
    if (t->gameObject().name() == "Card") return &t->gameObject();
  return nullptr;
}
