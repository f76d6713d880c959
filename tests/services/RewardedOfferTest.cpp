// The rewarded-video offer: a video is offered only where one can be had,
// and otherwise the reason is shown in the offer's place.
#include <functional>

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "ads/JUnityAds.hpp"
#include "platform/ui/Text.hpp"
#include "services/RewardedOffer.hpp"
#include "services/ServicesFixture.hpp"

namespace {

// The ad framework as its start-up leaves it on a device with ads, consent
// given and a network adapter live; each case takes one piece away.
class RewardedOfferTest : public ServicesFixture {
 protected:
  JAdController* ads = nullptr;
  AdsDataHelper* config = nullptr;
  JUnityAds* network = nullptr;

  void SetUp() override {
    ServicesFixture::SetUp();
    JAdController::ResetStatics();
    Add<JAllCalls>("Services");
    ads = &Add<JAdController>("JAdController");  // not stepped: its start-up never runs
    config = &Add<AdsDataHelper>("AdsDataHelper");
    config->showRewardedVideo = true;
    ads->adsHelper = config;
    network = &Add<JUnityAds>("JUnityAds");
    JAdController::shouldEnableAds = true;
    bw::Prefs::SetInt("IsAccepted", 1);
  }
  void TearDown() override {
    JAdController::ResetStatics();
    ServicesFixture::TearDown();
  }
};

}  // namespace

TEST_F(RewardedOfferTest, AVideoIsOfferedOnlyWhereOneCanBeHadAndOtherwiseTheWhyIsShown) {
  struct Case {
    const char* what;
    std::function<void()> take;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"everything in place", [] {}, ""},
      {"no consent (signed in or played as a guest)", [] { bw::Prefs::SetInt("IsAccepted", 0); },
       "No video: ads were not accepted on the privacy page."},
      {"ads not started on this device", [] { JAdController::shouldEnableAds = false; },
       "No video: ads are not running."},
      {"ads off for this version", [] { JAdController::IsAdsdisable = true; },
       "No video: ads are off in this version."},
      {"the rewarded switch off", [this] { config->showRewardedVideo = false; }, "No video on offer right now."},
      // Last: the adapter does not come back.
      {"no network adapter live",
       [this] {
         engine.Destroy(network->gameObject());
         engine.Step(1);
       },
       "No video: no ad network on this device."},
  };
  bw::Button& watch = AddButton("continueBtn");
  bw::Text& reason = Add<bw::Text>("noVideoText");
  RewardedOffer& offer = Add<RewardedOffer>("saveMePagePanel");
  offer.offerButton = &watch.gameObject();
  offer.reason = &reason;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bw::Prefs::SetInt("IsAccepted", 1);
    JAdController::shouldEnableAds = true;
    JAdController::IsAdsdisable = false;
    config->showRewardedVideo = true;
    c.take();
    EXPECT_EQ(RewardedOffer::WhyNoVideo(), c.why);
    offer.OnUpdate();
    EXPECT_EQ(watch.gameObject().activeSelf(), c.why.empty());
    EXPECT_EQ(reason.gameObject().activeSelf(), !c.why.empty());
    EXPECT_EQ(reason.GetText(), c.why);
  }
}

TEST_F(RewardedOfferTest, WithoutAnAdControllerTheVideoIsOfferedAsBefore) {
  engine.Destroy(ads->gameObject());
  engine.Step(1);
  EXPECT_EQ(RewardedOffer::WhyNoVideo(), "");
}
