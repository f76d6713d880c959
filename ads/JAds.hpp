#pragma once
// The deployment identifiers and addresses of the ad and services framework.
// Each is a setting (declared in JAds.cpp, overridable with --settings FILE)
// under the name of its function; the built-in values are neutral placeholders:
// addresses under the reserved ".example" domain, ids of the simulated
// networks. A deployment supplies its own.
#include <string>
#include <vector>

class JAds {
 public:
  // Pages of the setting "publisherSite" unless given on their own.
  static std::string termsOfUseUrl();
  static std::string privacyPolicyUrl();
  // Base address of the house-ad pictures, ending in "/mobilegames/datagames/imgads/".
  static std::string imagePathUrl();
  static std::string moreGameUrlAndroid();
  static std::string moreGameUrlIOS();
  // Engine-vendor network game ids (numbers written as text); the kids id is
  // used for users aged 13 or less.
  static std::string unityAndroidId();
  static std::string unityAndroidIdKids();
  static std::string unityIOSId();
  // The ad-configuration endpoint, ending in "/mobilegames/datagames/selectgamecontrollerv2.php".
  static std::string xmlUrlAndroid();
  static std::string googleAndroidAppId();
  static std::string googleAndroidInterestitialId();
  static std::string googleAndroidvideoId();
  static std::string googleAndroidRewardedVideoId();
  static std::string googleAndroidBannerId();
  static std::string youTubeSubUrl();
  static std::string facebookPage();
  static std::string facebookInterestitialPlacementId();
  static std::string facebookRewardPlacementId();
  // Sent with the configuration request: "cinderloop".
  static std::string appId();
  static std::string applovinID();
  static std::string googleLeaderBoardAndroidID();
  // Five ids, in achievement order (setting: the ids separated by ",").
  static std::vector<std::string> googleAchievementIDs();
  static std::string iOSLeaderBoardAndroidID();
  static std::vector<std::string> iOSAchievementIDs();
  static std::string googleIOSAppId();
  static std::string googleIOSBannerId();
  static std::string googleIOSInterestitialId();
  static std::string googleIOSRewardedVideoId();
  static std::string googleIOSInterestitialVideoId();

  // Transport limit of the configuration request, seconds (setting
  // "adConfigTimeoutSeconds"): a server that never answers falls back to the
  // packaged document after this long.
  static float configTimeoutSeconds();
  // Transport limit of one house-ad picture, seconds (setting
  // "pictureTimeoutSeconds"): past it the picture counts as failed, so its
  // fallback is asked and the list moves on to its next picture.
  static float pictureTimeoutSeconds();
  // The packaged fallback document's file (setting "defaultServerDataFile").
  static std::string defaultServerDataFile();
};
