/*
 * Moves the player from the consent and sign-in views to the menu. The service facade reports a
 * finished sign-in through the receiver slot that OnCreate fills and OnDestroy clears. Continue
 * and OnGuest both swap their page for the loading views and start LoadScene, and Continue alone
 * also records the consent and starts the ads.
 */
#include "frontend/SignInPage.hpp"

#include "ads/JAdController.hpp"
#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "progress/GameData.hpp"

bw::Ref<SignInPage> SignInPage::instance;

namespace {

void SetShown(const bw::Ref<bw::GameObject>& o, bool on) {
  if (bw::GameObject* g = o.get()) g->SetActive(on);
}

}  // namespace

std::string SignInPage::TermsOfUseUrl() { return JAds::termsOfUseUrl(); }
std::string SignInPage::PrivacyPolicyUrl() { return JAds::privacyPolicyUrl(); }

void SignInPage::OnCreate() {
  instance = this;
  JReceivers::signIn.Set(*this, *this);
  // A returning player takes the same path as a press of the button, so the ads start from here as
  // well.
  if (GameData::IsPrivacyAccept()) Continue();
}

void SignInPage::OnDestroy() {
  JReceivers::signIn.Clear(*this);
  // A newer page may already have taken `instance`, so only the page that still holds it clears
  // it.
  if (instance.get() == this) instance.reset();
}

void SignInPage::ShowLoading() {
  SetShown(otherLoadingObj, true);
  SetShown(loadingObj, true);
}

void SignInPage::Continue() {
  GameData::SetAccepted();
  SetShown(privacyPage, false);
  SetShown(signInPage, false);
  ShowLoading();
  StartSequence(LoadScene());
  // Consent given: the ad networks may start now.
  if (JAdController* ads = JAdController::instance.get()) ads->InitializeAdsAfterAgeSelection();
}

bw::Sequence SignInPage::LoadScene() {
  // One way out, however many buttons asked for it.
  if (leaving_) co_return;
  // Set before the wait, so a second request during those seconds ends at the test above.
  leaving_ = true;
  co_await bw::WaitSeconds(kSecondsToMenu);
  gameObject().engine().LoadScene("Menu");
}

void SignInPage::TermsOfUse() { bw::Device::OpenURL(TermsOfUseUrl()); }
void SignInPage::PrivacyPolicy() { bw::Device::OpenURL(PrivacyPolicyUrl()); }

void SignInPage::Close() { bw::Device::RequestQuit(); }

// Only asks for the sign-in: the page stays as it is until OnCallBackSignWithGoogle arrives.
void SignInPage::onSigIn() { JAllCalls::SignInGoogle(); }

void SignInPage::OnGuest() {
  ShowLoading();
  SetShown(signInPage, false);
  StartSequence(LoadScene());
}

void SignInPage::OnCallBackSignWithGoogle() {
  bw::Log::Info("SignInPage: OnCallBackSignWithGoogle");
  OnGuest();
}

BW_REFLECT(SignInPage) {
  r.Method<&SignInPage::Continue>("Continue")
      .Method<&SignInPage::TermsOfUse>("TermsOfUse")
      .Method<&SignInPage::PrivacyPolicy>("PrivacyPolicy")
      .Method<&SignInPage::Close>("Close")
      .Method<&SignInPage::onSigIn>("onSigIn")
      .Method<&SignInPage::OnGuest>("OnGuest")
      .Method<&SignInPage::OnCallBackSignWithGoogle>("OnCallBackSignWithGoogle")
      .Field<&SignInPage::loadingObj>("loadingObj")
      .Field<&SignInPage::signInPage>("signInPage")
      .Field<&SignInPage::otherLoadingObj>("otherLoadingObj")
      .Field<&SignInPage::privacyPage>("privacyPage")
      .Field<&SignInPage::instance>("instance");
}
