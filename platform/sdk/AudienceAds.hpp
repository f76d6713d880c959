#pragma once
// The simulated Audience-Network-like SDK: initialisation. Its ad objects are
// AudienceAdInterstitial and AudienceAdRewardedVideo.
namespace bw {

class AudienceAds {
 public:
  static void Initialize();
  static bool IsInitialized();
  static void Reset();
};

}  // namespace bw
