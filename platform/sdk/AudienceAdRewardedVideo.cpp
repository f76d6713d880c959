#include "platform/sdk/AudienceAdRewardedVideo.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

namespace {
template <class F, class... A>
void Call(const F& f, A&&... a) {
  F copy = f;  // the callback may dispose or replace the object
  if (copy) copy(std::forward<A>(a)...);
}
}  // namespace

AudienceAdRewardedVideo::AudienceAdRewardedVideo(std::string placementId) : placement_(std::move(placementId)) {}

AudienceAdRewardedVideo::~AudienceAdRewardedVideo() {
  AdNetworks::CancelLoad(load_);
  AdNetworks::AbandonShow(show_);
}

bool AudienceAdRewardedVideo::IsValid() const {
  return loaded_ && !disposed_ && AdNetworks::IsReady(AdNetworks::kAudience, AdKind::Rewarded);
}

void AudienceAdRewardedVideo::Register(GameObject&) {}

void AudienceAdRewardedVideo::LoadAd() {
  if (disposed_ || load_) return;
  load_ = AdNetworks::StartLoad(AdNetworks::kAudience, AdKind::Rewarded, placement_, std::nullopt,
                                [this](bool filled, const std::string& error) {
                                  load_ = 0;
                                  loaded_ = filled;
                                  if (filled) Call(RewardedVideoAdDidLoad);
                                  else Call(RewardedVideoAdDidFailWithError, error);
                                });
}

bool AudienceAdRewardedVideo::Show() {
  if (!IsValid()) return false;
  show_ = AdNetworks::BeginShow(AdNetworks::kAudience, AdKind::Rewarded, [this](AdShowEvent ev) {
    if (disposed_ && ev != AdShowEvent::Closed) return;
    switch (ev) {
      case AdShowEvent::Opened: Call(RewardedVideoAdWillLogImpression); break;
      case AdShowEvent::Clicked: Call(RewardedVideoAdDidClick); break;
      case AdShowEvent::Rewarded:
        Call(RewardedVideoAdComplete);
        Call(RewardedVideoAdDidSucceed);
        break;
      case AdShowEvent::Failed: Call(RewardedVideoAdDidFail); break;
      case AdShowEvent::Closed:
        Call(RewardedVideoAdDidClose);
        Call(RewardedVideoAdActivityDestroyed);
        break;
      default: break;
    }
  });
  if (!show_) return false;
  loaded_ = false;
  return true;
}

void AudienceAdRewardedVideo::Dispose() {
  disposed_ = true;
  AdNetworks::CancelLoad(load_);
  load_ = 0;
}

}  // namespace bw
