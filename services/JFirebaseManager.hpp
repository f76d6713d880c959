#pragma once
// The mobile backend's component: on its first frame it checks the SDK's
// dependencies, starts the default app (and with it crash reporting),
// subscribes to cloud messaging a second later, and from then on offers a
// few analytics events. Its object lives for the whole run.
//
// The two dependency checks complete on the SDK's worker thread and only
// write the debug log or read the default app there.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/sdk/MobileBackendSdk.hpp"
#include "platform/ui/Text.hpp"

class JFirebaseManager : public bw::Component {
  BW_CLASS(JFirebaseManager)
 public:
  // Set on the component's first frame; empty before.
  static bw::Ref<JFirebaseManager> instance;
  // Error and claim-reward events logged in this run; each event carries the count after adding it.
  int errorCount = 0;
  int claimCount = 0;
  // Optional labels: the registration token and the sender of the last message.
  bw::Ref<bw::Text> tokenText;
  bw::Ref<bw::Text> messgeText;

  void OnStart() override;
  void OnDestroy() override;

  // Subscribes the messaging handlers (called by name 1 s after start).
  void EnableMessaging();
  void OnTokenReceived(const bw::MobileBackendSdk::TokenReceivedEvent& token);
  void OnMessageReceived(const bw::MobileBackendSdk::MessageReceivedEvent& e);

  void AnalyticEvent1();
  void AnalyticEventScore(int score);
  void AnalyticEventProgress(float progressVal);
  void AnalyticEventError(const std::string& error);
  void AnalyticEventLevelUp(int levelUp);
  void AnalyticEventClaimReward(const std::string& reward);
};
