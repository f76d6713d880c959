#pragma once
// An AdMob-like banner view: the standard 320 x 50 banner at the top of the
// screen. Visible from creation once loaded, unless hidden; shown and hidden
// as often as wanted. Events on the main thread.
#include <cstdint>
#include <string>

#include "platform/sdk/AdEvent.hpp"
#include "platform/sdk/AdMobAds.hpp"

namespace bw {

class AdMobBanner {
 public:
  enum class Position { Top, Bottom };
  struct Size {
    int width = 320, height = 50;  // the standard banner, screen pixels
  };
  AdMobBanner(std::string unitId, Size size, Position position);
  ~AdMobBanner();
  AdMobBanner(const AdMobBanner&) = delete;
  AdMobBanner& operator=(const AdMobBanner&) = delete;

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool IsVisible() const { return shown_ && loaded_ && !destroyed_; }

 private:
  void Update();
  std::string unit_;
  uint64_t load_ = 0;
  bool loaded_ = false, shown_ = true, destroyed_ = false;
};

}  // namespace bw
