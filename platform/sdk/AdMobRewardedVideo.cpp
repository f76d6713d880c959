/*
 * Runs the shared rewarded video's cycle of load, show and load again, turning AdNetworks
 * callbacks into events for its subscribers. load_ marks a pending request and loaded_ a video
 * waiting to be shown.
 */
#include "platform/sdk/AdMobRewardedVideo.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

AdMobRewardedVideo& AdMobRewardedVideo::Instance() {
  static AdMobRewardedVideo video;
  return video;
}

bool AdMobRewardedVideo::IsLoaded() const {
  return loaded_ && AdNetworks::IsReady(AdNetworks::kAdMob, AdKind::Rewarded);
}

void AdMobRewardedVideo::LoadAd(const AdRequest& request, const std::string& unitId) {
  // A waiting video blocks further loads, even for another unit id, until a show uses it up.
  if (load_ || loaded_) return;
  load_ = AdNetworks::StartLoad(AdNetworks::kAdMob, AdKind::Rewarded, unitId, request.tagForChildDirectedTreatment,
                                [this](bool filled, const std::string& error) {
                                  load_ = 0;
                                  loaded_ = filled;
                                  if (filled) OnAdLoaded.Raise();
                                  else OnAdFailedToLoad.Raise(error);
                                });
}

void AdMobRewardedVideo::Show() {
  if (!IsLoaded()) return;
  show_ = AdNetworks::BeginShow(AdNetworks::kAdMob, AdKind::Rewarded, [this](AdShowEvent ev) {
    switch (ev) {
      case AdShowEvent::Opened: OnAdOpening.Raise(); break;
      case AdShowEvent::Started: OnAdStarted.Raise(); break;
      case AdShowEvent::Rewarded: OnAdRewarded.Raise(); break;
      case AdShowEvent::LeftApplication: OnAdLeavingApplication.Raise(); break;
      case AdShowEvent::Closed: OnAdClosed.Raise(); break;
      // Clicks and failures have no event here and are dropped.
      default: break;
    }
  });
  // Kept loaded when BeginShow returns 0 because another ad is up.
  if (show_) loaded_ = false;
}

void AdMobRewardedVideo::Reset() {
  // Cancelled first, so no callback from the old load or show reaches subscribers added after the
  // reset.
  AdNetworks::CancelLoad(load_);
  AdNetworks::AbandonShow(show_);
  load_ = show_ = 0;
  loaded_ = false;
  for (auto* e : {&OnAdLoaded, &OnAdOpening, &OnAdStarted, &OnAdRewarded, &OnAdClosed, &OnAdLeavingApplication})
    e->Clear();
  // Cleared apart from the loop, since its handlers take a string and its type differs.
  OnAdFailedToLoad.Clear();
}

}  // namespace bw
