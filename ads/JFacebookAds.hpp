#pragma once
// The Audience Network adapter: interstitials (also standing in for the skip
// video) and rewarded videos, for users aged 14 or more only; a child user
// never gets this network's ads in that run. A new ad object is made for
// every load; the rewarded video reloads 2 s after each completed video.
#include <memory>

#include "platform/core/Component.hpp"

namespace bw {
class AudienceAdInterstitial;
class AudienceAdRewardedVideo;
}  // namespace bw

class JFacebookAds : public bw::Component {
  BW_CLASS(JFacebookAds)
 public:
  static bw::Ref<JFacebookAds> instance;

  std::unique_ptr<bw::AudienceAdRewardedVideo> rewardedVideoAd;
  bool isLoaded = false;  // a rewarded video is loaded and not yet offered
  bool didClose = false;  // the current rewarded video was closed
  bool isInitialize = false;
  bool isLoading = false;  // a rewarded-video request is outstanding
  bool isShownedRewarded = false;
  std::unique_ptr<bw::AudienceAdInterstitial> interstitialAd;
  bool isLoadingInt = false;
  bool isLoadedInt = false;
  bool didCloseInt = false;
  bool isShownedInterstitial = false;

  JFacebookAds();
  ~JFacebookAds() override;
  void OnCreate() override;
  void OnDestroy() override;

  void InitializeAll();
  bool ShowInterstitialAd();
  bool ShowRewardedVideo();
  void LoadInterstitial();
  void LoadRewardedVideo();

 private:
  static bool Adult();
};
