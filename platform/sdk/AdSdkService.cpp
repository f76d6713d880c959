/*
 * Ends each engine frame by letting AdNetworks move on.
 */
#include "platform/sdk/AdSdkService.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

void AdSdkService::OnFrameEnd() { AdNetworks::Pump(); }

}  // namespace bw
