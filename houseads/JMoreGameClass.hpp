#pragma once
// One promoted game of the house ads: its store address, its game id (the
// first part of every picture name) and its picture-name suffix.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsDataHelper.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Texture.hpp"

struct JMoreGameClass {
  std::string marketUrl;          // opened, exactly as configured, when the game is tapped
  std::string gameId;             // the configuration's appId
  std::string comId;              // carried, not used by the house ads
  std::string appExtraImageName;  // suffix of the picture names
  std::shared_ptr<const bw::Texture> texture;  // stays empty
  bw::Ref<bw::Button> button;                  // none
  std::string url;                             // none

  // The entry for a configured game; `showAds` is not copied (the presenter
  // reads the switches from the configuration itself).
  static JMoreGameClass From(const MoreGameDetail& d);
};

// A list of entries shared by the fields that name "the same list".
using JMoreGameListRef = std::shared_ptr<std::vector<JMoreGameClass>>;
