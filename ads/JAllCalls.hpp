#pragma once
// The game's single door to the ad and services framework, and the route by
// which the services report back. Almost every operation is static and
// forwards to the live instance of one controller; when that controller is
// absent the operation does nothing (queries answer false), so a scene or a
// build without a service simply lacks the feature.
//
// The component itself lives on a persistent services object; its static
// state lasts until the application ends.
#include <string>

#include "ads/eJAdsPage.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Component.hpp"

class JAllCalls : public bw::Component {
  BW_CLASS(JAllCalls)
 public:
  static bw::Ref<JAllCalls> instance;
  bool isRewardedJustWatched = false;  // kept for the framework's callers; nothing reads it
  // 0 until the big house ad was shown once since start; then counts menu starts.
  static int bigAdShownedCount;
  static bool isTestMode;  // kept for the framework's callers; nothing reads it
  // Share-credit attempts of this component.
  int whatsAppNCount = 0;
  int whatsAppGCount = 0;
  // The free-credit action that left the app, and the game time it left.
  static std::string freeCreditType;
  static float nativeOutTime;
  static int subscriptionCount;

  void OnCreate() override;
  void OnDestroy() override;
  // Has a pending free-credit action judged when the app comes back (JCreditRules).
  void OnFocus(bool focused) override;

  // ---- ads
  static void ShowAdAt(eJAdsPage at, float xval, float yval);
  static void ShowBanner();
  static void HideBanner();
  static void ShowLoadingAds();
  static void ShowDirectAds();
  static void ShowRewardedVideo();
  static void CallBackVideo();
  // The same, from the adapter of `network`: pays only for a view of that
  // network (JAdController::ClaimReward).
  static void CallBackVideoFrom(const std::string& network);
  static void CallBackVideoFailed();
  static void ShowAdvanceAd();
  static bool IsAdsDisable();

  // ---- house ads
  static void ShowExitPage();
  static void ShowExitPage2();
  static void HideAll();
  static void ShowCSmallBanner();
  static bool ShowBigAd();
  static void ShowNewsAd();
  static bool IsNewsAdsAvailable();
  static void ShowMoreGames();
  static void ShowFreeCredit();

  // ---- game services
  static void SignInGoogle();
  static bool IsConnectedWithGoogle();
  static void SignOutGoogle();
  static void ShowLeaderboard();
  static void ShowAchivements();
  static void SubmitScore(int _score);
  static void UnlockAchivments(int n);
  static void ResetAllAchivements();
  static void ShowGPlus();
  static void HideGPlus();
  // At the bottom-left corner of the screen.
  static void SetGPlus();
  static void SetGPlus(float x, float y);  // screen pixels
  static void CallBackSignInGoogle();

  // ---- Facebook
  static void InitFacebook();
  static void SignInFacebook();
  static void SignOutFacebook();
  static void GetUserData();
  static void LoadFriendsApps();
  static void Share();
  static void OnWhatsAppShare();
  static bw::Object* GetFbProfileImage();
  static void LikeFBPage();
  static void GetFriendList();
  static void OnInviteFriends();
  static void CallBackOnInviteSucc();
  static void CallBackSignInFacebook();

  // ---- other
  static int GetAge();
  static void SetAge(int val);
  static void OnRate();
  static void SendAnalyticsUserAt(const std::string& page);
  void ToastMessage(const std::string& msg);
  static bool IsSignInGoogleCreditGet();
  static void SetIsSignInGoogleCreditGet(const std::string& _val);
  static bool IsSignInFacebookCreditGet();
  static void SetIsSignInFacebookCreditGet(const std::string& _val);
  static bool IsWhatsAppGroupCreditGet();
  static void SetIsWhatsAppGroupCreditGet(const std::string& _val);
  static bool IsWhatsAppNormalCreditGet();
  static void SetIsWhatsAppNormalCreditGet(const std::string& _val);
  static bool IsSubscribeChannel();
  static void SetIsSubscribeChannelTo(const std::string& _val);

  // ---- free credit (the app cannot see the outside action; the time away judges it)
  static void WhatsAppNormalShareToGetCoins();
  static void WhatsAppGroupShareToGetCoins();
  static void OnYoutubeSubscribeClick();
  static void OnYoutubeSubscribeBy();
  static void SetSubscriptionOnOverCount();

  // Static state back to its start values (tests; the game never resets it).
  static void ResetStatics();

 private:
  static void Toast(const std::string& msg);
  int saveFailedListener_ = 0;
};
