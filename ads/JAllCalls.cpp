/*
 * Gives the game one set of calls for ads, house ads, game services, Facebook, toasts and free
 * credit, and passes each on to whoever handles it. Page, banner and video ads go to
 * JAdController; the others mostly go to a JReceivers slot, looked up afresh at each call and
 * skipped when empty. Answers come back the same way: a watched video is first claimed at the
 * controller and then reported to the level and menu receivers. The static counters and flags are
 * shared by all instances and keep their values until ResetStatics.
 */
#include "ads/JAllCalls.hpp"

#include "ads/JAdController.hpp"
#include "ads/JAds.hpp"
#include "ads/JReceivers.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"

// Set in OnCreate and cleared in OnDestroy, so it is null before the first and after the last
// component.
bw::Ref<JAllCalls> JAllCalls::instance;
// Above zero means the big ad has had its turn: ShowAdvanceAd then stops asking for it and just
// counts on.
int JAllCalls::bigAdShownedCount = 0;
bool JAllCalls::isTestMode = false;
std::string JAllCalls::freeCreditType;
float JAllCalls::nativeOutTime = 0.f;
int JAllCalls::subscriptionCount = 0;

// levelRun and menu have the same receiver type, and reward results go to both slots, so each
// receiver has to cope with a result it did not ask for. An empty slot yields null from get(),
// which is why each use tests it first.
JReceiver<JRewardReceiver> JReceivers::levelRun;
JReceiver<JRewardReceiver> JReceivers::menu;
JReceiver<JSignInReceiver> JReceivers::signIn;
JReceiver<JHouseAdsReceiver> JReceivers::houseAds;
JReceiver<JGameServicesReceiver> JReceivers::gameServices;
JReceiver<JFacebookReceiver> JReceivers::facebook;
JReceiver<JToastReceiver> JReceivers::toast;
JReceiver<JFreeCreditReceiver> JReceivers::freeCredit;
JReceiver<JCreditReceiver> JReceivers::credits;
JReceiver<JAdsStartReceiver> JReceivers::adsStart;
JReceiver<JServicesStartReceiver> JReceivers::servicesStart;

namespace {

// How many friends a friend-list request asks for.
constexpr int kFriendListLimit = 50;

// The clock is read only while an engine is current; without one the time counts as 0.
float GameTime() { return bw::Engine::CurrentOrNull() ? bw::Time::time() : 0.f; }

}  // namespace

void JAllCalls::OnCreate() {
  // The component created last takes over the shared pointer, even if an earlier one is still
  // alive.
  instance = this;
  // Progress that did not reach the disk is told to the player, not only logged.
  saveFailedListener_ = GameData::AddSaveFailedListener(
      [](const std::string& why) { Toast("Progress not saved: " + (why.empty() ? std::string("the disk refused it") : why)); });
}

// Takes back the listener registered in OnCreate, using the handle kept from there. The two must
// stay paired, or a component created later would add a second listener beside the old one.
void JAllCalls::OnDestroy() {
  GameData::RemoveSaveFailedListener(saveFailedListener_);
  // Clears the pointer only if it still refers to this component. When a newer one has already
  // taken over, an unconditional reset would cut the game off from it.
  if (instance.get() == this) instance.reset();
}

// ---- ads

void JAllCalls::ShowAdAt(eJAdsPage at, float xval, float yval) {
  // A value past the page list names no page: no ad (not the "other" page's).
  if (const int page = static_cast<int>(at); page < 0 || page > static_cast<int>(eJAdsPage::other))
    return bw::Log::Warning("Ads: page value " + std::to_string(page) + " is not a page: no ad");
  // Only values from 0 up to and including eJAdsPage::other get this far, so the name lookup sees
  // listed pages alone. The wait runs as a sequence on the controller: this call returns at once,
  // and the ad decision is made after the delay.
  if (JAdController* c = JAdController::instance.get()) c->StartSequence(c->ShowAdWith(eJAdsPageName(at), xval, yval));
}

// Goes straight to the controller, with no page name and no delay, unlike ShowAdAt.
void JAllCalls::ShowBanner() {
  if (JAdController* c = JAdController::instance.get()) c->ShowBanner();
}

void JAllCalls::HideBanner() {
  if (JAdController* c = JAdController::instance.get()) c->HideBanner();
}

void JAllCalls::ShowLoadingAds() {
  if (JAdController* c = JAdController::instance.get()) c->ShowLoadingAds();
}

void JAllCalls::ShowDirectAds() {
  if (JAdController* c = JAdController::instance.get()) c->ShowDirectAds();
}

// Without an ad controller nothing answers: callers that paused for the video
// stay paused until the player leaves the page.
void JAllCalls::ShowRewardedVideo() {
  // Written before the controller is looked up, so the log shows the request even when there is
  // nobody to serve it.
  bw::Log::Error("Showing Video");
  if (JAdController* c = JAdController::instance.get()) c->ShowRewardedVideo();
}

// One view pays at most one reward: the controller answers whether this
// report is the first of a rewarded video it put on screen.
void JAllCalls::CallBackVideo() { CallBackVideoFrom(""); }

// ClaimReward does more than answer: a successful claim marks the view as paid. It must therefore
// be called once per report and before anything is handed out. If AppLovin reports the same view
// twice, the first report passes and reaches both receivers, and the second returns early without
// touching the timer or the receivers.
void JAllCalls::CallBackVideoFrom(const std::string& network) {
  if (JAdController* c = JAdController::instance.get()) {
    if (!c->ClaimReward(network)) return;
    // Restarts the controller's shared interval timer at the time of the report, so the wait for
    // the next ad is counted from the watched video and not from when it was requested. A refused
    // claim leaves the timer alone.
    c->previousTimeu = GameTime();
  }
  // Both slots are told, level first. They get the delayed form of the callback here, while
  // ShowBigAd uses the immediate one.
  if (JRewardReceiver* g = JReceivers::levelRun.get()) g->CallBackRewardByDelay();
  if (JRewardReceiver* m = JReceivers::menu.get()) m->CallBackRewardByDelay();
}

// A failure claims nothing and leaves the interval timer as it was; it only tells both receivers
// that no reward is coming.
void JAllCalls::CallBackVideoFailed() {
  if (JRewardReceiver* g = JReceivers::levelRun.get()) g->CallBackRewardFailed();
  if (JRewardReceiver* m = JReceivers::menu.get()) m->CallBackRewardFailed();
}

void JAllCalls::ShowAdvanceAd() {
  // The count is tested first, so a big ad is requested only while it is 0. First call: ShowBigAd
  // answers true and the count becomes 1. Second call: 1 > 0 skips ShowBigAd and the count becomes
  // 2. If ShowBigAd answers false the count stays 0 and the next call tries again.
  if (bigAdShownedCount > 0 || ShowBigAd()) bigAdShownedCount += 1;
  // Requested whether or not the big ad appeared. Equal bounds leave nothing to chance: the delay
  // is 0.75 seconds of game time.
  ShowAdAt(eJAdsPage::menu, 0.75f, 0.75f);
}

// The flag is static and outlives its controller, so the instance is tested as well: without a
// controller the answer is false, whatever an earlier one left in the flag.
bool JAllCalls::IsAdsDisable() { return JAdController::instance && JAdController::IsAdsdisable; }

// ---- house ads

void JAllCalls::ShowExitPage() {
  if (JHouseAdsReceiver* h = JReceivers::houseAds.get()) h->ShowExitPage();
}

void JAllCalls::ShowExitPage2() {
  if (JHouseAdsReceiver* h = JReceivers::houseAds.get()) h->ShowExitPage2();
}

void JAllCalls::HideAll() {
  if (JHouseAdsReceiver* h = JReceivers::houseAds.get()) h->HideAll();
}

void JAllCalls::ShowCSmallBanner() {
  if (JHouseAdsReceiver* h = JReceivers::houseAds.get()) h->ShowCBannerAds();
}

// Without the presenter the callers' reward routes run at once, so a reward
// tied to the big ad is not lost.
bool JAllCalls::ShowBigAd() {
  // The presenter's own answer is passed back, and ShowAdvanceAd counts by it. On the route
  // without a presenter the result is false, so nothing is counted as shown although the reward
  // callbacks have run.
  if (JHouseAdsReceiver* h = JReceivers::houseAds.get()) return h->ShowCBigAds();
  if (JRewardReceiver* m = JReceivers::menu.get()) m->CallBackReward();
  if (JRewardReceiver* g = JReceivers::levelRun.get()) g->CallBackReward();
  return false;
}

void JAllCalls::ShowNewsAd() {
  if (JHouseAdsReceiver* h = JReceivers::houseAds.get()) h->ShowNewsAds();
}

// False also when no presenter is registered, so a caller can use the answer alone to decide
// whether to offer the news ad. ShowNewsAd does not ask this itself.
bool JAllCalls::IsNewsAdsAvailable() {
  JHouseAdsReceiver* h = JReceivers::houseAds.get();
  return h && h->IsNewsAdsAvailable();
}

void JAllCalls::ShowMoreGames() {
  if (JHouseAdsReceiver* h = JReceivers::houseAds.get()) h->ShowMoreGame();
}

void JAllCalls::ShowFreeCredit() {
  if (JHouseAdsReceiver* h = JReceivers::houseAds.get()) h->ShowFreeCredit();
}

// ---- game services

void JAllCalls::SignInGoogle() {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->SignIn();
}

// No services and not signed in give the same answer, false; a caller cannot tell them apart here.
bool JAllCalls::IsConnectedWithGoogle() {
  JGameServicesReceiver* s = JReceivers::gameServices.get();
  return s && s->IsConnected();
}

void JAllCalls::SignOutGoogle() {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->SignOut();
}

void JAllCalls::ShowLeaderboard() {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->ShowLeaderBoard();
}

void JAllCalls::ShowAchivements() {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->ShowAchivements();
}

void JAllCalls::SubmitScore(int _score) {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->SubmitScore(_score);
}

// The number is passed on unchecked, so its valid range is the receiver's to define. The id lists
// in JAds hold five entries by default.
void JAllCalls::UnlockAchivments(int n) {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->UnlockAchivements(n);
}

void JAllCalls::ResetAllAchivements() {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->ResetAllAchivements();
}

void JAllCalls::ShowGPlus() {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->ShowGPlus();
}

void JAllCalls::HideGPlus() {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->HideGplus();
}

// Places the button by screen share: 0.5% of the width and 90% of the height. A 1920 x 1080 screen
// gives x = 9.6 and y = 972. The sizes are turned into floats first and the result is not rounded.
void JAllCalls::SetGPlus() {
  SetGPlus(static_cast<float>(bw::Device::ScreenWidth()) * 0.005f, static_cast<float>(bw::Device::ScreenHeight()) * 0.9f);
}

void JAllCalls::SetGPlus(float x, float y) {
  if (JGameServicesReceiver* s = JReceivers::gameServices.get()) s->SetGPlus(x, y);
}

// The credit rule runs before the page is told, so whatever the page does in its callback happens
// after the payment step.
void JAllCalls::CallBackSignInGoogle() {
  if (JCreditReceiver* c = JReceivers::credits.get()) c->PaySignInGoogle();
  if (JSignInReceiver* p = JReceivers::signIn.get()) p->OnCallBackSignWithGoogle();
}

// ---- Facebook

void JAllCalls::InitFacebook() {
  if (JFacebookReceiver* f = JReceivers::facebook.get()) f->OnInit();
}

void JAllCalls::SignInFacebook() {
  if (JFacebookReceiver* f = JReceivers::facebook.get()) f->LogIn();
}

void JAllCalls::SignOutFacebook() {
  if (JFacebookReceiver* f = JReceivers::facebook.get()) f->SignOut();
}

void JAllCalls::GetUserData() {
  if (JFacebookReceiver* f = JReceivers::facebook.get()) f->LoadUserData();
}

void JAllCalls::LoadFriendsApps() {
  if (JFacebookReceiver* f = JReceivers::facebook.get()) f->LoadFriendsInfo(kFriendListLimit);
}

void JAllCalls::Share() {
  if (JFacebookReceiver* f = JReceivers::facebook.get()) f->Share();
}

void JAllCalls::OnWhatsAppShare() {
  if (JFacebookReceiver* f = JReceivers::facebook.get()) f->Share();
}

// Null when no Facebook receiver is registered, and the receiver's own answer is passed on
// unchanged, so callers should test the result before drawing it.
bw::Object* JAllCalls::GetFbProfileImage() {
  JFacebookReceiver* f = JReceivers::facebook.get();
  return f ? f->ProfileImage() : nullptr;
}

// Opens the page directly and needs no Facebook receiver or login. Nothing comes back, so this
// call cannot tell whether the player liked the page.
void JAllCalls::LikeFBPage() {
  bw::Device::OpenURL(JAds::facebookPage());
}

void JAllCalls::GetFriendList() {}
void JAllCalls::OnInviteFriends() {}
void JAllCalls::CallBackOnInviteSucc() {}
void JAllCalls::CallBackSignInFacebook() {}

// ---- other

int JAllCalls::GetAge() { return GameData::GetUserAge(); }
// The age is kept by GameData and not in this class, so GetAge asks there each time.
void JAllCalls::SetAge(int val) { GameData::SetUserAge(val); }

// The market: scheme is handled by the store app on Android and opens this app's own entry by its
// package identifier.
void JAllCalls::OnRate() { bw::Device::OpenURL("market://details?id=" + bw::Device::AppIdentifier()); }

void JAllCalls::SendAnalyticsUserAt(const std::string&) {}

void JAllCalls::ToastMessage(const std::string& msg) { Toast(msg); }

// Static, so the save-failure listener can use it without holding on to a component. With no toast
// receiver the message is dropped, not queued.
void JAllCalls::Toast(const std::string& msg) {
  if (JToastReceiver* n = JReceivers::toast.get()) n->ToastMessage(msg);
}

using Credit = GameData::Credit;
// These pairs keep no state here: each reads or writes one GameData credit entry. The setters take
// text, not a bool; SetSubscriptionOnOverCount passes "true". A new credit needs its own
// enumerator and a pair here, plus two entries in the table below.
bool JAllCalls::IsSignInGoogleCreditGet() { return GameData::IsCreditGot(Credit::SignInGoogle); }
void JAllCalls::SetIsSignInGoogleCreditGet(const std::string& _val) { GameData::SetCreditTo(Credit::SignInGoogle, _val); }
bool JAllCalls::IsSignInFacebookCreditGet() { return GameData::IsCreditGot(Credit::SignInFacebook); }
void JAllCalls::SetIsSignInFacebookCreditGet(const std::string& _val) { GameData::SetCreditTo(Credit::SignInFacebook, _val); }
bool JAllCalls::IsWhatsAppGroupCreditGet() { return GameData::IsCreditGot(Credit::WhatsAppGroup); }
void JAllCalls::SetIsWhatsAppGroupCreditGet(const std::string& _val) { GameData::SetCreditTo(Credit::WhatsAppGroup, _val); }
bool JAllCalls::IsWhatsAppNormalCreditGet() { return GameData::IsCreditGot(Credit::WhatsAppNormal); }
void JAllCalls::SetIsWhatsAppNormalCreditGet(const std::string& _val) { GameData::SetCreditTo(Credit::WhatsAppNormal, _val); }
bool JAllCalls::IsSubscribeChannel() { return GameData::IsCreditGot(Credit::SubscribeChannel); }
void JAllCalls::SetIsSubscribeChannelTo(const std::string& _val) { GameData::SetCreditTo(Credit::SubscribeChannel, _val); }

// ---- free credit: the rules are the services' (JCreditRules); without them nothing is credited

void JAllCalls::WhatsAppNormalShareToGetCoins() {
  if (JCreditReceiver* c = JReceivers::credits.get()) c->WhatsAppNormalShareToGetCoins();
}

void JAllCalls::WhatsAppGroupShareToGetCoins() {
  if (JCreditReceiver* c = JReceivers::credits.get()) c->WhatsAppGroupShareToGetCoins();
}

void JAllCalls::OnYoutubeSubscribeClick() {
  if (JCreditReceiver* c = JReceivers::credits.get()) c->OnYoutubeSubscribeClick();
}

void JAllCalls::OnYoutubeSubscribeBy() {
  if (JCreditReceiver* c = JReceivers::credits.get()) c->OnYoutubeSubscribeBy();
}

// Only records the channel credit as got. It does not go through the credit rules, so no payment
// is asked for here.
void JAllCalls::SetSubscriptionOnOverCount() { SetIsSubscribeChannelTo("true"); }

// Losing focus is ignored; coming back is the moment when the credit rules judge what the player
// did outside the game. They receive this component itself, so they can work with its fields.
void JAllCalls::OnFocus(bool focused) {
  if (!focused) return;
  if (JCreditReceiver* c = JReceivers::credits.get()) c->JudgeReturn(*this);
}

// Restores the five static values to their definitions above. The instance pointer, the receiver
// slots and the per-component fields are left as they are. A new static needs a line here too, or
// its value would carry over into the next test.
void JAllCalls::ResetStatics() {
  bigAdShownedCount = 0;
  isTestMode = false;
  freeCreditType.clear();
  nativeOutTime = 0.f;
  subscriptionCount = 0;
}

// The strings are the names under which fields and methods are found at run time, so renaming a
// member in C++ must not change its string. Calls by name reach CallBackVideo, which names no
// network; CallBackVideoFrom is left out and can only be called from C++. SetGPlus is overloaded,
// so its entry needs the cast to select the version with two floats; the one without arguments is
// not registered.
BW_REFLECT(JAllCalls) {
  r.Field<&JAllCalls::isRewardedJustWatched>("isRewardedJustWatched")
      .Field<&JAllCalls::bigAdShownedCount>("bigAdShownedCount")
      .Field<&JAllCalls::isTestMode>("isTestMode")
      .Field<&JAllCalls::whatsAppNCount>("whatsAppNCount")
      .Field<&JAllCalls::whatsAppGCount>("whatsAppGCount")
      .Field<&JAllCalls::freeCreditType>("freeCreditType")
      .Field<&JAllCalls::nativeOutTime>("nativeOutTime")
      .Field<&JAllCalls::subscriptionCount>("subscriptionCount")
      .Method<&JAllCalls::ShowAdAt>("ShowAdAt")
      .Method<&JAllCalls::ShowBanner>("ShowBanner")
      .Method<&JAllCalls::HideBanner>("HideBanner")
      .Method<&JAllCalls::ShowLoadingAds>("ShowLoadingAds")
      .Method<&JAllCalls::ShowDirectAds>("ShowDirectAds")
      .Method<&JAllCalls::ShowRewardedVideo>("ShowRewardedVideo")
      .Method<&JAllCalls::CallBackVideo>("CallBackVideo")
      .Method<&JAllCalls::CallBackVideoFailed>("CallBackVideoFailed")
      .Method<&JAllCalls::ShowAdvanceAd>("ShowAdvanceAd")
      .Method<&JAllCalls::IsAdsDisable>("IsAdsDisable")
      .Method<&JAllCalls::ShowExitPage>("ShowExitPage")
      .Method<&JAllCalls::ShowExitPage2>("ShowExitPage2")
      .Method<&JAllCalls::HideAll>("HideAll")
      .Method<&JAllCalls::ShowCSmallBanner>("ShowCSmallBanner")
      .Method<&JAllCalls::ShowBigAd>("ShowBigAd")
      .Method<&JAllCalls::ShowNewsAd>("ShowNewsAd")
      .Method<&JAllCalls::IsNewsAdsAvailable>("IsNewsAdsAvailable")
      .Method<&JAllCalls::ShowMoreGames>("ShowMoreGames")
      .Method<&JAllCalls::ShowFreeCredit>("ShowFreeCredit")
      .Method<&JAllCalls::SignInGoogle>("SignInGoogle")
      .Method<&JAllCalls::IsConnectedWithGoogle>("IsConnectedWithGoogle")
      .Method<&JAllCalls::SignOutGoogle>("SignOutGoogle")
      .Method<&JAllCalls::ShowLeaderboard>("ShowLeaderboard")
      .Method<&JAllCalls::ShowAchivements>("ShowAchivements")
      .Method<&JAllCalls::SubmitScore>("SubmitScore")
      .Method<&JAllCalls::UnlockAchivments>("UnlockAchivments")
      .Method<&JAllCalls::ResetAllAchivements>("ResetAllAchivements")
      .Method<&JAllCalls::ShowGPlus>("ShowGPlus")
      .Method<&JAllCalls::HideGPlus>("HideGPlus")
      .Method<static_cast<void (*)(float, float)>(&JAllCalls::SetGPlus)>("SetGPlus")
      .Method<&JAllCalls::CallBackSignInGoogle>("CallBackSignInGoogle")
      .Method<&JAllCalls::InitFacebook>("InitFacebook")
      .Method<&JAllCalls::SignInFacebook>("SignInFacebook")
      .Method<&JAllCalls::SignOutFacebook>("SignOutFacebook")
      .Method<&JAllCalls::GetUserData>("GetUserData")
      .Method<&JAllCalls::LoadFriendsApps>("LoadFriendsApps")
      .Method<&JAllCalls::Share>("Share")
      .Method<&JAllCalls::OnWhatsAppShare>("OnWhatsAppShare")
      .Method<&JAllCalls::GetFbProfileImage>("GetFbProfileImage")
      .Method<&JAllCalls::LikeFBPage>("LikeFBPage")
      .Method<&JAllCalls::GetFriendList>("GetFriendList")
      .Method<&JAllCalls::OnInviteFriends>("OnInviteFriends")
      .Method<&JAllCalls::CallBackOnInviteSucc>("CallBackOnInviteSucc")
      .Method<&JAllCalls::CallBackSignInFacebook>("CallBackSignInFacebook")
      .Method<&JAllCalls::GetAge>("GetAge")
      .Method<&JAllCalls::SetAge>("SetAge")
      .Method<&JAllCalls::OnRate>("OnRate")
      .Method<&JAllCalls::SendAnalyticsUserAt>("SendAnalyticsUserAt")
      .Method<&JAllCalls::ToastMessage>("ToastMessage")
      .Method<&JAllCalls::IsSignInGoogleCreditGet>("IsSignInGoogleCreditGet")
      .Method<&JAllCalls::SetIsSignInGoogleCreditGet>("SetIsSignInGoogleCreditGet")
      .Method<&JAllCalls::IsSignInFacebookCreditGet>("IsSignInFacebookCreditGet")
      .Method<&JAllCalls::SetIsSignInFacebookCreditGet>("SetIsSignInFacebookCreditGet")
      .Method<&JAllCalls::IsWhatsAppGroupCreditGet>("IsWhatsAppGroupCreditGet")
      .Method<&JAllCalls::SetIsWhatsAppGroupCreditGet>("SetIsWhatsAppGroupCreditGet")
      .Method<&JAllCalls::IsWhatsAppNormalCreditGet>("IsWhatsAppNormalCreditGet")
      .Method<&JAllCalls::SetIsWhatsAppNormalCreditGet>("SetIsWhatsAppNormalCreditGet")
      .Method<&JAllCalls::IsSubscribeChannel>("IsSubscribeChannel")
      .Method<&JAllCalls::SetIsSubscribeChannelTo>("SetIsSubscribeChannelTo")
      .Method<&JAllCalls::WhatsAppNormalShareToGetCoins>("WhatsAppNormalShareToGetCoins")
      .Method<&JAllCalls::WhatsAppGroupShareToGetCoins>("WhatsAppGroupShareToGetCoins")
      .Method<&JAllCalls::OnYoutubeSubscribeClick>("OnYoutubeSubscribeClick")
      .Method<&JAllCalls::OnYoutubeSubscribeBy>("OnYoutubeSubscribeBy")
      .Method<&JAllCalls::SetSubscriptionOnOverCount>("SetSubscriptionOnOverCount");
}
