#include "services/JFacebook.hpp"

#include <string>

#include "platform/device/Log.hpp"

bw::Ref<JFacebook> JFacebook::instance;

void JFacebook::OnCreate() {
  instance = this;
  JReceivers::facebook.Set(*this, *this);
}

void JFacebook::OnDestroy() {
  JReceivers::facebook.Clear(*this);
  if (instance.get() == this) instance.reset();
}

void JFacebook::OnInit() { bw::Log::Info("JFacebook: OnInit"); }
void JFacebook::LogIn() { bw::Log::Info("JFacebook: LogIn"); }
void JFacebook::SignOut() { bw::Log::Info("JFacebook: SignOut"); }
void JFacebook::LoadUserData() { bw::Log::Info("JFacebook: LoadUserData"); }
void JFacebook::LoadFriendsInfo(int limit) { bw::Log::Info("JFacebook: LoadFriendsInfo " + std::to_string(limit)); }

bw::Sequence JFacebook::RequestShare() {
  bw::Log::Info("JFacebook: RequestShare");
  co_return;
}

BW_REFLECT(JFacebook) {
  r.Field<&JFacebook::_UserProfileImage>("_UserProfileImage")
      .Method<&JFacebook::OnInit>("OnInit")
      .Method<&JFacebook::LogIn>("LogIn")
      .Method<&JFacebook::SignOut>("SignOut")
      .Method<&JFacebook::LoadUserData>("LoadUserData")
      .Method<&JFacebook::LoadFriendsInfo>("LoadFriendsInfo");
}

void JFacebook::Share() { StartSequence(RequestShare()); }

bw::Object* JFacebook::ProfileImage() { return _UserProfileImage.get(); }
