#pragma once
// The Facebook wrapper: log-in, user data and sharing. This build only
// declares the operations the service facade forwards to.
#include "platform/core/Component.hpp"

class JFacebook : public bw::Component {
  BW_CLASS(JFacebook)
 public:
  static bw::Ref<JFacebook> instance;
  // The signed-in user's picture once loaded; absent before.
  bw::Ref<bw::Object> _UserProfileImage;

  void OnCreate() override;

  void OnInit();
  void LogIn();
  void SignOut();
  void LoadUserData();
  // `limit`: the most friends to ask for.
  void LoadFriendsInfo(int limit);
  bw::Sequence RequestShare();
};
