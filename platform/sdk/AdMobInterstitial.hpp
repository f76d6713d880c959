#pragma once
// An AdMob-like interstitial for one ad unit: load it with a request, ask
// whether it is loaded, show it once, destroy it. `kind` says what the unit
// serves (an interstitial, or a skippable interstitial video). Events are
// raised on the main thread; destroying the object silences it.
#include <cstdint>
#include <string>

#include "platform/sdk/AdEvent.hpp"
#include "platform/sdk/AdMobAds.hpp"
#include "platform/sdk/AdNetworks.hpp"

namespace bw {

class AdMobInterstitial {
 public:
  explicit AdMobInterstitial(std::string unitId, AdKind kind = AdKind::Interstitial);
  ~AdMobInterstitial();
  AdMobInterstitial(const AdMobInterstitial&) = delete;
  AdMobInterstitial& operator=(const AdMobInterstitial&) = delete;

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;  // the SDK's message
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  // Frees the ad; later calls do nothing.
  void Destroy();

 private:
  std::string unit_;
  AdKind kind_;
  uint64_t load_ = 0, show_ = 0;
  bool loaded_ = false, destroyed_ = false;
};

}  // namespace bw
