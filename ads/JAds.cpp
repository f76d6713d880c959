#include "ads/JAds.hpp"

#include "ads/AdsDataHelper.hpp"
#include "platform/device/Config.hpp"

namespace {

const std::string kSite = "https://brindlewisp.example";
const std::string kAdServer = "https://ads.brindlewisp.example";

std::string S(const char* name, const std::string& def) { return bw::Config::Get(name, def); }

std::vector<std::string> List(const char* name, const std::string& def) {
  return AdsDataHelper::Split(bw::Config::Get(name, def), ',');
}

}  // namespace

std::string JAds::termsOfUseUrl() { return S("termsOfUseUrl", kSite + "/terms"); }
std::string JAds::privacyPolicyUrl() { return S("privacyPolicyUrl", kSite + "/privacy"); }
std::string JAds::imagePathUrl() { return S("imagePathUrl", kAdServer + "/mobilegames/datagames/imgads/"); }
std::string JAds::moreGameUrlAndroid() { return S("moreGameUrlAndroid", kSite + "/store/android/developer"); }
std::string JAds::moreGameUrlIOS() { return S("moreGameUrlIOS", kSite + "/store/ios/developer"); }
std::string JAds::unityAndroidId() { return S("unityAndroidId", "1000001"); }
std::string JAds::unityAndroidIdKids() { return S("unityAndroidIdKids", "1000002"); }
std::string JAds::unityIOSId() { return S("unityIOSId", "1000003"); }
std::string JAds::xmlUrlAndroid() {
  return S("xmlUrlAndroid", kAdServer + "/mobilegames/datagames/selectgamecontrollerv2.php");
}
std::string JAds::googleAndroidAppId() { return S("googleAndroidAppId", "sim-mobileads-app-android-0001"); }
std::string JAds::googleAndroidInterestitialId() {
  return S("googleAndroidInterestitialId", "sim-mobileads-interstitial-android-0001");
}
std::string JAds::googleAndroidvideoId() { return S("googleAndroidvideoId", "sim-mobileads-video-android-0001"); }
std::string JAds::googleAndroidRewardedVideoId() {
  return S("googleAndroidRewardedVideoId", "sim-mobileads-rewarded-android-0001");
}
std::string JAds::googleAndroidBannerId() { return S("googleAndroidBannerId", "sim-mobileads-banner-android-0001"); }
std::string JAds::youTubeSubUrl() { return S("youTubeSubUrl", kSite + "/channel"); }
std::string JAds::facebookPage() { return S("facebookPage", kSite + "/social"); }
std::string JAds::facebookInterestitialPlacementId() {
  return S("facebookInterestitialPlacementId", "sim-audience-interstitial-0001");
}
std::string JAds::facebookRewardPlacementId() { return S("facebookRewardPlacementId", "sim-audience-rewarded-0001"); }
std::string JAds::appId() { return S("appId", "cinderloop"); }
std::string JAds::applovinID() {
  return S("applovinID", "simulated-applovin-sdk-key-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
}
std::string JAds::googleLeaderBoardAndroidID() { return S("googleLeaderBoardAndroidID", "sim-leaderboard-android-01"); }
// In order: first finish, first back flip, first front flip, every level
// finished, a bike bought (services/Milestones).
std::vector<std::string> JAds::googleAchievementIDs() {
  return List("googleAchievementIDs",
              "sim-achievement-android-1,sim-achievement-android-2,sim-achievement-android-3,"
              "sim-achievement-android-4,sim-achievement-android-5");
}
std::string JAds::iOSLeaderBoardAndroidID() { return S("iOSLeaderBoardAndroidID", "sim-leaderboard-ios-01"); }
std::vector<std::string> JAds::iOSAchievementIDs() {
  return List("iOSAchievementIDs",
              "sim-achievement-ios-1,sim-achievement-ios-2,sim-achievement-ios-3,sim-achievement-ios-4,"
              "sim-achievement-ios-5");
}
std::string JAds::googleIOSAppId() { return S("googleIOSAppId", "sim-mobileads-app-ios-0001"); }
std::string JAds::googleIOSBannerId() { return S("googleIOSBannerId", "sim-mobileads-banner-ios-0001"); }
std::string JAds::googleIOSInterestitialId() {
  return S("googleIOSInterestitialId", "sim-mobileads-interstitial-ios-0001");
}
std::string JAds::googleIOSRewardedVideoId() {
  return S("googleIOSRewardedVideoId", "sim-mobileads-rewarded-ios-0001");
}
std::string JAds::googleIOSInterestitialVideoId() {
  return S("googleIOSInterestitialVideoId", "sim-mobileads-video-ios-0001");
}

float JAds::configTimeoutSeconds() { return bw::Config::GetFloat("adConfigTimeoutSeconds", 10.f); }
float JAds::pictureTimeoutSeconds() { return bw::Config::GetFloat("pictureTimeoutSeconds", 30.f); }

std::string JAds::defaultServerDataFile() {
  return S("defaultServerDataFile", std::string(BW_ASSET_DIR) + "/ads/defaultServerData.txt");
}
