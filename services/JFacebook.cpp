/*
 * Shares the game's store address, with or without a text before it. On creation the component
 * registers as JReceivers::facebook and fills Link if it is empty; after that the share methods
 * start a sequence that waits for the end of the frame and then opens the share sheet or an
 * Android chooser. StoreAddress supplies the address to all of them.
 */
#include "services/JFacebook.hpp"

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/sdk/AndroidActivity.hpp"
#include "platform/sdk/AndroidIntent.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "services/ServicesSettings.hpp"

bw::Ref<JFacebook> JFacebook::instance;

void JFacebook::OnCreate() {
  instance = this;
  // A Link already filled in is kept; the setting is only the fallback.
  if (Link.empty()) Link = ServicesSettings::storeListingWebUrl.Get();
  JReceivers::facebook.Set(*this, *this);
}

void JFacebook::OnDestroy() {
  JReceivers::facebook.Clear(*this);
  // If another JFacebook has since taken over `instance`, it must stay set when this one goes.
  if (instance.get() == this) instance.reset();
}

// Nothing is put between the two parts, so Link has to end exactly where the identifier begins.
std::string JFacebook::StoreAddress() const { return Link + bw::Device::AppIdentifier(); }

bw::Sequence JFacebook::RequestShare() {
  co_await bw::EndOfFrame();
  bw::ShareSheet::Open("Brindlewisp", subject + StoreAddress());
}

bw::Sequence JFacebook::ShareAndroidText() {
  co_await bw::EndOfFrame();
  bw::AndroidIntent intent(bw::AndroidIntent::ACTION_SEND);
  intent.SetType("text/plain");
  // The invitation travels as the subject alone; an app that ignores subjects shows just the
  // address.
  intent.PutExtra(bw::AndroidIntent::EXTRA_SUBJECT, subject);
  intent.PutExtra(bw::AndroidIntent::EXTRA_TEXT, StoreAddress());
  bw::AndroidActivity::Current().StartActivity(bw::AndroidIntent::CreateChooser(intent, "Share Via"));
}

// The message is taken by value because the sequence pauses until the end of the frame, when the
// string ShareMessage was given may be gone; the copy lives in the coroutine.
bw::Sequence JFacebook::RequestShareMessage(std::string message) {
  co_await bw::EndOfFrame();
  bw::ShareSheet::Open("Brindlewisp", message + StoreAddress());
}

void JFacebook::ShareMessage(const std::string& message) { StartSequence(RequestShareMessage(message)); }

void JFacebook::Share() { StartSequence(RequestShare()); }
void JFacebook::PostMsg() { StartSequence(RequestShare()); }
void JFacebook::OnShareNative() { StartSequence(RequestShare()); }
void JFacebook::OnAndroidTextSharingClick() { StartSequence(ShareAndroidText()); }

// The sprite shares the texture's pixels and covers all of it: 128 x 64 gives the rectangle 0, 0,
// 128, 64. A null texture still gives a sprite, with an empty rectangle. `toSprite` is replaced
// only once the new one is complete.
void JFacebook::ConvertTextureToSprite(const Texture& fromTexture, std::shared_ptr<Sprite>& toSprite) {
  auto s = std::make_shared<Sprite>();
  s->texture = fromTexture;
  const float w = fromTexture ? static_cast<float>(fromTexture->width) : 0.f;
  const float h = fromTexture ? static_cast<float>(fromTexture->height) : 0.f;
  s->rect = {0, 0, w, h};
  s->pivot = {0.5f, 0.5f};
  toSprite = std::move(s);
}

void JFacebook::OnFocusChanged(bool focus) { bw::Time::SetTimeScale(focus ? 1.f : 0.f); }

// Only records the permission list; no dialog opens and no session begins.
void JFacebook::LogIn() { permissions = {"public_profile", "email"}; }

void JFacebook::OnInit() {}
void JFacebook::SignOut() {}
void JFacebook::LoadUserData() {}
void JFacebook::LoadFriendsInfo(int) {}
void JFacebook::GetFriendsList() {}
void JFacebook::FetchUserData() {}
bool JFacebook::IsInitialized() { return false; }
void JFacebook::PostWithAuthCheck() {}
void JFacebook::OniOSTextSharingClick() {}
void JFacebook::FBShare() { [[maybe_unused]] const std::string address = StoreAddress(); }
bw::Object* JFacebook::ProfileImage() { return _UserProfileImage.get(); }

BW_REFLECT(JFacebook) {
  r.Field<&JFacebook::_UserProfileImage>("_UserProfileImage")
      .Field<&JFacebook::subject>("subject")
      .Field<&JFacebook::Link>("Link")
      .Field<&JFacebook::permissions>("permissions")
      .Method<&JFacebook::Share>("Share")
      .Method<&JFacebook::PostMsg>("PostMsg")
      .Method<&JFacebook::OnShareNative>("OnShareNative")
      .Method<&JFacebook::OnAndroidTextSharingClick>("OnAndroidTextSharingClick")
      .Method<&JFacebook::ShareMessage>("ShareMessage")
      .Method<&JFacebook::OnFocusChanged>("OnFocusChanged")
      .Method<&JFacebook::LogIn>("LogIn")
      .Method<&JFacebook::OnInit>("OnInit")
      .Method<&JFacebook::SignOut>("SignOut")
      .Method<&JFacebook::LoadUserData>("LoadUserData")
      .Method<&JFacebook::LoadFriendsInfo>("LoadFriendsInfo")
      .Method<&JFacebook::GetFriendsList>("GetFriendsList")
      .Method<&JFacebook::FetchUserData>("FetchUserData")
      .Method<&JFacebook::IsInitialized>("IsInitialized")
      .Method<&JFacebook::PostWithAuthCheck>("PostWithAuthCheck")
      .Method<&JFacebook::OniOSTextSharingClick>("OniOSTextSharingClick")
      .Method<&JFacebook::FBShare>("FBShare");
}
