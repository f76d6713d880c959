/*
 * Keeps at most one interstitial and one rewarded video through the Audience Network SDK, and
 * reports a completed rewarded view to JAllCalls and its end to JAdController. InitializeAll has
 * to run first, because both loaders return at once until it has. The SDK callbacks move the
 * loading and loaded flags, and the load and show methods decide by those flags. A show call with
 * nothing ready returns false and asks for a load, so a later call can succeed.
 */
#include "ads/JFacebookAds.hpp"

#include "ads/JAdController.hpp"
#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/AudienceAdInterstitial.hpp"
#include "platform/sdk/AudienceAdRewardedVideo.hpp"
#include "platform/sdk/AudienceAds.hpp"

bw::Ref<JFacebookAds> JFacebookAds::instance;

// Defined here and not in the header, where the two ad classes are only forward declared:
// unique_ptr needs the complete type to delete its object.
JFacebookAds::JFacebookAds() = default;
JFacebookAds::~JFacebookAds() = default;

void JFacebookAds::OnCreate() { instance = this; }

void JFacebookAds::OnDestroy() {
  if (rewardedVideoAd) rewardedVideoAd->Dispose();
  bw::Log::Info("RewardedVideoAdTest was destroyed!");
  // Cleared only if it still points here, so a component created later keeps its place in the
  // static reference.
  if (instance.get() == this) instance.reset();
}

// The limit is inclusive: 13 gives false, 14 gives true.
bool JFacebookAds::Adult() { return JAllCalls::GetAge() >= 14; }

void JFacebookAds::InitializeAll() {
  if (isInitialize) return;
  // Set before the loads below, which refuse to run while it is false.
  isInitialize = true;
  if (!Adult()) return;
  bw::AudienceAds::Initialize();
  LoadInterstitial();
  LoadRewardedVideo();
}

// ---- interstitial

void JFacebookAds::LoadInterstitial() {
  // One request at a time, and none while a loaded ad still waits to be shown.
  if (!isInitialize || !Adult() || isLoadingInt || isLoadedInt) return;
  isLoadingInt = true;
  interstitialAd = std::make_unique<bw::AudienceAdInterstitial>(JAds::facebookInterestitialPlacementId());
  bw::AudienceAdInterstitial& ad = *interstitialAd;
  ad.Register(gameObject());
  ad.InterstitialAdDidLoad = [this] {
    bw::Log::Info("Interstitial ad loaded.");
    isLoadingInt = false;
    isLoadedInt = true;
    didCloseInt = false;
  };
  // No retry is started here; with the loading flag down, the next ShowInterstitialAd can request
  // again.
  ad.InterstitialAdDidFailWithError = [this](const std::string& error) {
    isLoadingInt = false;
    bw::Log::Info("Interstitial ad failed to load with error: " + error);
  };
  ad.InterstitialAdWillLogImpression = [] {};
  ad.InterstitialAdDidClick = [] {};
  // The pointer stays set after Dispose; the next LoadInterstitial replaces the object.
  // didCloseInt tells the activity callback below that the ad ended normally.
  ad.InterstitialAdDidClose = [this] {
    didCloseInt = true;
    if (interstitialAd) interstitialAd->Dispose();
  };
  ad.InterstitialAdActivityDestroyed = [this] {
    if (!didCloseInt) {
      bw::Log::Info("Interstitial activity destroyed without being closed first.");
      bw::Log::Info("Game should resume.");
    }
  };
  ad.LoadAd();
}

bool JFacebookAds::ShowInterstitialAd() {
  isShownedInterstitial = false;
  if (isLoadedInt) {
    // Cleared before the attempt, so if the ad is no longer valid or Show fails, LoadInterstitial
    // below gets past its guard and requests a new one.
    isLoadedInt = false;
    if (interstitialAd && interstitialAd->IsValid() && interstitialAd->Show()) {
      isShownedInterstitial = true;
      return true;
    }
  }
  LoadInterstitial();
  return false;
}

// ---- rewarded video

void JFacebookAds::LoadRewardedVideo() {
  if (!isInitialize || !Adult() || isLoading || isLoaded) return;
  isLoading = true;
  rewardedVideoAd = std::make_unique<bw::AudienceAdRewardedVideo>(JAds::facebookRewardPlacementId());
  bw::AudienceAdRewardedVideo& ad = *rewardedVideoAd;
  ad.Register(gameObject());
  ad.RewardedVideoAdDidLoad = [this] {
    isLoading = false;
    bw::Log::Info("RewardedVideo ad loaded.");
    isLoaded = true;
    didClose = false;
  };
  ad.RewardedVideoAdDidFailWithError = [this](const std::string& error) {
    isLoaded = false;
    isLoading = false;
    bw::Log::Info("RewardedVideo ad failed to load with error: " + error);
  };
  ad.RewardedVideoAdWillLogImpression = [] { bw::Log::Info("RewardedVideo ad logged impression."); };
  ad.RewardedVideoAdDidClick = [] { bw::Log::Info("RewardedVideo ad clicked."); };
  ad.RewardedVideoAdComplete = [this] {
    bw::Log::Info("Rewarded Ad completed.");
    JAllCalls::CallBackVideoFrom("JFacebookAds");
    // The string must match the name registered in the reflection block at the end.
    Invoke("LoadRewardedVideo", 2.f);
  };
  ad.RewardedVideoAdDidSucceed = [] { bw::Log::Info("Rewarded video ad validated by server"); };
  ad.RewardedVideoAdDidFail = [this] {
    isLoading = false;
    isLoaded = false;
    bw::Log::Info("Rewarded video ad not validated, or no response from server");
  };
  ad.RewardedVideoAdDidClose = [this] {
    bw::Log::Info("Rewarded video ad did close.");
    didClose = true;
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
    // The name is the same one given to CallBackVideoFrom, so both reports concern the same
    // network.
    if (JAdController* c = JAdController::instance.get()) c->RewardedViewEnded("JFacebookAds");
  };
  ad.RewardedVideoAdActivityDestroyed = [this] {
    if (!didClose) {
      bw::Log::Info("Rewarded video activity destroyed without being closed first.");
      bw::Log::Info("Game should resume. User should not get a reward.");
    }
  };
  ad.LoadAd();
}

// Works like ShowInterstitialAd: with nothing loaded, the first call returns false and requests a
// video, and a call after RewardedVideoAdDidLoad can show it and return true.
bool JFacebookAds::ShowRewardedVideo() {
  isShownedRewarded = false;
  if (isLoaded) {
    isLoaded = false;
    if (rewardedVideoAd && rewardedVideoAd->IsValid() && rewardedVideoAd->Show()) {
      isShownedRewarded = true;
      return true;
    }
  }
  LoadRewardedVideo();
  return false;
}

BW_REFLECT(JFacebookAds) {
  r.Field<&JFacebookAds::isLoaded>("isLoaded")
      .Field<&JFacebookAds::didClose>("didClose")
      .Field<&JFacebookAds::isInitialize>("isInitialize")
      .Field<&JFacebookAds::isLoading>("isLoading")
      .Field<&JFacebookAds::isShownedRewarded>("isShownedRewarded")
      .Field<&JFacebookAds::isLoadingInt>("isLoadingInt")
      .Field<&JFacebookAds::isLoadedInt>("isLoadedInt")
      .Field<&JFacebookAds::didCloseInt>("didCloseInt")
      .Field<&JFacebookAds::isShownedInterstitial>("isShownedInterstitial")
      .Method<&JFacebookAds::InitializeAll>("InitializeAll")
      .Method<&JFacebookAds::ShowInterstitialAd>("ShowInterstitialAd")
      .Method<&JFacebookAds::ShowRewardedVideo>("ShowRewardedVideo")
      .Method<&JFacebookAds::LoadInterstitial>("LoadInterstitial")
      .Method<&JFacebookAds::LoadRewardedVideo>("LoadRewardedVideo");
}
