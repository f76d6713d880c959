#pragma once
// An Audience-Network-like interstitial for one placement: register it with
// the scene object that owns it, set its callbacks, load, ask whether it is
// valid, show (answers whether it went up), dispose. Each load needs a new
// object. Callbacks run on the main thread; a disposed object is silent.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.hpp"

namespace bw {

class GameObject;

class AudienceAdInterstitial {
 public:
  explicit AudienceAdInterstitial(std::string placementId);
  ~AudienceAdInterstitial();
  AudienceAdInterstitial(const AudienceAdInterstitial&) = delete;
  AudienceAdInterstitial& operator=(const AudienceAdInterstitial&) = delete;

  std::function<void()> InterstitialAdDidLoad;
  std::function<void(const std::string&)> InterstitialAdDidFailWithError;
  std::function<void()> InterstitialAdWillLogImpression;
  std::function<void()> InterstitialAdDidClick;
  std::function<void()> InterstitialAdDidClose;
  std::function<void()> InterstitialAdActivityDestroyed;

  void Register(GameObject& owner);
  void LoadAd();
  bool IsValid() const;
  bool Show();
  void Dispose();

 private:
  std::string placement_;
  uint64_t load_ = 0, show_ = 0;
  bool loaded_ = false, disposed_ = false;
};

}  // namespace bw
