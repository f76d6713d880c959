/*
 * Serves a banner, an interstitial, a skip video and a rewarded video from AdMob, with every
 * request built by NewRequest. InitializeAll starts the SDK and requests the interstitial and the
 * rewarded video; the skip video and the banner are requested when their show methods find none.
 * The show methods of the three full-screen kinds return true after showing a loaded ad; otherwise
 * they return false and start a load, unless a loading flag says one is under way. Event handlers
 * clear those flags, and the rewarded ones also report to JAllCalls and JAdController.
 */
#include "ads/JGoogleAds.hpp"

#include "ads/JAdController.hpp"
#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/AdMobAds.hpp"
#include "platform/sdk/AdMobBanner.hpp"
#include "platform/sdk/AdMobInterstitial.hpp"
#include "platform/sdk/AdMobRewardedVideo.hpp"

bw::Ref<JGoogleAds> JGoogleAds::instance;

JGoogleAds::JGoogleAds() = default;
JGoogleAds::~JGoogleAds() = default;

void JGoogleAds::OnCreate() { instance = this; }

void JGoogleAds::OnDestroy() {
  // A component created later may already have taken the static reference; then it is left alone.
  if (instance.get() == this) instance.reset();
}

bw::AdRequest JGoogleAds::NewRequest() {
  bw::AdRequest r;
  // Ages up to and including 13 get the child-directed tag and 14 does not, the same boundary as
  // JFacebookAds::Adult. There a child gets no ads; here the request is still made, but tagged.
  if (JAllCalls::GetAge() <= 13) r.tagForChildDirectedTreatment = true;
  return r;
}

void JGoogleAds::InitializeAll() {
  appId = JAds::googleAndroidAppId();
  // The SDK is initialized before the two calls at the end of this method send their first
  // requests.
  bw::AdMobAds::Initialize(appId);
  interstitialUnityId = JAds::googleAndroidInterestitialId();
  rewardedUnitId = JAds::googleAndroidRewardedVideoId();
  InitializeInterstisial();
  InitializeRewardedVideo();
}

// ---- interstitial

void JGoogleAds::InitializeInterstisial() {
  interstitialUnityId = JAds::googleAndroidInterestitialId();
  // Each request gets a new object, and the assignment destroys the previous one. The handlers
  // therefore have to be added every time, and before LoadAd so that they are in place for its
  // result.
  interstitial = std::make_unique<bw::AdMobInterstitial>(interstitialUnityId);
  interstitial->OnAdLoaded.Add(this, [this] { HandleOnIntAdLoaded(); });
  interstitial->OnAdFailedToLoad.Add(this, [this](const std::string& m) { HandleOnIntAdFailedToLoad(m); });
  interstitial->OnAdOpening.Add(this, [this] { HandleOnIntAdOpened(); });
  interstitial->OnAdClosed.Add(this, [this] { HandleOnIntAdClosed(); });
  interstitial->OnAdLeavingApplication.Add(this, [this] { HandleOnIntAdLeavingApplication(); });
  interstitial->LoadAd(NewRequest());
  isInterstitialAdLoading = true;
}

bool JGoogleAds::ShowInterstitialAd() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    return true;
  }
  // While a request is outstanding the object must not be replaced, or that request would be lost.
  // For example, two calls in a row with nothing loaded start one load, not two.
  if (!isInterstitialAdLoading) InitializeInterstisial();
  return false;
}

void JGoogleAds::HandleOnIntAdLoaded() { isInterstitialAdLoading = false; }
void JGoogleAds::HandleOnIntAdFailedToLoad(const std::string&) { isInterstitialAdLoading = false; }
void JGoogleAds::HandleOnIntAdOpened() {}

// Nothing is reloaded here. The next ShowInterstitialAd that finds no loaded ad makes the new
// request, so that call itself returns false.
void JGoogleAds::HandleOnIntAdClosed() {
  if (interstitial) interstitial->Destroy();
  isInterstitialAdLoading = false;
}

void JGoogleAds::HandleOnIntAdLeavingApplication() {}

// ---- skip video

// The unit is requested as soon as the object exists, so the skip video can
// load; its loaded and failed handlers clear the loading flag.
void JGoogleAds::InitializeSkipVideo() {
  // An interstitial object of kind Video, with its own pointer and flag, so loading it neither
  // blocks nor replaces the ordinary interstitial.
  interstitialSkipVideo = std::make_unique<bw::AdMobInterstitial>(JAds::googleAndroidvideoId(), bw::AdKind::Video);
  bw::AdMobInterstitial& v = *interstitialSkipVideo;
  v.OnAdLoaded.Add(this, [this] { HandleOnAdLoadedVideo(); });
  v.OnAdFailedToLoad.Add(this, [this](const std::string& m) { HandleOnAdFailedToLoadVideo(m); });
  v.OnAdOpening.Add(this, [this] { HandleOnAdOpenedVideo(); });
  v.OnAdClosed.Add(this, [this] { HandleOnAdClosedVideo(); });
  v.OnAdLeavingApplication.Add(this, [this] { HandleOnAdLeavingApplicationVideo(); });
  v.LoadAd(NewRequest());
  isSkipVideoAdLoading = true;
}

bool JGoogleAds::ShowSkipVideo() {
  if (interstitialSkipVideo && interstitialSkipVideo->IsLoaded()) {
    interstitialSkipVideo->Show();
    return true;
  }
  // InitializeAll does not request this ad, so without an earlier InitializeSkipVideo the first
  // call returns false and only starts the load.
  if (!isSkipVideoAdLoading) InitializeSkipVideo();
  return false;
}

void JGoogleAds::HandleOnAdLoadedVideo() { isSkipVideoAdLoading = false; }
void JGoogleAds::HandleOnAdFailedToLoadVideo(const std::string&) { isSkipVideoAdLoading = false; }
void JGoogleAds::HandleOnAdOpenedVideo() {}

void JGoogleAds::HandleOnAdClosedVideo() {
  if (interstitialSkipVideo) interstitialSkipVideo->Destroy();
  isSkipVideoAdLoading = false;
}

void JGoogleAds::HandleOnAdLeavingApplicationVideo() {}

// ---- rewarded video

void JGoogleAds::InitializeRewardedVideo() {
  // Unlike the interstitials, this is one shared SDK object that is not owned here and is reused
  // for every load.
  rewardBasedVideo = &bw::AdMobRewardedVideo::Instance();
  // Because the object outlives each load, the handlers are added only once. Adding them on every
  // request would leave several reward handlers on it, and one view could then be reported more
  // than once.
  if (!rewardedSubscribed_) {
    rewardedSubscribed_ = true;
    bw::AdMobRewardedVideo& v = *rewardBasedVideo;
    v.OnAdLoaded.Add(this, [this] { HandleRewardBasedVideoLoaded(); });
    v.OnAdFailedToLoad.Add(this, [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
    v.OnAdOpening.Add(this, [this] { HandleRewardBasedVideoOpened(); });
    v.OnAdStarted.Add(this, [this] { HandleRewardBasedVideoStarted(); });
    v.OnAdRewarded.Add(this, [this] { HandleRewardBasedVideoRewarded(); });
    v.OnAdClosed.Add(this, [this] { HandleRewardBasedVideoClosed(); });
    v.OnAdLeavingApplication.Add(this, [this] { HandleRewardBasedVideoLeftApplication(); });
  }
  // Read again because ShowRewardedVideo can also lead here, so the request does not depend on
  // InitializeAll having stored the id.
  rewardedUnitId = JAds::googleAndroidRewardedVideoId();
  rewardBasedVideo->LoadAd(NewRequest(), rewardedUnitId);
  isRewardedVideoLoading = true;
}

bool JGoogleAds::ShowRewardedVideo() {
  // Taken from the SDK and not from rewardBasedVideo, which is set only once
  // InitializeRewardedVideo has run.
  bw::AdMobRewardedVideo& v = bw::AdMobRewardedVideo::Instance();
  if (v.IsLoaded()) {
    v.Show();
    return true;
  }
  if (!isRewardedVideoLoading) InitializeRewardedVideo();
  return false;
}

void JGoogleAds::HandleRewardBasedVideoLoaded() {
  isRewardedVideoLoading = false;
  bw::Log::Info("HandleRewardBasedVideoLoaded event received");
}

// Clearing the flag is what permits another attempt; the request itself comes from the next
// ShowRewardedVideo call.
void JGoogleAds::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  isRewardedVideoLoading = false;
  bw::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void JGoogleAds::HandleRewardBasedVideoOpened() { bw::Log::Info("HandleRewardBasedVideoOpened event received"); }
void JGoogleAds::HandleRewardBasedVideoStarted() { bw::Log::Info("HandleRewardBasedVideoStarted event received"); }
// The reward is reported from this event alone; closing the video reports only that the view
// ended.
void JGoogleAds::HandleRewardBasedVideoRewarded() { JAllCalls::CallBackVideoFrom("JGoogleAds"); }

void JGoogleAds::HandleRewardBasedVideoClosed() {
  bw::Log::Info("HandleRewardBasedVideoClosed event received");
  // The controller may be absent, and then the end of the view goes unreported. The name matches
  // the one sent with the reward.
  if (JAdController* c = JAdController::instance.get()) c->RewardedViewEnded("JGoogleAds");
}

void JGoogleAds::HandleRewardBasedVideoLeftApplication() {
  bw::Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

// ---- banner

void JGoogleAds::CreateBanner() {}

// The first call creates and requests the banner; later calls show the same object again without a
// new request.
void JGoogleAds::ShowBanner() {
  if (bannerView) bannerView->Show();
  else RequestBanner();
}

// The banner is requested when it is made, so that it can fill.
void JGoogleAds::RequestBanner() {
  bannerId = JAds::googleAndroidBannerId();
  bannerView = std::make_unique<bw::AdMobBanner>(bannerId, bw::AdMobBanner::Size{}, bw::AdMobBanner::Position::Top);
  // Handlers are attached before LoadAd, as for the other ads, but there is no loading flag: the
  // existence of bannerView is what stops ShowBanner from requesting twice.
  bw::AdMobBanner& b = *bannerView;
  b.OnAdLoaded.Add(this, [this] { HandleOnBannerAdLoaded(); });
  b.OnAdFailedToLoad.Add(this, [this](const std::string& m) { HandleOnBannerAdFailedToLoad(m); });
  b.OnAdOpening.Add(this, [this] { HandleOnBannerAdOpened(); });
  b.OnAdClosed.Add(this, [this] { HandleOnBannerAdClosed(); });
  b.OnAdLeavingApplication.Add(this, [this] { HandleOnBannerAdLeavingApplication(); });
  b.LoadAd(NewRequest());
}

// The banner is kept, not destroyed, so the next ShowBanner can bring it back. Before the first
// request this does nothing.
void JGoogleAds::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void JGoogleAds::HandleOnBannerAdLoaded() { bw::Log::Info("HandleAdLoaded event received"); }
void JGoogleAds::HandleOnBannerAdFailedToLoad(const std::string& message) {
  bw::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}
void JGoogleAds::HandleOnBannerAdOpened() { bw::Log::Info("HandleAdOpened event received"); }
void JGoogleAds::HandleOnBannerAdClosed() { bw::Log::Info("HandleAdClosed event received"); }
void JGoogleAds::HandleOnBannerAdLeavingApplication() { bw::Log::Info("HandleAdLeavingApplication event received"); }

// The event handlers are not registered by name, since the SDK objects reach them through the
// lambdas added above.
BW_REFLECT(JGoogleAds) {
  r.Field<&JGoogleAds::appId>("appId")
      .Field<&JGoogleAds::bannerId>("bannerId")
      .Field<&JGoogleAds::interstitialUnityId>("interstitialUnityId")
      .Field<&JGoogleAds::rewardedUnitId>("rewardedUnitId")
      .Field<&JGoogleAds::isInterstitialAdLoading>("isInterstitialAdLoading")
      .Field<&JGoogleAds::isRewardedVideoLoading>("isRewardedVideoLoading")
      .Field<&JGoogleAds::isSkipVideoAdLoading>("isSkipVideoAdLoading")
      .Method<&JGoogleAds::InitializeAll>("InitializeAll")
      .Method<&JGoogleAds::CreateBanner>("CreateBanner")
      .Method<&JGoogleAds::ShowBanner>("ShowBanner")
      .Method<&JGoogleAds::HideBanner>("HideBanner")
      .Method<&JGoogleAds::ShowInterstitialAd>("ShowInterstitialAd")
      .Method<&JGoogleAds::ShowSkipVideo>("ShowSkipVideo")
      .Method<&JGoogleAds::ShowRewardedVideo>("ShowRewardedVideo")
      .Method<&JGoogleAds::InitializeInterstisial>("InitializeInterstisial")
      .Method<&JGoogleAds::InitializeRewardedVideo>("InitializeRewardedVideo")
      .Method<&JGoogleAds::InitializeSkipVideo>("InitializeSkipVideo")
      .Method<&JGoogleAds::RequestBanner>("RequestBanner");
}
