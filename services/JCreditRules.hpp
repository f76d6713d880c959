#pragma once
// The facade's free credits: the one-time sign-in coins, the two shares and
// the channel subscription started through JAllCalls, and their judging when
// the app gets the focus back. The game cannot see the outside action, so a
// return after at least 3 s of game time counts as done; quicker returns
// are refused once (a share's second quick try, and a second quick return
// from the channel, are taken as done; the channel's without coins).
//
// The pending action and its counters are the facade's fields (JAllCalls
// freeCreditType, nativeOutTime, subscriptionCount, whatsAppNCount,
// whatsAppGCount); the rules live here, registered as JReceivers::credits,
// on the persistent services object beside the facade. Coins and flags go
// through GameData, each credit one action.
#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"
#include "progress/GameData.hpp"

class JCreditRules : public bw::Component, public JCreditReceiver {
  BW_CLASS(JCreditRules)
 public:
  void OnCreate() override;
  void OnDestroy() override;

  void PaySignInGoogle() override;
  void WhatsAppNormalShareToGetCoins() override;
  void WhatsAppGroupShareToGetCoins() override;
  void OnYoutubeSubscribeClick() override;
  void OnYoutubeSubscribeBy() override;
  void JudgeReturn(JAllCalls& facade) override;

 private:
  static void JudgeShare(int& count, GameData::Credit flag, int coins, const char* paidText);
};
