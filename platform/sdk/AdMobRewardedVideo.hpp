#pragma once
// The AdMob-like SDK's single shared rewarded-video object: one video is
// loaded at a time for an ad unit given with each load, shown once, then
// loaded again on request. Subscribers are held with their owner, so a
// destroyed subscriber is never called. Events on the main thread.
#include <cstdint>
#include <string>

#include "platform/sdk/AdEvent.hpp"
#include "platform/sdk/AdMobAds.hpp"

namespace bw {

class AdMobRewardedVideo {
 public:
  static AdMobRewardedVideo& Instance();

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<> OnAdRewarded;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const;
  void Show();

  // Drops every subscriber and video (tests).
  void Reset();

 private:
  AdMobRewardedVideo() = default;
  uint64_t load_ = 0, show_ = 0;
  bool loaded_ = false;
};

}  // namespace bw
