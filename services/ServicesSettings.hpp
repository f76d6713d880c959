#pragma once
// The settings of the platform services and social rewards (declared in
// ServicesSettings.cpp with their built-in values).
#include <string>

#include "platform/device/Setting.hpp"

struct ServicesSettings {
  // The store address that shares carry, up to its "?id=".
  static const bw::Setting<std::string> storeListingWebUrl;
  // The videos the video credit opens, separated by spaces (or ",").
  static const bw::Setting<std::string> youTubeVideoUrl;
};
