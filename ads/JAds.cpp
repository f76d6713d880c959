/*
 * Declares the ids, addresses and request limits of the ad and services framework as settings, and
 * answers each JAds getter from its setting. A getter reads the setting at the moment of the call
 * and keeps no copy here. Plain values are handed on as they are; the two publisher pages may be
 * derived from another setting, and the achievement lists are split from one text. The settings
 * are namespace-scope objects built at program start, so a getter must not be called from another
 * file's static initialiser, which may run before they exist.
 */
#include "ads/JAds.hpp"

#include "ads/AdsDataHelper.hpp"
#include "platform/device/Setting.hpp"

namespace {

// Objects of one file are initialised from top to bottom, and several settings below build their
// value from these two strings, so both must stay above them. Neither ends in a slash: the added
// path brings its own, as in kSite + "/channel".
const std::string kSite = "https://brindlewisp.example";
// Host of both the picture base and the configuration endpoint. It is not a setting itself, so
// moving a deployment to another ad server takes two overrides, imagePathUrl and xmlUrlAndroid.
const std::string kAdServer = "https://ads.brindlewisp.example";

// The framework's table of settings: the deployment's ids and addresses,
// and the limits of its requests.
namespace setting {

// A constexpr pointer to a literal, so it is ready before the first setting is constructed. In the
// entries below, designated initialisers must follow the field order of the struct: name, value,
// unit, min, max, about, valueNote. An entry may leave fields out but not swap them.
constexpr const char* kTable = "ads";
using Text = bw::Setting<std::string>;
using Number = bw::Setting<float>;

// Overriding this moves the terms and privacy pages together. The store, channel and social pages
// are built from kSite and do not follow it. Write an override without a slash at the end, since
// the page paths start with one.
const Text publisherSite(kTable, {.name = "publisherSite",
                                  .value = "https://www.brindlewisp.games",
                                  .about = "the makers' site, home of the terms of use and the privacy policy"});
// Has no value of its own on purpose of the lookup: PublisherPage asks whether one was given and
// otherwise derives the address at the call. A default written here would be a second source for
// the same address; valueNote only describes the derived one.
const Text termsOfUseUrl(kTable, {.name = "termsOfUseUrl",
                                  .about = "the terms-of-use page",
                                  .valueNote = "`publisherSite` + `/termsofuse.html`"});
const Text privacyPolicyUrl(kTable, {.name = "privacyPolicyUrl",
                                     .about = "the privacy-policy page",
                                     .valueNote = "`publisherSite` + `/privacy.html`"});
// Unlike publisherSite this ends in a slash, being a base for picture names; an override needs the
// slash too.
const Text imagePathUrl(kTable, {.name = "imagePathUrl",
                                 .value = kAdServer + "/mobilegames/datagames/imgads/",
                                 .about = "base address of the house-ad pictures"});
const Text moreGameUrlAndroid(kTable, {.name = "moreGameUrlAndroid",
                                       .value = kSite + "/store/android/developer",
                                       .about = "the makers' developer page in the Android store"});
const Text moreGameUrlIOS(kTable, {.name = "moreGameUrlIOS",
                                   .value = kSite + "/store/ios/developer",
                                   .about = "the makers' developer page in the iOS store"});
// The three game ids are separate settings, and nothing here picks between them: the caller
// chooses by platform and by the user's age. They stay text although they consist of digits.
const Text unityAndroidId(kTable,
                          {.name = "unityAndroidId", .value = "1000001", .about = "engine-vendor network game id"});
const Text unityAndroidIdKids(kTable, {.name = "unityAndroidIdKids",
                                       .value = "1000002",
                                       .about = "engine-vendor network game id for users aged 13 or less"});
const Text unityIOSId(kTable,
                      {.name = "unityIOSId", .value = "1000003", .about = "engine-vendor network game id for iOS"});
// The value is joined once, at program start, from kAdServer and the path. An override replaces
// the whole address, not just the host.
const Text xmlUrlAndroid(kTable, {.name = "xmlUrlAndroid",
                                  .value = kAdServer + "/mobilegames/datagames/selectgamecontrollerv2.php",
                                  .about = "the ad-configuration endpoint"});
// The mobile-ads network takes one app id and one unit per ad kind: interstitial, skip-video,
// rewarded and banner. The iOS settings further down hold the same five, so a new ad kind needs an
// entry in both groups.
const Text googleAndroidAppId(kTable, {.name = "googleAndroidAppId",
                                       .value = "sim-mobileads-app-android-0001",
                                       .about = "mobile-ads app id"});
const Text googleAndroidInterestitialId(kTable, {.name = "googleAndroidInterestitialId",
                                                 .value = "sim-mobileads-interstitial-android-0001",
                                                 .about = "mobile-ads interstitial unit"});
// The skip-video unit, whose iOS counterpart is googleIOSInterestitialVideoId; the two names do
// not match, so look them up by ad kind.
const Text googleAndroidvideoId(kTable, {.name = "googleAndroidvideoId",
                                         .value = "sim-mobileads-video-android-0001",
                                         .about = "mobile-ads skip-video unit"});
const Text googleAndroidRewardedVideoId(kTable, {.name = "googleAndroidRewardedVideoId",
                                                 .value = "sim-mobileads-rewarded-android-0001",
                                                 .about = "mobile-ads rewarded-video unit"});
const Text googleAndroidBannerId(kTable, {.name = "googleAndroidBannerId",
                                          .value = "sim-mobileads-banner-android-0001",
                                          .about = "mobile-ads banner unit"});
const Text youTubeSubUrl(kTable,
                         {.name = "youTubeSubUrl", .value = kSite + "/channel", .about = "the makers' video channel"});
const Text facebookPage(kTable,
                        {.name = "facebookPage", .value = kSite + "/social", .about = "the makers' social page"});
// The audience-network placements and the AppLovin key have one setting each for all platforms,
// unlike the mobile-ads ids.
const Text facebookInterestitialPlacementId(kTable, {.name = "facebookInterestitialPlacementId",
                                                     .value = "sim-audience-interstitial-0001",
                                                     .about = "audience-network interstitial placement"});
const Text facebookRewardPlacementId(kTable, {.name = "facebookRewardPlacementId",
                                              .value = "sim-audience-rewarded-0001",
                                              .about = "audience-network rewarded-video placement"});
const Text appId(kTable,
                 {.name = "appId", .value = "cinderloop", .about = "sent with the ad-configuration request"});
const Text applovinID(
    kTable, {.name = "applovinID",
             .value = "simulated-applovin-sdk-key-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
             .about = "AppLovin SDK key"});
const Text googleLeaderBoardAndroidID(kTable, {.name = "googleLeaderBoardAndroidID",
                                               .value = "sim-leaderboard-android-01",
                                               .about = "game-services leaderboard id"});
// Adjacent literals are joined by the compiler, so the comma between two ids has to stand inside
// the quotes. Without the one after "android-2", ids 2 and 3 would fuse and the list would have
// four entries, shifting each later achievement by one.
const Text googleAchievementIDs(kTable, {.name = "googleAchievementIDs",
                                         .value = "sim-achievement-android-1,sim-achievement-android-2,"
                                                  "sim-achievement-android-3,sim-achievement-android-4,"
                                                  "sim-achievement-android-5",
                                         .about = "the five game-services achievement ids in order, separated by \",\""});
// The name string is the key an override is given under, so it has to stay as spelled: a changed
// spelling would no longer match existing settings files.
const Text iOSLeaderBoardAndroidID(kTable, {.name = "iOSLeaderBoardAndroidID",
                                            .value = "sim-leaderboard-ios-01",
                                            .about = "iOS leaderboard id"});
// Same format as googleAchievementIDs: one text, a comma after each id but the last, and no
// spaces.
const Text iOSAchievementIDs(kTable, {.name = "iOSAchievementIDs",
                                      .value = "sim-achievement-ios-1,sim-achievement-ios-2,sim-achievement-ios-3,"
                                               "sim-achievement-ios-4,sim-achievement-ios-5",
                                      .about = "the five iOS achievement ids, separated by \",\""});
const Text googleIOSAppId(kTable,
                          {.name = "googleIOSAppId", .value = "sim-mobileads-app-ios-0001", .about = "iOS app id"});
const Text googleIOSBannerId(kTable, {.name = "googleIOSBannerId",
                                      .value = "sim-mobileads-banner-ios-0001",
                                      .about = "iOS banner unit"});
const Text googleIOSInterestitialId(kTable, {.name = "googleIOSInterestitialId",
                                             .value = "sim-mobileads-interstitial-ios-0001",
                                             .about = "iOS interstitial unit"});
const Text googleIOSRewardedVideoId(kTable, {.name = "googleIOSRewardedVideoId",
                                             .value = "sim-mobileads-rewarded-ios-0001",
                                             .about = "iOS rewarded-video unit"});
const Text googleIOSInterestitialVideoId(kTable, {.name = "googleIOSInterestitialVideoId",
                                                  .value = "sim-mobileads-video-ios-0001",
                                                  .about = "iOS skip-video unit"});

// A server that never answers falls back to the packaged document after this long.
const Number adConfigTimeoutSeconds(kTable, {.name = "adConfigTimeoutSeconds",
                                             .value = 10,
                                             .unit = "s",
                                             .min = 0.1,
                                             .max = 3600,
                                             .about = "how long the ad-configuration request may take"});
// Past it a picture counts as failed, so its fallback is asked.
const Number pictureTimeoutSeconds(kTable, {.name = "pictureTimeoutSeconds",
                                            .value = 30,
                                            .unit = "s",
                                            .min = 0.1,
                                            .max = 3600,
                                            .about = "how long one house-ad picture may take"});
// The std::string around BW_ASSET_DIR makes the + a string concatenation; two bare literals cannot
// be added. The full value depends on the build's asset directory, while valueNote gives the path
// relative to the project.
const Text defaultServerDataFile(kTable, {.name = "defaultServerDataFile",
                                          .value = std::string(BW_ASSET_DIR) + "/ads/defaultServerData.txt",
                                          .about = "the packaged ad-configuration document",
                                          .valueNote = "`assets/ads/defaultServerData.txt`"});

}  // namespace setting

// Splits anew on each call and returns a fresh vector, so a caller that needs several ids should
// keep the result. An id cannot itself contain a comma.
std::vector<std::string> List(const bw::Setting<std::string>& s) { return AdsDataHelper::Split(s.Get(), ','); }

// A page of the publisher's site unless the deployment names its own.
std::string PublisherPage(const bw::Setting<std::string>& s, const char* path) {
  // Given() holds a value only when the deployment set this page itself, and that value wins
  // whole. Otherwise the site and path are joined: with publisherSite set to S and no page given,
  // the terms page is S + "/termsofuse.html". If only the privacy page is given, the terms page
  // still follows the site.
  return s.Given().value_or(setting::publisherSite.Get() + path);
}

}  // namespace

// The setting:: qualifier is needed in these getters: inside a JAds member the bare name would
// find the member function itself, not the setting of that name.
std::string JAds::termsOfUseUrl() { return PublisherPage(setting::termsOfUseUrl, "/termsofuse.html"); }
std::string JAds::privacyPolicyUrl() { return PublisherPage(setting::privacyPolicyUrl, "/privacy.html"); }
std::string JAds::imagePathUrl() { return setting::imagePathUrl.Get(); }
std::string JAds::moreGameUrlAndroid() { return setting::moreGameUrlAndroid.Get(); }
std::string JAds::moreGameUrlIOS() { return setting::moreGameUrlIOS.Get(); }
std::string JAds::unityAndroidId() { return setting::unityAndroidId.Get(); }
std::string JAds::unityAndroidIdKids() { return setting::unityAndroidIdKids.Get(); }
std::string JAds::unityIOSId() { return setting::unityIOSId.Get(); }
std::string JAds::xmlUrlAndroid() { return setting::xmlUrlAndroid.Get(); }
std::string JAds::googleAndroidAppId() { return setting::googleAndroidAppId.Get(); }
std::string JAds::googleAndroidInterestitialId() { return setting::googleAndroidInterestitialId.Get(); }
std::string JAds::googleAndroidvideoId() { return setting::googleAndroidvideoId.Get(); }
std::string JAds::googleAndroidRewardedVideoId() { return setting::googleAndroidRewardedVideoId.Get(); }
std::string JAds::googleAndroidBannerId() { return setting::googleAndroidBannerId.Get(); }
std::string JAds::youTubeSubUrl() { return setting::youTubeSubUrl.Get(); }
std::string JAds::facebookPage() { return setting::facebookPage.Get(); }
std::string JAds::facebookInterestitialPlacementId() { return setting::facebookInterestitialPlacementId.Get(); }
std::string JAds::facebookRewardPlacementId() { return setting::facebookRewardPlacementId.Get(); }
std::string JAds::appId() { return setting::appId.Get(); }
std::string JAds::applovinID() { return setting::applovinID.Get(); }
std::string JAds::googleLeaderBoardAndroidID() { return setting::googleLeaderBoardAndroidID.Get(); }
// In order: first finish, first back flip, first front flip, every level
// finished, a bike bought (services/Milestones).
std::vector<std::string> JAds::googleAchievementIDs() { return List(setting::googleAchievementIDs); }
std::string JAds::iOSLeaderBoardAndroidID() { return setting::iOSLeaderBoardAndroidID.Get(); }
// Yields five ids with the built-in text; an override with fewer or more changes the length, so an
// index into the list should be checked against its size.
std::vector<std::string> JAds::iOSAchievementIDs() { return List(setting::iOSAchievementIDs); }
std::string JAds::googleIOSAppId() { return setting::googleIOSAppId.Get(); }
std::string JAds::googleIOSBannerId() { return setting::googleIOSBannerId.Get(); }
std::string JAds::googleIOSInterestitialId() { return setting::googleIOSInterestitialId.Get(); }
std::string JAds::googleIOSRewardedVideoId() { return setting::googleIOSRewardedVideoId.Get(); }
std::string JAds::googleIOSInterestitialVideoId() { return setting::googleIOSInterestitialVideoId.Get(); }

// Both limits are in seconds. Their getters drop the "ad" and keep the unit, so this one reads
// adConfigTimeoutSeconds.
float JAds::configTimeoutSeconds() { return setting::adConfigTimeoutSeconds.Get(); }
float JAds::pictureTimeoutSeconds() { return setting::pictureTimeoutSeconds.Get(); }

// Returns the path only. Opening the file, and coping with one that cannot be read, is left to the
// caller.
std::string JAds::defaultServerDataFile() { return setting::defaultServerDataFile.Get(); }
