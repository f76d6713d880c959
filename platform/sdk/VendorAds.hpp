#pragma once
// The simulated engine-vendor ad network: initialised once with a game id,
// it keeps its placements loaded by itself ("display" an interstitial,
// "video" a skippable video, "rewardedVideo" a rewarded video and the
// default placement) and reloads each after it was shown or found no fill.
// The setting "vendorAdsSupported" (default true) says whether this device
// supports it. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/sdk/AdNetworks.hpp"

namespace bw {

class VendorAds {
 public:
  enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
  struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
    const Object* owner = nullptr;  // when set, no result reaches a destroyed owner
  };
  static constexpr const char* kDefaultPlacement = "rewardedVideo";

  static bool IsSupported();
  static void Initialize(const std::string& gameId);
  static bool IsInitialized();
  static bool IsReady();  // the default placement
  static bool IsReady(const std::string& placementId);
  static void Show(const std::string& placementId);
  static void Show(const std::string& placementId, ShowOptions options);

  // For AdNetworks' controls and tests.
  static void SetPlacementReady(AdKind kind, bool ready);
  static void Reset();
};

}  // namespace bw
