#pragma once
// The settings of the simulated vendor SDKs (declared in SdkSettings.cpp with
// their built-in values, units and ranges).
#include <string>

#include "platform/device/Setting.hpp"

namespace bw {

struct SdkSettings {
  // Ad networks: how long a load takes and the share of loads that fill,
  // for every network, and for each network on its own ("admobFillRate").
  static const Setting<float> adLoadSeconds;
  static const Setting<float> adFillRate;
  static const Setting<float> adCloseSeconds;
  static const Setting<float> adRewardSeconds;
  static const Setting<float> adAudioDuck;
  static const Setting<bool> vendorAdsSupported;
  // The network's own value when given, else the one for every network.
  static float LoadSeconds(const std::string& network);
  static float FillRate(const std::string& network);

  static const Setting<std::string> mobileBackendDependencyStatus;
  static const Setting<std::string> messagingToken;
  static const Setting<std::string> gameServicesSignIn;
  static const Setting<std::string> gameServicesPlayerName;
};

}  // namespace bw
