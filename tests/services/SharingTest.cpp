// Sharing: the share sheet's and the Android chooser's texts, and the
// wrapper's inert social operations.
#include "platform/sdk/AndroidActivity.hpp"
#include "platform/sdk/Clipboard.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "services/JFacebook.hpp"
#include "services/JNotification.hpp"
#include "services/ServicesFixture.hpp"

namespace {

// Starts shares through the static JAllCalls facade and through JFacebook itself, then reads the
// outcome from the simulated share sheet, clipboard, toasts and log. A share is only recorded when
// a frame is stepped, so the cases call first, step the engine and then look. The remaining cases
// check that sign-in and friend calls leave no visible trace, and cover focus handling, sprite
// conversion and intents that are not text shares.
class Sharing : public ServicesFixture {
 protected:
  JFacebook* facebook = nullptr;
  std::string address;
  void SetUp() override {
    ServicesFixture::SetUp();
    // These settings must follow the base set-up, which clears the configuration. The shared
    // address is the listing prefix with the identifier appended.
    bw::Config::Set("appIdentifier", "com.example.rider");
    bw::Config::Set("storeListingWebUrl", "https://store.example/apps/details?id=");
    Add<JAllCalls>("Services");
    facebook = &Add<JFacebook>("Facebook");
    // Written out in full, so the expectation does not depend on the code that joins the two
    // settings.
    address = "https://store.example/apps/details?id=com.example.rider";
  }
};

}  // namespace

TEST_F(Sharing, BothPathsShareTheirExactTextsAtTheEndOfTheFrame) {
  struct Case {
    const char* name;
    // A lambda without captures converts to this plain function pointer. The facade rows ignore
    // the argument because they go through static calls.
    void (*start)(JFacebook&);
    const char* via;
    std::string subject, text, title;
  };
  const Case cases[] = {
      {"facade Share", [](JFacebook&) { JAllCalls::Share(); }, "share sheet", "Brindlewisp",
       "Install this amazing Game" "https://store.example/apps/details?id=com.example.rider", ""},
      {"facade OnWhatsAppShare", [](JFacebook&) { JAllCalls::OnWhatsAppShare(); }, "share sheet", "Brindlewisp",
       "Install this amazing Game" "https://store.example/apps/details?id=com.example.rider", ""},
      {"PostMsg", [](JFacebook& f) { f.PostMsg(); }, "share sheet", "Brindlewisp",
       "Install this amazing Game" "https://store.example/apps/details?id=com.example.rider", ""},
      // The chooser's text is only the address.
      {"chooser button", [](JFacebook& f) { f.OnAndroidTextSharingClick(); }, "chooser", "Install this amazing Game",
       "https://store.example/apps/details?id=com.example.rider", "Share Via"},
  };
  for (const Case& c : cases) {
    // Emptying the record for each row keeps the count at one and makes index 0 this row's share.
    bw::ShareSheet::Reset();
    c.start(*facebook);
    // Nothing may be recorded before the frame runs; a share made inside the call itself would
    // fail here.
    EXPECT_TRUE(bw::ShareSheet::All().empty()) << c.name;
    engine.Step(1);
    ASSERT_EQ(bw::ShareSheet::All().size(), 1u) << c.name;
    const bw::ShareSheet::Share s = bw::ShareSheet::All()[0];
    EXPECT_EQ(s.via, c.via) << c.name;
    EXPECT_EQ(s.subject, c.subject) << c.name;
    EXPECT_EQ(s.text, c.text) << c.name;
    EXPECT_EQ(s.title, c.title) << c.name;
    // The clipboard receives the text alone, without the subject or title.
    EXPECT_EQ(bw::Clipboard::Text(), c.text) << c.name;
  }
  EXPECT_EQ(facebook->StoreAddress(), address);
}

TEST_F(Sharing, ACopiedShareSaysSoInAToast) {
  JAllCalls::Share();
  engine.Step(1);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Copied to clipboard"});
}

TEST_F(Sharing, TheSocialSideIsInert) {
  EXPECT_EQ(JAllCalls::GetFbProfileImage(), nullptr);
  JAllCalls::SignInFacebook();
  JAllCalls::InitFacebook();
  JAllCalls::GetUserData();
  JAllCalls::LoadFriendsApps();
  // Shares arrive at the end of a frame, so without these steps the empty checks below would pass
  // even if a call had queued one.
  engine.Step(2);
  // The permission list is filled in and its order matters, although the service never reports
  // itself initialized.
  EXPECT_EQ(facebook->permissions, (std::vector<std::string>{"public_profile", "email"}));
  EXPECT_FALSE(facebook->IsInitialized());
  EXPECT_FALSE(JAllCalls::IsSignInFacebookCreditGet());
  EXPECT_TRUE(bw::ShareSheet::All().empty());
  EXPECT_TRUE(ToastTexts().empty());
  EXPECT_EQ(facebook->Status(), "Ready");
  EXPECT_TRUE(bw::Device::OpenedUrls().empty());
}

TEST_F(Sharing, FocusChangesStopAndRestartGameTime) {
  facebook->OnFocusChanged(false);
  // The scale is read straight after the call, so the change must not wait for a frame.
  EXPECT_EQ(engine.timeScale(), 0.f);
  facebook->OnFocusChanged(true);
  EXPECT_EQ(engine.timeScale(), 1.f);
}

TEST_F(Sharing, ASpriteCoversTheWholeTextureAroundItsCentre) {
  bw::RawImage::Pixels p;
  p.width = 64;
  p.height = 32;
  // Four bytes per pixel: 64 * 32 * 4 = 8192 bytes, matching the stated width and height.
  p.rgba.assign(64 * 32 * 4, 255);
  JFacebook::Texture texture = std::make_shared<const bw::RawImage::Pixels>(std::move(p));
  std::shared_ptr<JFacebook::Sprite> sprite;
  // The sprite is handed back through the second argument, which starts out null.
  JFacebook::ConvertTextureToSprite(texture, sprite);
  ASSERT_TRUE(sprite);
  // This compares pointers: the sprite must share the given texture, not hold a copy of its
  // pixels.
  EXPECT_EQ(sprite->texture, texture);
  EXPECT_EQ(sprite->rect, (bw::UiRect{0, 0, 64, 32}));
  EXPECT_EQ(sprite->pivot, (bw::Vec2{0.5f, 0.5f}));
}

TEST_F(Sharing, TheDesktopAnswersOnlyTextShares) {
  bw::AndroidIntent view("android.intent.action.VIEW");
  bw::AndroidActivity::Current().StartActivity(view);
  bw::AndroidIntent image(bw::AndroidIntent::ACTION_SEND);
  image.SetType("image/png");
  // The image intent has the send action but not a text type, and wrapping it in a chooser must
  // not turn it into a share.
  bw::AndroidActivity::Current().StartActivity(bw::AndroidIntent::CreateChooser(image, "Share Via"));
  EXPECT_TRUE(bw::ShareSheet::All().empty());
  EXPECT_EQ(Logged("AndroidActivity: no app here handles android.intent.action.VIEW"), 1);
}
