/*
 * Pays coins for two trips out of the game, to the channel and to a video, judged by how long the
 * player was away. A click notes the kind of trip and the start time before opening the address;
 * OnFocus reads both on return, pays or refuses, and clears the kind. These fields are the
 * component's own, apart from those of the same names in JAllCalls.
 */
#include "services/JFreeCredit.hpp"

#include <sstream>

#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Random.hpp"
#include "services/JNotification.hpp"
#include "services/ServicesSettings.hpp"

bw::Ref<JFreeCredit> JFreeCredit::instance;
JFreeCredit::Event JFreeCredit::OnSubscribed;

namespace {

// Shorter returns than these (game seconds) mean the player did not do it.
constexpr float kSubscribeSeconds = 3.f;
constexpr float kWatchSeconds = 20.f;


// The credit is paid even when there is no toast to confirm it.
void Toast(const std::string& text) {
  if (JNotification* n = JNotification::instance.get()) n->ToastMessage(text);
}

// Works one way: a button is never switched on again here, and an unassigned one is skipped.
void SwitchOff(const bw::Ref<bw::Button>& b, bool off) {
  if (off && b && b->interactable) b->interactable = false;
}

}  // namespace

std::vector<std::string> JFreeCredit::DefaultVideos() {
  std::string list = ServicesSettings::youTubeVideoUrl.Get();
  // With commas turned to spaces, >> skips runs of both, so "a, b,,c" gives three entries and an
  // empty setting none.
  for (char& c : list)
    if (c == ',') c = ' ';
  std::vector<std::string> out;
  std::istringstream in(list);
  for (std::string url; in >> url;) out.push_back(url);
  return out;
}

void JFreeCredit::OnCreate() {
  if (youTubeVideoUrl.empty()) youTubeVideoUrl = DefaultVideos();
}

void JFreeCredit::OnStart() {
  instance = this;
  JReceivers::freeCredit.Set(*this, *this);
  CheckCreditStuff();
}

void JFreeCredit::OnDestroy() {
  JReceivers::freeCredit.Clear(*this);
  if (instance.get() == this) instance.reset();
}

// Checked every frame because credits are also paid elsewhere, as by JCreditRules.
void JFreeCredit::OnUpdate() { CheckCreditStuff(); }

void JFreeCredit::CheckCreditStuff() {
  SwitchOff(signInF, JAllCalls::IsSignInFacebookCreditGet());
  SwitchOff(signInG, JAllCalls::IsSignInGoogleCreditGet());
  SwitchOff(subscribeYT, JAllCalls::IsSubscribeChannel());
  SwitchOff(shareGroup, JAllCalls::IsWhatsAppGroupCreditGet());
  SwitchOff(shareContact, JAllCalls::IsWhatsAppNormalCreditGet());
}

void JFreeCredit::OnYoutubeSubscribeBy() {
  freeCreditType = "YouTubeBy";
  nativeOutTime = bw::Time::time();
  bw::Device::OpenURL(JAds::youTubeSubUrl());
}

void JFreeCredit::WatchYouTubeVideo() {
  // With an empty list there is no index to pick, so nothing is opened or noted.
  if (youTubeVideoUrl.empty()) return;
  nativeOutTime = bw::Time::time();
  freeCreditType = "YouTubeVideo";
  bw::Device::OpenURL(youTubeVideoUrl[bw::Random::Range(0, static_cast<int>(youTubeVideoUrl.size()))]);
}

void JFreeCredit::SubscribeSuccessfully() {
  if (OnSubscribed.size() > 0) OnSubscribed.Raise();
}

void JFreeCredit::OnFocus(bool focused) {
  if (!focused) return;
  const float t = bw::Time::time();
  if (freeCreditType == "YouTubeBy") {
    // Left at 100 s and back at 102 s: refused the first time, and the count becomes 1, so the
    // next quick return is paid. From 103 s on the count does not matter.
    if (t < nativeOutTime + kSubscribeSeconds && subscriptionCount <= 0) {
      subscriptionCount += 1;
      Toast("Must subscribe to channel, Try Again");
    } else {
      nativeOutTime = t;
      GameData::GrantCredit(GameData::Credit::SubscribeChannel, 1000);
      Toast("You just rewarded 1,000 coins for subscribing our channel");
    }
  } else if (freeCreditType == "YouTubeVideo") {
    // Left at 100 s, a return at 119 s is refused and one at 120 s is paid. No count is kept, so
    // short returns are refused however often, and no credit flag is set, so a later full watch
    // pays again.
    if (t < nativeOutTime + kWatchSeconds) {
      Toast("Must watch a video, Try again");
    } else {
      nativeOutTime = t;
      GameData::AddCoins(50);
      Toast("You just rewarded 50 coins for subscribing our channel");
    }
  }
  // Cleared whether paid or not, so one trip is judged once and a new try needs a new click.
  freeCreditType.clear();
  CheckCreditStuff();
}

BW_REFLECT(JFreeCredit) {
  r.Field<&JFreeCredit::freeCreditType>("freeCreditType")
      .Field<&JFreeCredit::nativeOutTime>("nativeOutTime")
      .Field<&JFreeCredit::subscriptionCount>("subscriptionCount")
      .Field<&JFreeCredit::youTubeVideoUrl>("youTubeVideoUrl")
      .Field<&JFreeCredit::subscribeYT>("subscribeYT")
      .Field<&JFreeCredit::signInG>("signInG")
      .Field<&JFreeCredit::signInF>("signInF")
      .Field<&JFreeCredit::watchBtn>("watchBtn")
      .Field<&JFreeCredit::shareGroup>("shareGroup")
      .Field<&JFreeCredit::shareContact>("shareContact")
      .Method<&JFreeCredit::OnYoutubeSubscribeBy>("OnYoutubeSubscribeBy")
      .Method<&JFreeCredit::WatchYouTubeVideo>("WatchYouTubeVideo")
      .Method<&JFreeCredit::CheckCreditStuff>("CheckCreditStuff")
      .Method<&JFreeCredit::SubscribeSuccessfully>("SubscribeSuccessfully");
}
