// The presenter: which page each show puts up under which switches, the big
// ad's close control, the small ad's picture changes, and what stays drawn
// after a HideAll.
#include <set>

#include "ads/JAds.hpp"
#include "houseads/HouseAdsFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {

// Whether anything of `page` is laid out on screen (an active element under
// an enabled canvas).
bool Drawn(const bw::Engine& e, const bw::Ref<bw::GameObject>& page) {
  // The layout is built anew on each call, so it shows the state right after a show or hide,
  // without stepping a frame. Climbing from each node through its parents counts the page itself
  // as well as anything inside it.
  bw::UiLayout layout;
  for (const bw::UiNode& n : layout.Build(e))
    for (const bw::Transform* t = &n.object->transform(); t; t = t->parent())
      if (&t->gameObject() == page.get()) return true;
  return false;
}

}  // namespace

TEST_F(HouseAdsScene, ExitPagesFollowTheirSwitchAndReadiness) {
  struct Case {
    const char* what;
    bool exitPicReady, moreGameReady, exitSwitch, moreGamesSwitch;
    bool exitPageUp, exitPage2Up;
  } cases[] = {
      {"nothing ready", false, false, true, true, false, false},
      {"exit switch off", true, true, false, true, false, false},
      {"both ready", true, true, true, true, true, true},
      // The second exit page follows the exit switch, not the more-games one.
      {"more-games switch off", true, true, true, false, true, true},
      {"list not ready", true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scene is not rebuilt between rows, so the pages of the previous row are taken down
    // first. The second call below does the same between the two exit pages, or the canvas left on
    // by the first could carry over to the second.
    ads->HideAllToShow();
    // Readiness is set by hand, so no download is involved. In the row "list not ready" (true,
    // false) the first exit page comes up and the second does not: each waits for its own flag.
    games->isExitPicReady = c.exitPicReady;
    games->isMoreGameReady = c.moreGameReady;
    config->exitGame.showAds = c.exitSwitch;
    // The more-games switch is the showAds of the list's game, here a list of one.
    config->moreGameList = {Game("m", "", c.moreGamesSwitch)};
    ads->ShowExitPage();
    EXPECT_EQ(ads->exitPage->activeSelf(), c.exitPageUp);
    // Canvas and camera go with the page: a refused show must leave both off, not an empty canvas
    // over the game.
    EXPECT_EQ(ads->canvas_Ads->enabled(), c.exitPageUp);
    EXPECT_EQ(ads->camera_Ads->activeSelf(), c.exitPageUp);
    ads->HideAllToShow();
    ads->ShowExitPage2();
    EXPECT_EQ(ads->exitpage2->activeSelf(), c.exitPage2Up);
    EXPECT_EQ(Drawn(engine, ads->exitpage2), c.exitPage2Up);
  }
}

TEST_F(HouseAdsScene, MoreGamesFallBackToTheDeveloperPage) {
  ads->ShowMoreGame();  // nothing configured
  EXPECT_EQ(bw::Device::OpenedUrls(), std::vector<std::string>{JAds::moreGameUrlAndroid()});
  EXPECT_FALSE(ads->isShowing);
  EXPECT_FALSE(ads->canvas_Ads->enabled());

  config->moreGameList = {Game("m")};
  games->isMoreGameReady = true;
  ads->ShowMoreGame();
  for (auto& o : ads->moreGameContent) EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(ads->isShowing);
  // Still the one address from the first call: with a list ready, the page is shown instead of
  // opening the address again.
  EXPECT_EQ(bw::Device::OpenedUrls().size(), 1u);
}

TEST_F(HouseAdsScene, TheNewsPageShowsTheVariantItsAvailabilitySays) {
  // Nothing has been downloaded yet, so the unavailable variant comes up, and it counts as showing
  // all the same.
  ads->ShowNewsAds();
  EXPECT_TRUE(ads->newsAdsUnAvailable->activeSelf());
  EXPECT_FALSE(ads->newsAdsAvailable->activeSelf());
  EXPECT_TRUE(ads->isShowing);

  config->bigAdGame = Game("big");
  config->moreGameList = {Game("m")};
  // The picture's name is the appId followed by "BigAdV1.jpg", so "big" gives "bigBigAdV1.jpg". It
  // must be served before StartAndSettle, which starts the downloads.
  pictures.ServePicture("bigBigAdV1.jpg");
  StartAndSettle();
  ASSERT_TRUE(ads->IsNewsAdsAvailable());
  ads->ShowNewsAds();
  EXPECT_TRUE(ads->newsAdsAvailable->activeSelf());
  EXPECT_FALSE(ads->newsAdsUnAvailable->activeSelf());
  // The news picture is the big ad's, and opens the same address.
  EXPECT_EQ(big->newsAdPic->picture, big->bigAdPic->picture);
  EXPECT_EQ(big->newsAdPic->GetComponent<bw::Button>()->BindingLabels(),
            big->bigAdPic->GetComponent<bw::Button>()->BindingLabels());
  big->checkNowNewsButton->Click();
  EXPECT_EQ(bw::Device::OpenedUrls(), std::vector<std::string>{"market://details?id=com.makers.big"});
  ads->OnCloseNewsAds();
  EXPECT_FALSE(ads->newsAdsAvailable->activeSelf());
  EXPECT_TRUE(ads->isShowing);  // only HideAll releases it
}

TEST_F(HouseAdsScene, ABigAdThatIsNotReadyChangesNothing) {
  // A marker value: a successful show writes the engine's time here. After the 30 frames below
  // that time is about half a second, so a wrongly written stamp could not equal 3.5.
  controller->previousTimeu = 3.5f;
  config->bigAdGame = Game("big", "", true);
  config->moreGameList = {Game("m")};
  engine.Step(30);
  // The switch is on and the list is filled, but the house ads were never started, so there is no
  // picture to show.
  EXPECT_FALSE(ads->ShowCBigAds());
  EXPECT_EQ(controller->previousTimeu, 3.5f);
  EXPECT_FALSE(ads->bigAd->activeSelf());
  EXPECT_FALSE(ads->isShowing);
}

TEST_F(HouseAdsScene, TheCloseControlOpensTheStoreOnceWhenClickableThenHides) {
  config->bigAdGame = Game("big", "", true);
  config->moreGameList = {Game("m")};
  pictures.ServePicture("bigBigAdV1.jpg");
  StartAndSettle();
  // Makes the first close press open the store; the next test covers the flag left as built.
  big->canclickable = true;
  ASSERT_TRUE(ads->ShowCBigAds());
  EXPECT_FLOAT_EQ(controller->previousTimeu, static_cast<float>(engine.time()));
  EXPECT_TRUE(ads->bigAd->activeSelf());
  EXPECT_TRUE(big->bigAdPic->gameObject().activeSelf());
  EXPECT_TRUE(Drawn(engine, ads->bigAd));
  EXPECT_EQ(ads->closeUrl, "market://details?id=com.makers.big");

  // Clicking the real button also checks that the page's control is bound to the close handler.
  bw::Button* close = ads->bigAd->transform().Find("CloseBigAd")->gameObject().GetComponent<bw::Button>();
  close->Click();
  EXPECT_EQ(bw::Device::OpenedUrls(), std::vector<std::string>{"market://details?id=com.makers.big"});
  EXPECT_TRUE(ads->bigAd->activeSelf());
  // The press is counted while the page stays up; the count is what lets the second press hide it.
  EXPECT_EQ(ads->noOfTimeClose, 1);
  close->Click();
  EXPECT_FALSE(ads->bigAd->activeSelf());
  EXPECT_FALSE(ads->canvas_Ads->enabled());
  EXPECT_EQ(bw::Device::OpenedUrls().size(), 1u);
  // Later big ads of the run close at the first press.
  ASSERT_TRUE(ads->ShowCBigAds());
  // The count is carried over from the first big ad, so this press hides the page and the opened
  // addresses stay at one.
  close->Click();
  EXPECT_FALSE(ads->bigAd->activeSelf());
  EXPECT_EQ(bw::Device::OpenedUrls().size(), 1u);
}

TEST_F(HouseAdsScene, WithoutClickableTheFirstClosePressHides) {
  config->bigAdGame = Game("big", "", true);
  config->moreGameList = {Game("m")};
  pictures.ServePicture("bigBigAdV1.jpg");
  StartAndSettle();
  ASSERT_TRUE(ads->ShowCBigAds());
  ads->OnCloseBigAd();
  EXPECT_FALSE(ads->bigAd->activeSelf());
  EXPECT_TRUE(bw::Device::OpenedUrls().empty());
}

TEST_F(HouseAdsScene, IsShowingLastsAQuarterSecondPastHideAll) {
  ads->ShowFreeCredit();
  ASSERT_TRUE(ads->isShowing);
  ads->HideAll();
  EXPECT_TRUE(ads->isShowing);
  // The release runs on engine time: 0.2 s after HideAll the flag still holds, and at 0.3 s the
  // quarter second has passed.
  engine.StepSeconds(0.2f);
  EXPECT_TRUE(ads->isShowing);
  engine.StepSeconds(0.1f);
  EXPECT_FALSE(ads->isShowing);
}

TEST_F(HouseAdsScene, TheSecondExitPageStaysDrawnWithTheFreeCreditPage) {
  config->exitGame.showAds = true;
  games->isMoreGameReady = true;
  ads->ShowExitPage2();
  ads->HideAll();
  EXPECT_FALSE(Drawn(engine, ads->exitpage2));  // the canvas is off
  // HideAll switched the shared canvas off but left the second exit page active, so turning the
  // canvas on for this page brings both back.
  ads->ShowFreeCredit();
  EXPECT_TRUE(Drawn(engine, ads->exitpage2));
  EXPECT_TRUE(Drawn(engine, ads->freeCreditPage));
  EXPECT_TRUE(ads->freeCreditPage->transform().Find("Card/Content") != nullptr);
}

TEST_F(HouseAdsScene, TheSmallAdShowsOnlyWithItsSwitchAndAPicture) {
  ads->ShowCBannerAds();
  EXPECT_FALSE(ads->smallAd->activeSelf());
  config->showCBanner = true;
  config->moreGameList = {Game("a"), Game("b"), Game("c")};
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) pictures.ServePicture(n);
  StartAndSettle();
  ads->ShowCBannerAds();
  EXPECT_TRUE(ads->smallAd->activeSelf());
  EXPECT_TRUE(ads->canvas_Ads->enabled());
  EXPECT_FALSE(ads->isShowing);  // the C-banner never sets it

  auto* rt = small->adPic->GetComponent<bw::RectTransform>();
  bw::Vec2 home = rt->anchoredPosition();
  // None of these moves the ad sideways. "fail" differs from the accepted "Fail" only in case, so
  // the match is case-sensitive.
  for (const char* type : {"fail", "com", "Lost", ""}) {
    ads->ChangePositionOfCBanner(type);
    EXPECT_EQ(rt->anchoredPosition().x, home.x) << type;
  }
  ads->ChangePositionOfCBanner("Fail");
  EXPECT_EQ(rt->anchoredPosition().x, 115);
  EXPECT_EQ(rt->anchoredPosition().y, -47);
}

TEST_F(HouseAdsScene, EachHideAllGivesTheSmallAdARandomListGameWithOnlyItsOwnTapAction) {
  small->DeTween();  // before any picture: nothing
  EXPECT_FALSE(ShowsPicture(small->adPic.get()));
  config->moreGameList = {Game("a"), Game("b"), Game("c"), Game("d")};
  for (const char* n : {"a.jpg", "b.jpg", "d.jpg"}) pictures.ServePicture(n);  // no picture for c
  StartAndSettle();
  ASSERT_TRUE(small->canShow);
  // The count takes in all four list games, c included, although c has no picture.
  EXPECT_EQ(small->currentMoreGameCount, 4);
  auto* button = small->adPic->GetComponent<bw::Button>();
  std::set<std::string> seen;
  // Enough draws to meet every picture: with an even draw among four games, a given one is missed
  // 40 times with a chance of 0.75^40, about 1 in 100,000. The fixture seeds the random numbers,
  // so a run can be repeated.
  for (int i = 0; i < 40; ++i) {
    ads->HideAll();
    auto labels = button->BindingLabels();
    ASSERT_EQ(labels.size(), 1u);  // the previous tap action is gone
    int shown = -1;
    // The game shown is recognised by its picture. The null check skips c's empty slot, which
    // would otherwise match an ad with no picture.
    for (int k = 0; k < 4; ++k)
      if (games->moreGameSprite[k] && small->adPic->picture == games->moreGameSprite[k]) shown = k;
    // Has to stop the test on failure, because the index is used on the list below.
    ASSERT_GE(shown, 0);
    EXPECT_NE(shown, 2);  // a draw of the game without a picture keeps the current one
    // Picture and address must come from the same list position, so that a tap opens the game on
    // display.
    EXPECT_EQ(labels[0], "SmallAd2017.OpenUrl(" + (*games->_UnInstalledList)[shown].marketUrl + ")");
    seen.insert(labels[0]);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(HouseAdsScene, TheInfoControlTogglesTheExitPageInfo) {
  ASSERT_FALSE(ads->exitPageInfoContent.empty());
  config->exitGame.showAds = true;
  games->isExitPicReady = true;
  ads->ShowExitPage();
  bw::GameObject& info = *ads->exitPageInfoContent[0];
  // The page itself is up at this point, so the info is hidden by its own state and not by its
  // parent's.
  EXPECT_FALSE(info.activeInHierarchy());
  ads->OnShowInfoExitPage();
  EXPECT_TRUE(info.activeInHierarchy());
  ads->OnShowInfoExitPage();
  EXPECT_FALSE(info.activeInHierarchy());
}

TEST_F(HouseAdsScene, ThePresenterSurvivesSceneLoadsAndAnswersTheFacade) {
  bw::Engine::RegisterScene("HouseAdsNext", [](bw::Engine& e) { e.CreateObject("Thing"); });
  engine.LoadSceneNow("HouseAdsNext");
  engine.Step(1);
  ASSERT_TRUE(JAdsHandler::instance);
  // The cast compares the pointers as the same base type, since a base part may lie at another
  // address than the whole object.
  EXPECT_EQ(JReceivers::houseAds.get(), static_cast<JHouseAdsReceiver*>(ads));
  // Looking up the full path shows that the page tree outlived the load, not just the presenter.
  EXPECT_NE(engine.Find("HouseAds/canvas_Ads/exitpage2"), nullptr);
}

TEST_F(HouseAdsScene, TheAdControllerStartsTheHouseAdsOnceTheConfigurationArrives) {
  // The document names a big-ad game and two list games; their pictures are served.
  std::string game = "comId:makers|appId:%s|url:market://details?id=com.makers.%s|image:|show:Yes";
  auto entry = [&](const char* id) {
    // Fills each "%s" with the id: entry("one") has "appId:one" and an address ending in
    // "com.makers.one". The search restarts from the beginning after each replacement, so an id
    // must not contain "%s" itself.
    std::string e = game;
    for (size_t at; (at = e.find("%s")) != std::string::npos;) e.replace(at, 2, id);
    return e;
  };
  // "#" separates the fields and "!" the two games within the list field. The games are told apart
  // by position: exit, feature, big ad, then the list.
  std::string doc = "sno:1#c#a#u#menu:0#i:120|v:30#" + entry("exit") + "#" + entry("feat") + "#" + entry("big") + "#" +
                    entry("one") + "!" + entry("two") + "#rate:Yes#banner:No#cbanner:Yes#rv:No#n:No#s:No#v#x#ver#p";
  pictures.AnswerText("/config", doc);
  for (const char* n : {"exitexitpic.jpg", "featfeature.jpg", "bigBigAdV1.jpg", "one.jpg", "two.jpg"})
    pictures.ServePicture(n);
  // Both settings have to be in place before the controller is enabled, since the fixture held
  // back its start-up and enabling it sets that going.
  bw::Config::Set("xmlUrlAndroid", pictures.Url("/config"));
  bw::Config::Set("imagePathUrl", pictures.Base());
  controller->SetEnabled(true);
  // Waits for the whole chain: fetching the document, reading it, starting the house ads and
  // downloading the pictures.
  ASSERT_TRUE(FramesUntil([&] { return games->isMoreGameReady && big->canShow; }));
  EXPECT_EQ(games->images_Link, pictures.Base());
  EXPECT_TRUE(small->canShow);
  EXPECT_TRUE(ads->ShowCBigAds());
  EXPECT_TRUE(ads->bigAd->activeSelf());
}
