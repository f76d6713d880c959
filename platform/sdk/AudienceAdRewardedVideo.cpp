/*
 * Turns the shared load and show results of AudienceAdObject into rewarded-video callbacks. A
 * video closed early brings Closed without Rewarded, so a game should pay out on the completion
 * callbacks and not on the close.
 */
#include "platform/sdk/AudienceAdRewardedVideo.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

AudienceAdRewardedVideo::AudienceAdRewardedVideo(std::string placementId)
    : AudienceAdObject(AdKind::Rewarded, std::move(placementId)) {}

void AudienceAdRewardedVideo::LoadAd() {
  Load([this](bool filled, const std::string& error) {
    if (filled) Call(RewardedVideoAdDidLoad);
    else Call(RewardedVideoAdDidFailWithError, error);
  });
}

bool AudienceAdRewardedVideo::Show() {
  return Begin([this](AdShowEvent ev) {
    switch (ev) {
      case AdShowEvent::Opened:
        Call(RewardedVideoAdWillLogImpression);
        break;
      case AdShowEvent::Clicked:
        Call(RewardedVideoAdDidClick);
        break;
      case AdShowEvent::Rewarded:
        // One event stands for both the viewing and the server's validation, so the two callbacks
        // come back to back.
        Call(RewardedVideoAdComplete);
        Call(RewardedVideoAdDidSucceed);
        break;
      case AdShowEvent::Failed:
        Call(RewardedVideoAdDidFail);
        break;
      case AdShowEvent::Closed:
        Call(RewardedVideoAdDidClose);
        Call(RewardedVideoAdActivityDestroyed);
        break;
      default:
        break;
    }
  });
}

}  // namespace bw
