#pragma once
// The parsed ad configuration: the fields the house ads read. The document
// parser arrives with the ad framework; until then the fields hold the
// values a scene gives them.
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

// One promoted game as the configuration describes it.
struct MoreGameDetail {
  std::string comId;
  std::string appId;
  std::string url;
  std::string extraImageName;
  bool showAds = false;
};

class AdsDataHelper : public bw::Component {
  BW_CLASS(AdsDataHelper)
 public:
  static bw::Ref<AdsDataHelper> instance;

  bool showCBanner = false;
  MoreGameDetail exitGame;
  MoreGameDetail featureGame;
  MoreGameDetail bigAdGame;
  std::vector<MoreGameDetail> moreGameList;

  void OnCreate() override { instance = this; }
};
