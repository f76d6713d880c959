/*
 * Starts the vendor network once and shows its ads, answering true once a show was asked for and
 * false when nothing was ready. A display or skip request made before Initialize starts the
 * network and gives up at once, while a rewarded request goes on to ask for readiness in the same
 * call. The rewarded outcome comes back through a callback, which pays by way of the facade and
 * tells the ad controller that the view is over.
 */
#include "ads/JUnityAds.hpp"

#include "ads/JAdController.hpp"
#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "platform/sdk/VendorAds.hpp"

bw::Ref<JUnityAds> JUnityAds::instance;

void JUnityAds::OnCreate() { instance = this; }

void JUnityAds::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void JUnityAds::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  if (!JAdController::shouldEnableAds) return;
  gameId = JAllCalls::GetAge() <= 13 ? JAds::unityAndroidIdKids() : JAds::unityAndroidId();
  if (bw::VendorAds::IsSupported()) bw::VendorAds::Initialize(gameId);
}

bool JUnityAds::ShowInterstitialAd() {
  if (!isInitialized) {
    Initialize();
    return false;
  }
  if (!bw::VendorAds::IsReady("display")) return false;
  bw::VendorAds::Show("display");
  return true;
}

bool JUnityAds::ShowSkipVideoAd() {
  if (!isInitialized) {
    Initialize();
    return false;
  }
  if (!bw::VendorAds::IsReady("video")) return false;
  bw::VendorAds::Show("video");
  return true;
}

bool JUnityAds::ShowRewardedVideo() {
  if (!isInitialized) Initialize();
  if (!bw::VendorAds::IsReady()) return false;
  bw::VendorAds::ShowOptions options;
  options.owner = this;
  // The cast goes by number, so both ShowResult enums must keep the same values.
  options.resultCallback = [this](bw::VendorAds::ShowResult r) { HandleShowResults(static_cast<ShowResult>(r)); };
  bw::VendorAds::Show(zoneId, options);
  return true;
}

// Failed and Skipped end the view too, but pay nothing.
void JUnityAds::HandleShowResults(ShowResult result) {
  if (result == ShowResult::Finished) JAllCalls::CallBackVideoFrom("JUnityAds");
  if (JAdController* c = JAdController::instance.get()) c->RewardedViewEnded("JUnityAds");
}

BW_REFLECT(JUnityAds) {
  r.Field<&JUnityAds::zoneId>("zoneId")
      .Field<&JUnityAds::zoneIdNonRewarded>("zoneIdNonRewarded")
      .Field<&JUnityAds::gameId>("gameId")
      .Field<&JUnityAds::isInitialized>("isInitialized")
      .Method<&JUnityAds::Initialize>("Initialize")
      .Method<&JUnityAds::ShowInterstitialAd>("ShowInterstitialAd")
      .Method<&JUnityAds::ShowSkipVideoAd>("ShowSkipVideoAd")
      .Method<&JUnityAds::ShowRewardedVideo>("ShowRewardedVideo");
}
