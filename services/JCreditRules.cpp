#include "services/JCreditRules.hpp"

#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"

namespace {

// A return from a share or the channel sooner than this counts as quick (seconds of game time).
constexpr float kQuickReturnSeconds = 3.f;

using Credit = GameData::Credit;

float GameTime() { return bw::Engine::CurrentOrNull() ? bw::Time::time() : 0.f; }

// The credit is paid even when there is no toast to confirm it.
void Toast(const std::string& msg) {
  if (JToastReceiver* n = JReceivers::toast.get()) n->ToastMessage(msg);
}

void Share(Credit flag, const char* type) {
  if (GameData::IsCreditGot(flag)) {
    Toast("Already Rewarded for sharing");
    return;
  }
  JAllCalls::freeCreditType = type;
  JAllCalls::OnWhatsAppShare();
}

void Subscribe(const char* type) {
  JAllCalls::nativeOutTime = GameTime();
  JAllCalls::freeCreditType = type;
  bw::Device::OpenURL(JAds::youTubeSubUrl());
}

}  // namespace

void JCreditRules::OnCreate() { JReceivers::credits.Set(*this, *this); }

void JCreditRules::OnDestroy() { JReceivers::credits.Clear(*this); }

void JCreditRules::PaySignInGoogle() {
  if (GameData::IsCreditGot(Credit::SignInGoogle)) return;
  GameData::GrantCredit(Credit::SignInGoogle, 250);
  Toast("Successfully Get 250 Coins for Sign In");
}

// The shares leave nativeOutTime as it is: a share started more than 3 s
// after the last channel action is credited at its first return.
void JCreditRules::WhatsAppNormalShareToGetCoins() { Share(Credit::WhatsAppNormal, "WhatsAppNormal"); }

void JCreditRules::WhatsAppGroupShareToGetCoins() { Share(Credit::WhatsAppGroup, "WhatsAppGroup"); }

void JCreditRules::OnYoutubeSubscribeClick() { Subscribe("YouTube"); }

void JCreditRules::OnYoutubeSubscribeBy() { Subscribe("YouTubeBy"); }

void JCreditRules::JudgeShare(int& count, Credit flag, int coins, const char* paidText) {
  const float t = GameTime();
  if (t >= JAllCalls::nativeOutTime + kQuickReturnSeconds) {
    JAllCalls::nativeOutTime = t;
    GameData::GrantCredit(flag, coins);
    Toast(paidText);
    return;
  }
  if (count <= 0) {
    Toast("Must Share With Group, Try Again");
  } else {
    GameData::GrantCredit(flag, coins);
    Toast(paidText);
  }
  count += 1;
}

void JCreditRules::JudgeReturn(JAllCalls& facade) {
  const std::string& type = JAllCalls::freeCreditType;
  if (type == "WhatsAppGroup") {
    JudgeShare(facade.whatsAppGCount, Credit::WhatsAppGroup, 1000, "Successfully Rewarded 1000 Coins");
  } else if (type == "WhatsAppNormal") {
    JudgeShare(facade.whatsAppNCount, Credit::WhatsAppNormal, 200, "Successfully Rewarded 200 Coins");
  } else if (type == "YouTube" || type == "YouTubeBy") {
    const float t = GameTime();
    if (t >= JAllCalls::nativeOutTime + kQuickReturnSeconds) {
      JAllCalls::nativeOutTime = t;
      if (JFreeCreditReceiver* page = JReceivers::freeCredit.get()) page->SubscribeSuccessfully();
      GameData::GrantCredit(Credit::SubscribeChannel, 1000);
      Toast("You just rewarded 1,000 coins for subscribing our channel");
    } else {
      // From the second quick return on, the channel counts as handled, without a credit.
      if (JAllCalls::subscriptionCount > 0) {
        JAllCalls::SetSubscriptionOnOverCount();
        JAllCalls::subscriptionCount = 0;
      }
      JAllCalls::subscriptionCount += 1;
      Toast("Must subscribe to channel, Try Again");
    }
  }
  JAllCalls::freeCreditType.clear();
}

BW_REFLECT(JCreditRules) {
  r.Method<&JCreditRules::PaySignInGoogle>("PaySignInGoogle")
      .Method<&JCreditRules::WhatsAppNormalShareToGetCoins>("WhatsAppNormalShareToGetCoins")
      .Method<&JCreditRules::WhatsAppGroupShareToGetCoins>("WhatsAppGroupShareToGetCoins")
      .Method<&JCreditRules::OnYoutubeSubscribeClick>("OnYoutubeSubscribeClick")
      .Method<&JCreditRules::OnYoutubeSubscribeBy>("OnYoutubeSubscribeBy");
}
