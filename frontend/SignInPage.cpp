#include "frontend/SignInPage.hpp"

#include "platform/device/Log.hpp"

bw::Ref<SignInPage> SignInPage::instance;

void SignInPage::OnCreate() {
  instance = this;
  JReceivers::signIn.Set(*this, *this);
}

void SignInPage::OnDestroy() {
  JReceivers::signIn.Clear(*this);
  if (instance.get() == this) instance.reset();
}

void SignInPage::OnCallBackSignWithGoogle() { bw::Log::Info("SignInPage: OnCallBackSignWithGoogle"); }

BW_REFLECT(SignInPage) { r.Method<&SignInPage::OnCallBackSignWithGoogle>("OnCallBackSignWithGoogle"); }
