#pragma once
// The consent and sign-in page. This build only declares the operation the
// service facade's sign-in result route calls.
#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"

class SignInPage : public bw::Component, public JSignInReceiver {
  BW_CLASS(SignInPage)
 public:
  static bw::Ref<SignInPage> instance;

  void OnCreate() override;
  void OnDestroy() override;

  void OnCallBackSignWithGoogle() override;
};
