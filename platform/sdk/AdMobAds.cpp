/*
 * Keeps one process-wide flag for initialisation and passes the app id to AdNetworks; Reset clears
 * the flag alone, not the record there.
 */
#include "platform/sdk/AdMobAds.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

namespace {
bool gInitialized = false;
}

void AdMobAds::Initialize(const std::string& appId) {
  gInitialized = true;
  AdNetworks::MarkInitialized(AdNetworks::kAdMob, appId);
}

bool AdMobAds::IsInitialized() { return gInitialized; }

void AdMobAds::Reset() { gInitialized = false; }

}  // namespace bw
