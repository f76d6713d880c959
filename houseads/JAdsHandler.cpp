#include "houseads/JAdsHandler.hpp"

#include "platform/device/Log.hpp"

bw::Ref<JAdsHandler> JAdsHandler::instance;

void JAdsHandler::OnCreate() {
  instance = this;
  JReceivers::houseAds.Set(*this, *this);
}

void JAdsHandler::OnDestroy() {
  JReceivers::houseAds.Clear(*this);
  if (instance.get() == this) instance.reset();
}

void JAdsHandler::ShowExitPage() { bw::Log::Info("JAdsHandler: ShowExitPage"); }
void JAdsHandler::ShowExitPage2() { bw::Log::Info("JAdsHandler: ShowExitPage2"); }
void JAdsHandler::HideAll() { bw::Log::Info("JAdsHandler: HideAll"); }
void JAdsHandler::ShowCBannerAds() { bw::Log::Info("JAdsHandler: ShowCBannerAds"); }
bool JAdsHandler::ShowCBigAds() {
  bw::Log::Info("JAdsHandler: ShowCBigAds");
  return false;
}
void JAdsHandler::ShowNewsAds() { bw::Log::Info("JAdsHandler: ShowNewsAds"); }
bool JAdsHandler::IsNewsAdsAvailable() { return false; }
void JAdsHandler::ShowMoreGame() { bw::Log::Info("JAdsHandler: ShowMoreGame"); }
void JAdsHandler::ShowFreeCredit() { bw::Log::Info("JAdsHandler: ShowFreeCredit"); }

BW_REFLECT(JAdsHandler) {
  r.Method<&JAdsHandler::ShowExitPage>("ShowExitPage")
      .Method<&JAdsHandler::ShowExitPage2>("ShowExitPage2")
      .Method<&JAdsHandler::HideAll>("HideAll")
      .Method<&JAdsHandler::ShowCBannerAds>("ShowCBannerAds")
      .Method<&JAdsHandler::ShowCBigAds>("ShowCBigAds")
      .Method<&JAdsHandler::ShowNewsAds>("ShowNewsAds")
      .Method<&JAdsHandler::IsNewsAdsAvailable>("IsNewsAdsAvailable")
      .Method<&JAdsHandler::ShowMoreGame>("ShowMoreGame")
      .Method<&JAdsHandler::ShowFreeCredit>("ShowFreeCredit");
}
