#include "ads/JAdController.hpp"

#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"

bw::Ref<JAdController> JAdController::instance;
bool JAdController::IsAdsdisable = false;

void JAdController::OnCreate() { instance = this; }

bw::Sequence JAdController::ShowAdWith(std::string page, float xval, float yval) {
  co_await bw::WaitSeconds(bw::Random::Range(xval, yval));
  bw::Log::Info("JAdController: page ad " + page);
}

void JAdController::ShowBanner() { bw::Log::Info("JAdController: ShowBanner"); }
void JAdController::HideBanner() { bw::Log::Info("JAdController: HideBanner"); }
void JAdController::ShowLoadingAds() { bw::Log::Info("JAdController: ShowLoadingAds"); }
void JAdController::ShowDirectAds() { bw::Log::Info("JAdController: ShowDirectAds"); }
void JAdController::ShowRewardedVideo() { bw::Log::Info("JAdController: ShowRewardedVideo"); }

BW_REFLECT(JAdController) {
  r.Field<&JAdController::IsAdsdisable>("IsAdsdisable")
      .Field<&JAdController::previousTimeu>("previousTimeu")
      .Method<&JAdController::ShowBanner>("ShowBanner")
      .Method<&JAdController::HideBanner>("HideBanner")
      .Method<&JAdController::ShowLoadingAds>("ShowLoadingAds")
      .Method<&JAdController::ShowDirectAds>("ShowDirectAds")
      .Method<&JAdController::ShowRewardedVideo>("ShowRewardedVideo");
}
