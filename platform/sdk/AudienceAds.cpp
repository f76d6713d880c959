/*
 * Keeps a process-wide flag and reports initialisation to AdNetworks; Reset clears the flag alone.
 */
#include "platform/sdk/AudienceAds.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

namespace {
bool gInitialized = false;
}

void AudienceAds::Initialize() {
  gInitialized = true;
  AdNetworks::MarkInitialized(AdNetworks::kAudience, "");
}

bool AudienceAds::IsInitialized() { return gInitialized; }

void AudienceAds::Reset() { gInitialized = false; }

}  // namespace bw
