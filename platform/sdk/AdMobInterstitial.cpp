/*
 * Takes one ad from request to show through AdNetworks, whose callbacks become the public events.
 * load_ is nonzero while a request is pending, and loaded_ holds from a fill until a show begins,
 * so each show needs a fresh load.
 */
#include "platform/sdk/AdMobInterstitial.hpp"

namespace bw {

AdMobInterstitial::AdMobInterstitial(std::string unitId, AdKind kind) : unit_(std::move(unitId)), kind_(kind) {}

AdMobInterstitial::~AdMobInterstitial() {
  // Both callbacks hold this and are dropped before the object goes.
  AdNetworks::CancelLoad(load_);
  AdNetworks::AbandonShow(show_);
}

bool AdMobInterstitial::IsLoaded() const {
  return loaded_ && !destroyed_ && AdNetworks::IsReady(AdNetworks::kAdMob, kind_);
}

void AdMobInterstitial::LoadAd(const AdRequest& request) {
  if (destroyed_ || load_) return;
  load_ = AdNetworks::StartLoad(AdNetworks::kAdMob, kind_, unit_, request.tagForChildDirectedTreatment,
                                [this](bool filled, const std::string& error) {
                                  load_ = 0;
                                  loaded_ = filled;
                                  if (filled) OnAdLoaded.Raise();
                                  else OnAdFailedToLoad.Raise(error);
                                });
}

void AdMobInterstitial::Show() {
  if (!IsLoaded()) return;
  show_ = AdNetworks::BeginShow(AdNetworks::kAdMob, kind_, [this](AdShowEvent ev) {
    if (ev == AdShowEvent::Opened) OnAdOpening.Raise();
    if (ev == AdShowEvent::LeftApplication) OnAdLeavingApplication.Raise();
    if (ev == AdShowEvent::Closed) OnAdClosed.Raise();
  });
  // BeginShow returns 0 while another ad is on screen; the ad then stays loaded and Show can be
  // tried again.
  if (show_) loaded_ = false;
}

void AdMobInterstitial::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Only the load is cancelled. An ad already on screen can still raise its close event until the
  // destructor abandons the show.
  AdNetworks::CancelLoad(load_);
  load_ = 0;
}

}  // namespace bw
