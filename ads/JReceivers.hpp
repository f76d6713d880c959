#pragma once
// The classes that the facade calls but that sit above it in the build order
// (level run, menu, sign-in page, house ads, game services, social, toasts,
// the free-credit page) implement these small interfaces and register their
// live instance here, so the facade reaches them without naming them. A slot reads as empty once the
// component that filled it is gone, exactly like a static `instance` handle.
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"

class JAllCalls;

// One registered implementer of `T`, held weakly through its component.
template <class T>
class JReceiver {
 public:
  void Set(bw::Component& owner, T& impl) {
    owner_ = &owner;
    impl_ = &impl;
  }
  // Only the component that registered can empty the slot.
  void Clear(const bw::Component& owner) {
    if (owner_.get() != &owner) return;
    owner_.reset();
    impl_ = nullptr;
  }
  T* get() const { return owner_ ? impl_ : nullptr; }

 private:
  bw::Ref<bw::Component> owner_;
  T* impl_ = nullptr;
};

// A page that pays or resumes something once a rewarded video ends.
class JRewardReceiver {
 public:
  virtual ~JRewardReceiver() = default;
  virtual void CallBackRewardByDelay() = 0;
  virtual void CallBackRewardFailed() = 0;
  virtual void CallBackReward() = 0;
};

class JSignInReceiver {
 public:
  virtual ~JSignInReceiver() = default;
  virtual void OnCallBackSignWithGoogle() = 0;
};

class JHouseAdsReceiver {
 public:
  virtual ~JHouseAdsReceiver() = default;
  virtual void ShowExitPage() = 0;
  virtual void ShowExitPage2() = 0;
  virtual void HideAll() = 0;
  virtual void ShowCBannerAds() = 0;
  virtual bool ShowCBigAds() = 0;  // true when the big house ad was shown
  virtual void ShowNewsAds() = 0;
  virtual bool IsNewsAdsAvailable() = 0;
  virtual void ShowMoreGame() = 0;
  virtual void ShowFreeCredit() = 0;
};

class JGameServicesReceiver {
 public:
  virtual ~JGameServicesReceiver() = default;
  virtual void SignIn() = 0;
  virtual bool IsConnected() = 0;
  virtual void SignOut() = 0;
  virtual void ShowLeaderBoard() = 0;
  virtual void ShowAchivements() = 0;
  virtual void SubmitScore(int score) = 0;
  virtual void UnlockAchivements(int n) = 0;
  virtual void ResetAllAchivements() = 0;
  virtual void ShowGPlus() = 0;
  virtual void HideGplus() = 0;
  virtual void SetGPlus(float x, float y) = 0;  // screen pixels
};

class JFacebookReceiver {
 public:
  virtual ~JFacebookReceiver() = default;
  virtual void OnInit() = 0;
  virtual void LogIn() = 0;
  virtual void SignOut() = 0;
  virtual void LoadUserData() = 0;
  virtual void LoadFriendsInfo(int limit) = 0;  // the most friends to ask for
  virtual void Share() = 0;                     // starts the share request
  virtual bw::Object* ProfileImage() = 0;       // absent until loaded
};

class JToastReceiver {
 public:
  virtual ~JToastReceiver() = default;
  virtual void ToastMessage(const std::string& msg) = 0;
};

// The free-credit page, told when the facade credits a channel subscription.
class JFreeCreditReceiver {
 public:
  virtual ~JFreeCreditReceiver() = default;
  virtual void SubscribeSuccessfully() = 0;
};

// The free-credit rules (services): the sign-in coins and the share and
// channel actions the facade starts, judged when the app comes back.
class JCreditReceiver {
 public:
  virtual ~JCreditReceiver() = default;
  virtual void PaySignInGoogle() = 0;  // once, with its toast
  virtual void WhatsAppNormalShareToGetCoins() = 0;
  virtual void WhatsAppGroupShareToGetCoins() = 0;
  virtual void OnYoutubeSubscribeClick() = 0;
  virtual void OnYoutubeSubscribeBy() = 0;
  // The app has the focus again: judges the facade's pending action.
  virtual void JudgeReturn(JAllCalls& facade) = 0;
};

// The house-ad presenter's part in the ad controller's start-up: it starts
// the big house ad and the games catalogue, and holds the parent of the ad
// network adapters, which the controller wakes once ads are enabled on this
// device (null when absent).
class JAdsStartReceiver {
 public:
  virtual ~JAdsStartReceiver() = default;
  // The big house ad, then the games catalogue.
  virtual void InitializeHouseAds() = 0;
  virtual bw::GameObject* AdsParent() = 0;
};

// The services' part in the ad controller's start-up: their scene objects,
// woken once the ad configuration is known.
class JServicesStartReceiver {
 public:
  virtual ~JServicesStartReceiver() = default;
  // Game services, notifications and analytics: only where ads are enabled.
  virtual void WakeWithAds() = 0;
  // Sharing: on every device.
  virtual void WakeSharing() = 0;
  // One of the objects by the name the house-ad presenter always showed it
  // under ("gameServices", "notifcation", "firebaseManager", "jFacebook").
  virtual bw::GameObject* Object(std::string_view name) const = 0;
};

// The slots, filled by each implementer when it is created and emptied when
// it is destroyed. Rewards go to the level run first, then the menu.
struct JReceivers {
  static JReceiver<JRewardReceiver> levelRun;
  static JReceiver<JRewardReceiver> menu;
  static JReceiver<JSignInReceiver> signIn;
  static JReceiver<JHouseAdsReceiver> houseAds;
  static JReceiver<JGameServicesReceiver> gameServices;
  static JReceiver<JFacebookReceiver> facebook;
  static JReceiver<JToastReceiver> toast;
  static JReceiver<JFreeCreditReceiver> freeCredit;
  static JReceiver<JCreditReceiver> credits;
  static JReceiver<JAdsStartReceiver> adsStart;
  static JReceiver<JServicesStartReceiver> servicesStart;
};
