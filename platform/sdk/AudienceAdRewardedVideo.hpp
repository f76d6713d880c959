#pragma once
// An Audience-Network-like rewarded video for one placement: as the
// interstitial, plus the completion (the viewer earned the reward) and the
// server's validation of it. Callbacks run on the main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace bw {

class GameObject;

class AudienceAdRewardedVideo {
 public:
  explicit AudienceAdRewardedVideo(std::string placementId);
  ~AudienceAdRewardedVideo();
  AudienceAdRewardedVideo(const AudienceAdRewardedVideo&) = delete;
  AudienceAdRewardedVideo& operator=(const AudienceAdRewardedVideo&) = delete;

  std::function<void()> RewardedVideoAdDidLoad;
  std::function<void(const std::string&)> RewardedVideoAdDidFailWithError;
  std::function<void()> RewardedVideoAdWillLogImpression;
  std::function<void()> RewardedVideoAdDidClick;
  std::function<void()> RewardedVideoAdComplete;
  std::function<void()> RewardedVideoAdDidSucceed;  // server validated the reward
  std::function<void()> RewardedVideoAdDidFail;     // validation failed or no answer
  std::function<void()> RewardedVideoAdDidClose;
  std::function<void()> RewardedVideoAdActivityDestroyed;

  void Register(GameObject& owner);
  void LoadAd();
  bool IsValid() const;
  bool Show();
  void Dispose();

 private:
  std::string placement_;
  uint64_t load_ = 0, show_ = 0;
  bool loaded_ = false, disposed_ = false;
};

}  // namespace bw
