#pragma once
// The scene "SignInPage": the consent page with the terms-of-use and
// privacy-policy links, the sign-in page (Google sign-in or play as a
// guest) and the loading views. Accepting stores the consent, lets the ads
// start and leads to "Menu" 3 s later; a returning user who accepted before
// passes straight through. Signing in or playing as a guest also leads to
// the menu, without storing any consent.
//
// Stored: string "IsPrivacyAccept" ("true" once accepted; nothing else
// counts) and int "IsAccepted" (1 once accepted; the ads wait for it).
// The link addresses are the settings "termsOfUseUrl" and "privacyPolicyUrl".
#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"

class SignInPage : public bw::Component, public JSignInReceiver {
  BW_CLASS(SignInPage)
 public:
  bw::Ref<bw::GameObject> loadingObj;
  bw::Ref<bw::GameObject> signInPage;
  bw::Ref<bw::GameObject> otherLoadingObj;  // optional
  bw::Ref<bw::GameObject> privacyPage;
  static bw::Ref<SignInPage> instance;

  static constexpr float kSecondsToMenu = 3;  // game time

  void OnCreate() override;
  void OnDestroy() override;

  // ---- buttons
  void Continue();
  void TermsOfUse();
  void PrivacyPolicy();
  void Close();
  void onSigIn();
  void OnGuest();

  // A Google sign-in has completed (through the service facade).
  void OnCallBackSignWithGoogle() override;

  static std::string TermsOfUseUrl();
  static std::string PrivacyPolicyUrl();

 private:
  bw::Sequence LoadScene();
  void ShowLoading();
  bool leaving_ = false;
};
