#pragma once
// The simulated AdMob-like SDK: initialisation and the ad request. The ad
// objects are AdMobInterstitial, AdMobRewardedVideo and AdMobBanner.
#include <optional>
#include <string>

namespace bw {

// Built fresh for every load.
struct AdRequest {
  // Set only when the request asks for child-directed treatment; absent
  // means the request says nothing about it.
  std::optional<bool> tagForChildDirectedTreatment;
};

class AdMobAds {
 public:
  static void Initialize(const std::string& appId);
  static bool IsInitialized();
  static void Reset();
};

}  // namespace bw
