#include "services/RewardedOffer.hpp"

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "ads/JAllCalls.hpp"
#include "ads/JFacebookAds.hpp"
#include "ads/JGoogleAds.hpp"
#include "ads/JUnityAds.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/Prefs.hpp"

std::string RewardedOffer::WhyNoVideo() {
  // A scene without the ad framework keeps the facade's plain behaviour: the
  // request goes nowhere and the page's other buttons stay.
  JAdController* ads = JAdController::instance.get();
  if (!ads) return "";
  // Before the start-up has woken the adapters (or on a device it leaves
  // them off) a request would reach no live adapter and never be answered.
  if (!JAllCalls::instance || !JAdController::shouldEnableAds) return "No video: ads are not running.";
  if (JAdController::IsAdsdisable) return "No video: ads are off in this version.";
  if (bw::Prefs::GetInt("IsAccepted", 0) < 1) return "No video: ads were not accepted on the privacy page.";
  const AdsDataHelper* config = ads->adsHelper.get();
  if (config && !config->showRewardedVideo) return "No video on offer right now.";
  if (!JGoogleAds::instance && !JFacebookAds::instance && !JUnityAds::instance)
    return "No video: no ad network on this device.";
  return "";
}

void RewardedOffer::OnUpdate() {
  const std::string why = WhyNoVideo();
  if (bw::GameObject* b = offerButton.get(); b && b->activeSelf() != why.empty()) b->SetActive(why.empty());
  if (bw::Text* t = reason.get()) {
    if (t->GetText() != why) t->SetText(why);
    if (t->gameObject().activeSelf() == why.empty()) t->gameObject().SetActive(!why.empty());
  }
}

BW_REFLECT(RewardedOffer) {
  r.Field<&RewardedOffer::offerButton>("offerButton").Field<&RewardedOffer::reason>("reason");
}
