#pragma once
// An Audience-Network-like interstitial for one placement: register it with
// the scene object that owns it, set its callbacks, load, ask whether it is
// valid, show (answers whether it went up), dispose. Each load needs a new
// object. Callbacks run on the main thread; a disposed object is silent.
#include <functional>
#include <string>

#include "platform/sdk/AudienceAdObject.hpp"

namespace bw {

class AudienceAdInterstitial : public AudienceAdObject {
 public:
  explicit AudienceAdInterstitial(std::string placementId);

  std::function<void()> InterstitialAdDidLoad;
  std::function<void(const std::string&)> InterstitialAdDidFailWithError;
  std::function<void()> InterstitialAdWillLogImpression;
  std::function<void()> InterstitialAdDidClick;
  std::function<void()> InterstitialAdDidClose;
  std::function<void()> InterstitialAdActivityDestroyed;

  void LoadAd();
  bool Show();
};

}  // namespace bw
