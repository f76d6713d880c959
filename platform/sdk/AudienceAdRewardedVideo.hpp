#pragma once
// An Audience-Network-like rewarded video for one placement: as the
// interstitial, plus the completion (the viewer earned the reward) and the
// server's validation of it. Callbacks run on the main thread.
#include <functional>
#include <string>

#include "platform/sdk/AudienceAdObject.hpp"

namespace bw {

class AudienceAdRewardedVideo : public AudienceAdObject {
 public:
  explicit AudienceAdRewardedVideo(std::string placementId);

  std::function<void()> RewardedVideoAdDidLoad;
  std::function<void(const std::string&)> RewardedVideoAdDidFailWithError;
  std::function<void()> RewardedVideoAdWillLogImpression;
  std::function<void()> RewardedVideoAdDidClick;
  std::function<void()> RewardedVideoAdComplete;
  std::function<void()> RewardedVideoAdDidSucceed;  // server validated the reward
  std::function<void()> RewardedVideoAdDidFail;     // validation failed or no answer
  std::function<void()> RewardedVideoAdDidClose;
  std::function<void()> RewardedVideoAdActivityDestroyed;

  void LoadAd();
  bool Show();
};

}  // namespace bw
