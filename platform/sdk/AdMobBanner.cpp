/*
 * Combines three flags, loaded, shown and destroyed, into one visibility and reports it to
 * AdNetworks after each change. A load's answer clears load_, which lets LoadAd start another.
 */
#include "platform/sdk/AdMobBanner.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

AdMobBanner::AdMobBanner(std::string unitId, Size, Position) : unit_(std::move(unitId)) {}

AdMobBanner::~AdMobBanner() {
  // The pending callback holds this, so it must not outlive the banner.
  AdNetworks::CancelLoad(load_);
  if (IsVisible()) AdNetworks::SetBanner(AdNetworks::kAdMob, false);
}

void AdMobBanner::LoadAd(const AdRequest& request) {
  if (destroyed_ || load_) return;
  load_ = AdNetworks::StartLoad(AdNetworks::kAdMob, AdKind::Banner, unit_, request.tagForChildDirectedTreatment,
                                [this](bool filled, const std::string& error) {
                                  load_ = 0;
                                  // A failed reload leaves loaded_ alone, so a banner filled
                                  // earlier stays up.
                                  if (filled) loaded_ = true;
                                  // Visibility is reported before the handlers run, so they see
                                  // the new state.
                                  Update();
                                  if (filled) OnAdLoaded.Raise();
                                  else OnAdFailedToLoad.Raise(error);
                                });
}

void AdMobBanner::Show() {
  shown_ = true;
  Update();
}

void AdMobBanner::Hide() {
  shown_ = false;
  Update();
}

void AdMobBanner::Destroy() {
  destroyed_ = true;
  AdNetworks::CancelLoad(load_);
  load_ = 0;
  Update();
}

void AdMobBanner::Update() { AdNetworks::SetBanner(AdNetworks::kAdMob, IsVisible()); }

}  // namespace bw
