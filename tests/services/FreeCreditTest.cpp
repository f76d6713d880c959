// Free credit: the facade's and the page's actions leave the app, and the
// focus return judges them by the game time spent away and by repeated tries.
#include <functional>
#include <map>

#include "services/JCreditRules.hpp"
#include "ads/JAds.hpp"
#include "progress/GameData.hpp"
#include "platform/sdk/LocalNotificationsManager.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "services/JFacebook.hpp"
#include "services/JFreeCredit.hpp"
#include "services/JNotification.hpp"
#include "services/SubscribeButton.hpp"
#include "services/ServicesFixture.hpp"

namespace {

constexpr const char* kCopied = "Copied to clipboard";
constexpr const char* kMustSubscribe = "Must subscribe to channel, Try Again";
constexpr const char* kSubscribed = "You just rewarded 1,000 coins for subscribing our channel";
constexpr const char* kMustShare = "Must Share With Group, Try Again";
constexpr const char* kGroupPaid = "Successfully Rewarded 1000 Coins";
constexpr const char* kContactPaid = "Successfully Rewarded 200 Coins";
constexpr const char* kAlready = "Already Rewarded for sharing";

// The scene of the free-credit page: the facade, toasts, sharing, the page
// with its buttons, and two subscribe buttons elsewhere.
class FreeCredit : public ServicesFixture {
 protected:
  JFreeCredit* page = nullptr;
  std::vector<bw::Button*> subscribeButtons;

  void SetUp() override {
    ServicesFixture::SetUp();
    Add<JAllCalls>("Services");
    Add<JCreditRules>("Services");
    Add<JNotification>("Notifications");
    Add<JFacebook>("Facebook");
    page = &Add<JFreeCredit>("FreeCreditPage");
    page->subscribeYT = &AddButton("SubscribeYT");
    page->signInG = &AddButton("SignInG");
    page->signInF = &AddButton("SignInF");
    page->watchBtn = &AddButton("Watch");
    page->shareGroup = &AddButton("ShareGroup");
    page->shareContact = &AddButton("ShareContact");
    for (const char* name : {"MenuSubscribe", "PageSubscribe"}) {
      bw::Button& b = AddButton(name);
      b.gameObject().AddComponent<SubscribeButton>();
      subscribeButtons.push_back(&b);
    }
    engine.Step(1);  // first frames: the page's instance, the buttons' states
  }

  // Leaves the app, spends `away` seconds of game time outside, comes back.
  void Away(float away) {
    engine.SetFocus(false);
    engine.StepSeconds(away);
    engine.SetFocus(true);
  }
};

enum class Act { Channel, GroupShare, ContactShare, PageChannel, PageVideo };

struct Try {
  Act act;
  float away;          // game seconds outside the app
  float before = 0;    // game seconds in the game before this try
};

struct Case {
  const char* name;
  float startAt;                // game seconds since start before the first try
  const char* preset;           // a flag already "true", or null
  std::vector<Try> tries;
  int coins;
  std::map<std::string, bool> flags;
  std::vector<std::string> toasts;
  size_t shares;
};

const Case kCases[] = {
    {"ChannelQuickOnce", 0, nullptr, {{Act::Channel, 1}}, 0, {{"IsSubscribeChannel", false}}, {kMustSubscribe}, 0},
    // From the second quick return on, the channel counts as handled, without a credit.
    {"ChannelQuickTwice", 0, nullptr, {{Act::Channel, 1}, {Act::Channel, 1}}, 0, {{"IsSubscribeChannel", true}},
     {kMustSubscribe, kMustSubscribe}, 0},
    {"ChannelSlow", 0, nullptr, {{Act::Channel, 5}}, 1000, {{"IsSubscribeChannel", true}}, {kSubscribed}, 0},
    {"Video19s", 0, nullptr, {{Act::PageVideo, 19}}, 0, {}, {"Must watch a video, Try again"}, 0},
    {"Video25s", 0, nullptr, {{Act::PageVideo, 25}}, 50, {}, {"You just rewarded 50 coins for subscribing our channel"}, 0},
    // The video credit has no flag: it can be earned again.
    {"Video25sTwice", 0, nullptr, {{Act::PageVideo, 25}, {Act::PageVideo, 25}}, 100, {},
     {"You just rewarded 50 coins for subscribing our channel", "You just rewarded 50 coins for subscribing our channel"}, 0},
    // Shares do not move nativeOutTime (0 at start): within 3 s of start a return is quick.
    {"GroupQuickFirst", 0.5f, nullptr, {{Act::GroupShare, 1}}, 0, {{"IsWhatsAppGroupCreditGet", false}},
     {kCopied, kMustShare}, 1},
    {"GroupQuickSecond", 0.5f, nullptr, {{Act::GroupShare, 0.5f}, {Act::GroupShare, 0.5f}}, 1000,
     {{"IsWhatsAppGroupCreditGet", true}}, {kCopied, kMustShare, kCopied, kGroupPaid}, 2},
    {"GroupSlow", 4, nullptr, {{Act::GroupShare, 1}}, 1000, {{"IsWhatsAppGroupCreditGet", true}}, {kCopied, kGroupPaid}, 1},
    {"GroupAlreadyRewarded", 4, "IsWhatsAppGroupCreditGet", {{Act::GroupShare, 5}}, 0,
     {{"IsWhatsAppGroupCreditGet", true}}, {kAlready}, 0},
    {"ContactQuickFirst", 0.5f, nullptr, {{Act::ContactShare, 1}}, 0, {{"IsWhatsAppNormalCreditGet", false}},
     {kCopied, kMustShare}, 1},
    {"ContactQuickSecond", 0.5f, nullptr, {{Act::ContactShare, 0.5f}, {Act::ContactShare, 0.5f}}, 200,
     {{"IsWhatsAppNormalCreditGet", true}}, {kCopied, kMustShare, kCopied, kContactPaid}, 2},
    {"ContactSlow", 4, nullptr, {{Act::ContactShare, 1}}, 200, {{"IsWhatsAppNormalCreditGet", true}},
     {kCopied, kContactPaid}, 1},
    {"ContactAlreadyRewarded", 4, "IsWhatsAppNormalCreditGet", {{Act::ContactShare, 5}}, 0,
     {{"IsWhatsAppNormalCreditGet", true}}, {kAlready}, 0},
    // A share started more than 3 s after the last channel action pays at its first return.
    {"ShareLongAfterChannel", 0, nullptr, {{Act::Channel, 1}, {Act::GroupShare, 0.2f, 3}}, 1000,
     {{"IsSubscribeChannel", false}, {"IsWhatsAppGroupCreditGet", true}}, {kMustSubscribe, kCopied, kGroupPaid}, 1},
    // The page's own channel button pays any quick return after the first.
    {"PageChannelQuickOnce", 0, nullptr, {{Act::PageChannel, 1}}, 0, {{"IsSubscribeChannel", false}}, {kMustSubscribe}, 0},
    {"PageChannelQuickTwice", 0, nullptr, {{Act::PageChannel, 1}, {Act::PageChannel, 1}}, 1000,
     {{"IsSubscribeChannel", true}}, {kMustSubscribe, kSubscribed}, 0},
    {"PageChannelSlow", 0, nullptr, {{Act::PageChannel, 5}}, 1000, {{"IsSubscribeChannel", true}}, {kSubscribed}, 0},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FocusReturn : public FreeCredit, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(FocusReturn, PaysFlagsAndToastsAsTheTimeAwaySays) {
  const Case& c = GetParam();
  if (c.preset) bw::Prefs::SetString(c.preset, "true");
  engine.StepSeconds(c.startAt);
  for (const Try& t : c.tries) {
    engine.StepSeconds(t.before);
    switch (t.act) {
      case Act::Channel: subscribeButtons[0]->gameObject().GetComponent<SubscribeButton>()->SubscribeNow(); break;
      case Act::GroupShare: JAllCalls::WhatsAppGroupShareToGetCoins(); break;
      case Act::ContactShare: JAllCalls::WhatsAppNormalShareToGetCoins(); break;
      case Act::PageChannel: page->OnYoutubeSubscribeBy(); break;
      case Act::PageVideo: page->WatchYouTubeVideo(); break;
    }
    Away(t.away);
  }
  EXPECT_EQ(GameData::GetCoins(), c.coins);
  for (const auto& [flag, set] : c.flags) EXPECT_EQ(bw::Prefs::GetString(flag) == "true", set) << flag;
  EXPECT_EQ(ToastTexts(), c.toasts);
  EXPECT_EQ(bw::ShareSheet::All().size(), c.shares);
  // Every return ends the pending action.
  EXPECT_EQ(JAllCalls::freeCreditType, "");
  EXPECT_EQ(page->freeCreditType, "");
}

INSTANTIATE_TEST_SUITE_P(Actions, FocusReturn, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST_F(FreeCredit, ASubscriptionIsCreditedOnceAndSwitchesOffEveryLiveSubscribeButton) {
  // A third button whose object is switched off listens to nothing.
  bw::Button& hidden = AddButton("HiddenSubscribe");
  hidden.gameObject().AddComponent<SubscribeButton>();
  hidden.gameObject().SetActive(false);
  EXPECT_EQ(Logged("Subscribed Event Added"), 3);
  EXPECT_EQ(Logged("Subscribed Event Removed"), 1);

  subscribeButtons[1]->gameObject().GetComponent<SubscribeButton>()->SubscribeNow();
  ASSERT_EQ(bw::Device::OpenedUrls().size(), 1u);
  EXPECT_EQ(bw::Device::OpenedUrls()[0], JAds::youTubeSubUrl());
  Away(5);
  EXPECT_EQ(GameData::GetCoins(), 1000);
  EXPECT_TRUE(JAllCalls::IsSubscribeChannel());
  for (bw::Button* b : subscribeButtons) EXPECT_FALSE(b->interactable) << b->gameObject().name();
  EXPECT_FALSE(page->subscribeYT->interactable);  // the page's own refresh
  EXPECT_TRUE(hidden.interactable);

  // Later returns pay nothing more.
  Away(5);
  engine.SetFocus(true);
  EXPECT_EQ(GameData::GetCoins(), 1000);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{kSubscribed});

  // A subscribe button that starts after the credit starts switched off.
  bw::Button& later = AddButton("LaterSubscribe");
  later.gameObject().AddComponent<SubscribeButton>();
  engine.Step(1);
  EXPECT_FALSE(later.interactable);
}

TEST_F(FreeCredit, AReturnWithNothingPendingOnlyRefreshesThePageButtons) {
  bw::Prefs::SetString("IsSignInGoogleCreditGet", "true");
  bw::Prefs::SetString("IsSignInFacebookCreditGet", "True");  // not exactly "true": not set
  engine.SetFocus(false);
  EXPECT_TRUE(page->signInG->interactable);  // focus loss is ignored
  engine.SetFocus(true);
  EXPECT_FALSE(page->signInG->interactable);
  EXPECT_TRUE(page->signInF->interactable);
  EXPECT_TRUE(page->subscribeYT->interactable);
  EXPECT_EQ(GameData::GetCoins(), 0);
  EXPECT_TRUE(ToastTexts().empty());
}

// The page's buttons follow the credits while it is up, without a focus event
// in between, whichever component paid.
TEST_F(FreeCredit, ACreditsButtonGoesOffInTheFrameTheCreditIsGranted) {
  struct Grant {
    const char* name;
    std::function<void()> pay;
    bw::Button* button;
  };
  engine.StepSeconds(4);
  const std::vector<Grant> grants = {
      {"sign-in", [] { JAllCalls::CallBackSignInGoogle(); }, page->signInG.get()},
      {"group share", [this] { JAllCalls::WhatsAppGroupShareToGetCoins(); Away(4); }, page->shareGroup.get()},
      {"contact share", [this] { JAllCalls::WhatsAppNormalShareToGetCoins(); Away(4); }, page->shareContact.get()},
  };
  for (const Grant& g : grants) {
    SCOPED_TRACE(g.name);
    EXPECT_TRUE(g.button->interactable);
    g.pay();
    engine.Step(1);
    EXPECT_FALSE(g.button->interactable);
  }
  EXPECT_EQ(GameData::GetCoins(), 1450);
}

TEST_F(FreeCredit, WithoutToastsTheCreditIsStillPaid) {
  JNotification::instance->gameObject().engine().Destroy(JNotification::instance->gameObject());
  engine.Step(1);
  page->OnYoutubeSubscribeBy();
  Away(5);
  EXPECT_EQ(GameData::GetCoins(), 1000);
  EXPECT_TRUE(ToastTexts().empty());
}

TEST_F(FreeCredit, AVideoIsOneOfTheConfiguredAddresses) {
  EXPECT_EQ(page->youTubeVideoUrl.size(), 6u);
  for (int i = 0; i < 20; ++i) page->WatchYouTubeVideo();
  for (const std::string& url : bw::Device::OpenedUrls())
    EXPECT_NE(std::find(page->youTubeVideoUrl.begin(), page->youTubeVideoUrl.end(), url), page->youTubeVideoUrl.end());
  EXPECT_EQ(page->freeCreditType, "YouTubeVideo");
}
