/*
 * Turns the shared load and show results of AudienceAdObject into this ad's callbacks, each of
 * which may be left unset.
 */
#include "platform/sdk/AudienceAdInterstitial.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

AudienceAdInterstitial::AudienceAdInterstitial(std::string placementId)
    : AudienceAdObject(AdKind::Interstitial, std::move(placementId)) {}

void AudienceAdInterstitial::LoadAd() {
  Load([this](bool filled, const std::string& error) {
    if (filled) Call(InterstitialAdDidLoad);
    else Call(InterstitialAdDidFailWithError, error);
  });
}

bool AudienceAdInterstitial::Show() {
  // The other events, such as Started or Failed, raise nothing for an interstitial.
  return Begin([this](AdShowEvent ev) {
    if (ev == AdShowEvent::Opened) Call(InterstitialAdWillLogImpression);
    if (ev == AdShowEvent::Clicked) Call(InterstitialAdDidClick);
    if (ev == AdShowEvent::Closed) {
      // Game code hears the close before the activity's end.
      Call(InterstitialAdDidClose);
      Call(InterstitialAdActivityDestroyed);
    }
  });
}

}  // namespace bw
