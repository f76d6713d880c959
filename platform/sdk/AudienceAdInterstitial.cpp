#include "platform/sdk/AudienceAdInterstitial.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

namespace {
template <class F, class... A>
void Call(const F& f, A&&... a) {
  F copy = f;  // the callback may dispose or replace the object
  if (copy) copy(std::forward<A>(a)...);
}
}  // namespace

AudienceAdInterstitial::AudienceAdInterstitial(std::string placementId) : placement_(std::move(placementId)) {}

AudienceAdInterstitial::~AudienceAdInterstitial() {
  AdNetworks::CancelLoad(load_);
  AdNetworks::AbandonShow(show_);
}

bool AudienceAdInterstitial::IsValid() const {
  return loaded_ && !disposed_ && AdNetworks::IsReady(AdNetworks::kAudience, AdKind::Interstitial);
}

void AudienceAdInterstitial::Register(GameObject&) {}

void AudienceAdInterstitial::LoadAd() {
  if (disposed_ || load_) return;
  // This network's requests carry no child-directed tag.
  load_ = AdNetworks::StartLoad(AdNetworks::kAudience, AdKind::Interstitial, placement_, std::nullopt,
                                [this](bool filled, const std::string& error) {
                                  load_ = 0;
                                  loaded_ = filled;
                                  if (filled) Call(InterstitialAdDidLoad);
                                  else Call(InterstitialAdDidFailWithError, error);
                                });
}

bool AudienceAdInterstitial::Show() {
  if (!IsValid()) return false;
  show_ = AdNetworks::BeginShow(AdNetworks::kAudience, AdKind::Interstitial, [this](AdShowEvent ev) {
    if (disposed_ && ev != AdShowEvent::Closed) return;
    if (ev == AdShowEvent::Opened) Call(InterstitialAdWillLogImpression);
    if (ev == AdShowEvent::Clicked) Call(InterstitialAdDidClick);
    if (ev == AdShowEvent::Closed) {
      Call(InterstitialAdDidClose);
      Call(InterstitialAdActivityDestroyed);
    }
  });
  if (!show_) return false;
  loaded_ = false;
  return true;
}

void AudienceAdInterstitial::Dispose() {
  disposed_ = true;
  AdNetworks::CancelLoad(load_);
  load_ = 0;
}

}  // namespace bw
