#pragma once
// The engine-vendor network adapter: interstitials, skip videos and rewarded
// videos from named placements ("display", "video", zoneId). The network
// keeps its placements loaded by itself; this adapter never asks for a load.
// Users aged 13 or less get the kids game id.
#include <string>

#include "platform/core/Component.hpp"

class JUnityAds : public bw::Component {
  BW_CLASS(JUnityAds)
 public:
  enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
  static bw::Ref<JUnityAds> instance;

  std::string zoneId = "rewardedVideo";     // the rewarded placement
  std::string zoneIdNonRewarded = "video";  // kept for the framework's callers; not read
  std::string gameId;
  bool isInitialized = false;

  void OnCreate() override;
  void OnDestroy() override;

  // Marks the adapter initialised at once; the network itself starts only
  // while ads are enabled on this device.
  void Initialize();
  bool ShowInterstitialAd();
  bool ShowSkipVideoAd();
  bool ShowRewardedVideo();
  // The rewarded video's result: Finished pays through the facade.
  void HandleShowResults(ShowResult result);
};
