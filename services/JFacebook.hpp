#pragma once
// The component behind the facade's Facebook and sharing operations. It
// makes no call to the social network: log-in, sign-out, profile and
// friends are inert. What works is sharing an invitation to the game,
// through the device's share sheet or through an Android chooser; neither
// tells the caller whether the user shared.
#include <memory>
#include <string>
#include <vector>

#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"

class JFacebook : public bw::Component, public JFacebookReceiver {
  BW_CLASS(JFacebook)
 public:
  using Texture = std::shared_ptr<const bw::RawImage::Pixels>;
  // A picture cut from a texture: the texture's rectangle in pixels (origin
  // bottom-left) and the pivot as a fraction of it.
  struct Sprite : bw::Object {
    Texture texture;
    bw::UiRect rect;
    bw::Vec2 pivot{0.5f, 0.5f};
  };

  static bw::Ref<JFacebook> instance;
  // The player's profile picture; nothing sets it.
  bw::Ref<bw::Object> _UserProfileImage;
  std::string subject = "Install this amazing Game";
  // The store listing's web address up to its "?id=" (the setting "storeListingWebUrl").
  std::string Link;
  // Read permissions a log-in would ask for.
  std::vector<std::string> permissions;

  const std::string& Status() const { return status_; }
  void SetStatus(std::string s) { status_ = std::move(s); }
  const std::string& LastResponse() const { return lastResponse_; }
  void SetLastResponse(std::string s) { lastResponse_ = std::move(s); }
  const Texture& LastResponseTexture() const { return lastResponseTexture_; }
  void SetLastResponseTexture(Texture t) { lastResponseTexture_ = std::move(t); }

  void OnCreate() override;
  void OnDestroy() override;

  // Share sheet: subject "Brindlewisp", the invitation running straight into the address.
  bw::Sequence RequestShare();
  // Android chooser "Share Via": only the address.
  bw::Sequence ShareAndroidText();
  bw::Sequence RequestShareMessage(std::string message);
  void Share() override;  // the facade's shares
  void PostMsg();
  void OnShareNative();
  void OnAndroidTextSharingClick();
  // Share sheet with the game's own message before the store address (a run's result).
  void ShareMessage(const std::string& message);

  static void ConvertTextureToSprite(const Texture& fromTexture, std::shared_ptr<Sprite>& toSprite);
  // The time scale follows the focus: 1 with it, 0 without.
  void OnFocusChanged(bool focus);

  void LogIn() override;
  void OnInit() override;
  void SignOut() override;
  void LoadUserData() override;
  void LoadFriendsInfo(int limit) override;
  void GetFriendsList();
  void FetchUserData();
  bool IsInitialized();
  void PostWithAuthCheck();
  void OniOSTextSharingClick();
  void FBShare();
  bw::Object* ProfileImage() override;

  // The store address of this app: `Link` followed by the application identifier.
  std::string StoreAddress() const;

 private:
  std::string status_ = "Ready";
  std::string lastResponse_;
  Texture lastResponseTexture_;
};
