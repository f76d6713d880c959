#pragma once
// The AdMob adapter: interstitials, the skip video (an interstitial-video
// unit), the rewarded video (the SDK's shared object) and the banner. Each
// show answers at once whether an ad went up; when none was ready it starts
// loading one for the next request. A watched rewarded video is reported
// through the facade. Requests for a user aged 13 or less are tagged for
// child-directed treatment; other requests leave the tag unset.
#include <memory>
#include <string>

#include "platform/core/Component.hpp"

namespace bw {
class AdMobBanner;
class AdMobInterstitial;
class AdMobRewardedVideo;
struct AdRequest;
}  // namespace bw

class JGoogleAds : public bw::Component {
  BW_CLASS(JGoogleAds)
 public:
  static bw::Ref<JGoogleAds> instance;

  std::string appId;
  std::unique_ptr<bw::AdMobBanner> bannerView;
  std::string bannerId;
  std::string interstitialUnityId;
  std::string rewardedUnitId;
  bool isInterstitialAdLoading = false;
  std::unique_ptr<bw::AdMobInterstitial> interstitial;
  bw::AdMobRewardedVideo* rewardBasedVideo = nullptr;
  bool isRewardedVideoLoading = false;
  std::unique_ptr<bw::AdMobInterstitial> interstitialSkipVideo;
  bool isSkipVideoAdLoading = false;

  JGoogleAds();
  ~JGoogleAds() override;
  void OnCreate() override;
  void OnDestroy() override;

  void InitializeAll();
  void CreateBanner();
  void ShowBanner();
  void HideBanner();
  bool ShowInterstitialAd();
  bool ShowSkipVideo();
  bool ShowRewardedVideo();

  void InitializeInterstisial();
  void InitializeRewardedVideo();
  void InitializeSkipVideo();
  void RequestBanner();

  void HandleOnIntAdLoaded();
  void HandleOnIntAdFailedToLoad(const std::string& message);
  void HandleOnIntAdOpened();
  void HandleOnIntAdClosed();
  void HandleOnIntAdLeavingApplication();
  void HandleOnAdLoadedVideo();
  void HandleOnAdFailedToLoadVideo(const std::string& message);
  void HandleOnAdOpenedVideo();
  void HandleOnAdClosedVideo();
  void HandleOnAdLeavingApplicationVideo();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void HandleOnBannerAdLoaded();
  void HandleOnBannerAdFailedToLoad(const std::string& message);
  void HandleOnBannerAdOpened();
  void HandleOnBannerAdClosed();
  void HandleOnBannerAdLeavingApplication();

 private:
  // A fresh request, tagged for a child user.
  static bw::AdRequest NewRequest();
  bool rewardedSubscribed_ = false;
};
