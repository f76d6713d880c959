#pragma once
// The Facebook wrapper: log-in, user data and sharing. This build only
// declares the operations the service facade forwards to.
#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"

class JFacebook : public bw::Component, public JFacebookReceiver {
  BW_CLASS(JFacebook)
 public:
  static bw::Ref<JFacebook> instance;
  // The signed-in user's picture once loaded; absent before.
  bw::Ref<bw::Object> _UserProfileImage;

  void OnCreate() override;
  void OnDestroy() override;

  void OnInit() override;
  void LogIn() override;
  void SignOut() override;
  void LoadUserData() override;
  // `limit`: the most friends to ask for.
  void LoadFriendsInfo(int limit) override;
  bw::Sequence RequestShare();
  void Share() override;
  bw::Object* ProfileImage() override;
};
