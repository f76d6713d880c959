// The games catalogue against the loopback picture folder: the address of
// every picture kind and its fallback, list pictures one at a time in
// configuration order, and what each missing or bad picture leaves behind.
#include "houseads/HouseAdsFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace {

// Drives the house-ad catalogue from configuration to taps. A test fills `config` and serves
// pictures by name, then StartAndSettle runs the scene, and the checks read the recorded requests,
// the textures, the icons and the click bindings. Names left unserved answer 404, which is how a
// picture is made to go missing, so both the configuration and the served names have to be in
// place before StartAndSettle. ClickLabels turns a button's bindings into text, so a test can
// compare what a tap would open; a null image or one without a Button gives an empty list, which
// stands for "not clickable".
std::vector<std::string> ClickLabels(bw::Image* img) {
  auto* b = img ? img->GetComponent<bw::Button>() : nullptr;
  return b ? b->BindingLabels() : std::vector<std::string>{};
}

}  // namespace

TEST_F(HouseAdsScene, EveryPictureKindIsAskedForByItsNameAndFallsBackOnlyWhereItHasOne) {
  config->featureGame = Game("feat", "_v2");
  config->exitGame = Game("exit", "_v3");
  config->bigAdGame = Game("big", "_v4");
  // A list picture takes the second argument into its first and only name: "two" with "_hd" is
  // asked for as two_hd.jpg. The empty entry keeps its position and is asked for as ".jpg".
  config->moreGameList = {Game("one"), Game("two", "_hd"), {}};
  // playMod lands between the fixed part and the game's own ending, giving bigBigAdV1Moto.jpg
  // first and bigBigAdV1Moto_v4.jpg as its fallback.
  big->playMod = "Moto";
  pictures.ServePicture("feat_v2.jpg");       // only the fallback of the feature picture
  pictures.ServePicture("exitexitpic.jpg");   // the exit picture itself
  pictures.ServePicture("exit_v3.jpg");       // never needed
  pictures.ServePicture("bigBigAdV1Moto_v4.jpg");
  pictures.ServePicture("one.jpg");
  pictures.ServePicture("two_hd.jpg");
  StartAndSettle();

  auto names = pictures.names();
  auto count = [&](const char* n) { return pictures.Count(n); };
  EXPECT_EQ(count("featfeature.jpg"), 1);
  EXPECT_EQ(count("feat_v2.jpg"), 1);
  EXPECT_EQ(count("exitexitpic.jpg"), 1);
  EXPECT_EQ(count("exit_v3.jpg"), 0);
  EXPECT_EQ(count("bigBigAdV1Moto.jpg"), 1);
  EXPECT_EQ(count("bigBigAdV1Moto_v4.jpg"), 1);
  EXPECT_EQ(count("one.jpg"), 1);
  EXPECT_EQ(count("two_hd.jpg"), 1);
  EXPECT_EQ(count(".jpg"), 1);  // the blank entry
  // Two requests for the feature picture, one for exit, two for the big ad and three for the list
  // make eight, so a request under an unexpected name fails here although no count above looks for
  // it.
  EXPECT_EQ(names.size(), 8u);
  // A fallback is asked for only after its first address failed.
  auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  // at() gives names.size() for a name that never arrived, so the order checks lean on the counts
  // above having found both names.
  EXPECT_LT(at("featfeature.jpg"), at("feat_v2.jpg"));
  EXPECT_LT(at("bigBigAdV1Moto.jpg"), at("bigBigAdV1Moto_v4.jpg"));

  EXPECT_TRUE(games->featureTexture->HasPicture());
  EXPECT_TRUE(games->exitTexture->HasPicture());
  EXPECT_TRUE(big->canShow);
  EXPECT_EQ(big->lastBigAdUrl, "market://details?id=com.makers.big");
  // The blank entry counts as a game too. Sprites keep the index of their configuration entry, and
  // the size is asserted before index 2 is read.
  EXPECT_EQ(games->noOfMoreGames, 3);
  ASSERT_EQ(games->moreGameSprite.size(), 3u);
  EXPECT_EQ(games->moreGameSprite[2], nullptr);  // the blank entry got no icon
  EXPECT_EQ(games->images_Link, pictures.Base());
}

// With no second argument the first name and the fallback come out equal. Nothing is served, so
// both requests get a 404 and no big ad becomes available.
TEST_F(HouseAdsScene, TheBigAdPairIsTheSameAddressTwiceWhenBothNamesAgree) {
  config->bigAdGame = Game("solo");
  StartAndSettle();
  EXPECT_EQ(pictures.Count("soloBigAdV1.jpg"), 2);
  EXPECT_FALSE(big->canShow);
  EXPECT_FALSE(ads->IsNewsAdsAvailable());
}

TEST_F(HouseAdsScene, ListPicturesAreFetchedOneAtATimeInConfigurationOrder) {
  config->featureGame = Game("feat");
  config->exitGame = Game("exit");
  // g2 is never served: its 404 in the middle of the queue shows that a failed picture does not
  // hold back g3 and g4.
  std::vector<std::string> list = {"g0", "g1", "g2", "g3", "g4"};
  for (const auto& g : list) config->moreGameList.push_back(Game(g));
  // Slow answers: a second request started early would arrive while one is in flight.
  for (const auto& g : list)
    if (g != "g2") pictures.ServePicture(g + ".jpg", 60);
  pictures.ServePicture("featfeature.jpg", 60);
  pictures.ServePicture("exitexitpic.jpg", 60);
  StartAndSettle();

  std::vector<std::string> order;
  for (const auto& a : pictures.arrivals()) {
    // The feature and exit names begin with other letters, so the first character is enough to
    // pick out the list pictures.
    if (a.name[0] != 'g') continue;
    order.push_back(a.name);
    // The server copies the in-flight names before it adds the arriving one, so a picture never
    // appears in its own list.
    for (const auto& other : a.alsoInFlight) EXPECT_NE(other[0], 'g') << a.name << " overlapped " << other;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"g0.jpg", "g1.jpg", "g2.jpg", "g3.jpg", "g4.jpg"}));
  // Feature and exit go first; the list waits 2 s before its first.
  EXPECT_NE(pictures.arrivals()[0].name[0], 'g');
}

struct PositionCase {
  const char* what;
  int games;
  // Positions whose picture is not served and therefore answers 404.
  std::vector<int> missing;
  // Whether the small ad is expected, which depends on the picture at position 1.
  bool smallAd;
  std::vector<int> exitSlotsSet;  // slots of the second exit page that got a picture
  std::vector<int> iconsSet;
};

struct ListPositions : HouseAdsScene, ::testing::WithParamInterface<PositionCase> {};

// Positions do not move up when a picture is missing. With four games and position 1 missing,
// slots 0, 2 and 3 are set, slot 1 stays empty and there is no small ad.
TEST_P(ListPositions, EachPositionReachesItsOwnSlotsOnly) {
  const PositionCase& c = GetParam();
  auto has = [](const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
  for (int i = 0; i < c.games; ++i) {
    std::string id = "c" + std::to_string(i);
    config->moreGameList.push_back(Game(id));
    if (!has(c.missing, i)) pictures.ServePicture(id + ".jpg");
  }
  StartAndSettle();
  EXPECT_EQ(small->canShow, c.smallAd);
  EXPECT_EQ(ShowsPicture(small->adPic.get()), c.smallAd);
  if (c.smallAd) {
    EXPECT_EQ(small->adPic->picture, games->moreGameSprite[1]);  // position 1, not 0
    EXPECT_EQ(ClickLabels(small->adPic.get()),
              std::vector<std::string>{"SmallAd2017.OpenUrl(market://details?id=com.makers.c1)"});
  }
  for (int slot = 0; slot < 4; ++slot) {
    bool set = has(c.exitSlotsSet, slot);
    bw::Image* pic = games->exitPics[slot].get();
    bw::Image* download = games->downloadPics[slot].get();
    EXPECT_EQ(ShowsPicture(pic), set) << "exit slot " << slot;
    std::string open = "JMoreGameList.OpenUrl(market://details?id=com.makers.c" + std::to_string(slot) + ")";
    // An unset slot expects an empty list, so the same comparison also proves that neither the
    // picture nor the download button is bound to a store.
    auto want = set ? std::vector<std::string>{open} : std::vector<std::string>{};
    EXPECT_EQ(ClickLabels(pic), want) << "exit slot " << slot;
    EXPECT_EQ(ClickLabels(download), want) << "download " << slot;
    if (!set) EXPECT_EQ(pic->picture, HouseAdsPages::Placeholder());  // its scene content
    // Only a slot with a game is drawn, with its download button.
    EXPECT_EQ(pic->gameObject().activeSelf(), set) << "exit slot " << slot;
    EXPECT_EQ(download->gameObject().activeSelf(), set) << "download " << slot;
  }
  for (int i = 0; i < HouseAdsPages::kIcons; ++i) {
    bool set = has(c.iconsSet, i);
    EXPECT_EQ(ShowsPicture(games->moreGameIcons[i].get()), set) << "icon " << i;
    if (!set) EXPECT_EQ(games->moreGameIcons[i]->picture, HouseAdsPages::Placeholder()) << "icon " << i;
    EXPECT_EQ(ClickLabels(games->moreGameIcons[i].get()).size(), set ? 1u : 0u) << "icon " << i;
  }
  // One delivered picture is enough, and each case here delivers at least one; the empty list
  // below expects false.
  EXPECT_TRUE(games->isMoreGameReady);
}

// SixGames goes past the four exit slots: positions 4 and 5 reach icons only. The generator puts
// `what` into the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ListPositions,
    ::testing::Values(PositionCase{"OneGame", 1, {}, false, {0}, {0}},
                      PositionCase{"PositionOneMissing", 4, {1}, false, {0, 2, 3}, {0, 2, 3}},
                      PositionCase{"GapAtPositionTwo", 4, {2}, true, {0, 1, 3}, {0, 1, 3}},
                      PositionCase{"SixGames", 6, {}, true, {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(HouseAdsScene, CutShortAndNonJpegPicturesLeaveTheirHoldersEmpty) {
  std::string whole = PictureServer::Jpeg(64, 32, 250, 250, 0);
  config->featureGame = Game("feat");
  config->exitGame = Game("exit");
  config->moreGameList = {Game("cut"), Game("html"), Game("fine")};
  pictures.Serve("featfeature.jpg", whole.substr(0, whole.size() / 3));
  // For a game without a second argument the feature fallback is the bare id, feat.jpg. Serving a
  // bad body here makes both tries fail on content instead of on a 404.
  pictures.Serve("feat.jpg", "<html>gone</html>");
  pictures.Serve("exitexitpic.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
  // Only the last 20 bytes are gone, so the picture starts out valid and must be refused for its
  // end.
  pictures.Serve("cut.jpg", whole.substr(0, whole.size() - 20));
  pictures.Serve("html.jpg", "<html>moved</html>");
  pictures.Serve("fine.jpg", whole);
  // Taken before the scene starts, so that only the lines of this run are counted below.
  int mark = bw::Log::Count();
  StartAndSettle();

  EXPECT_FALSE(games->featureTexture->HasPicture());
  EXPECT_FALSE(games->exitTexture->HasPicture());
  EXPECT_FALSE(games->moreGamesTextues[0]->HasPicture());
  EXPECT_FALSE(games->moreGamesTextues[1]->HasPicture());
  EXPECT_TRUE(games->moreGamesTextues[2]->HasPicture());
  // The hand-over still happens: empty images that open their stores.
  EXPECT_TRUE(games->isFeaturePicReady);
  EXPECT_TRUE(games->isExitPicReady);
  EXPECT_EQ(games->featureSprite->picture, nullptr);
  EXPECT_EQ(ClickLabels(games->featureSprite.get()),
            std::vector<std::string>{"JMoreGameList.OpenUrl(market://details?id=com.makers.feat)"});
  EXPECT_EQ(games->moreGameIcons[0]->picture, HouseAdsPages::Placeholder());
  EXPECT_TRUE(ShowsPicture(games->moreGameIcons[2].get()));
  int refused = 0;
  for (const bw::LogLine& l : bw::Log::Since(mark)) refused += l.text.find("refused") != std::string::npos;
  // One line each: the feature picture and its fallback, the exit picture
  // (its fallback is a plain 404), the cut and the HTML list pictures.
  EXPECT_EQ(refused, 5);
}

TEST_F(HouseAdsScene, AnEmptyListHandsOverWithNothingReady) {
  StartAndSettle();
  EXPECT_TRUE(games->_UnInstalledList->empty());
  EXPECT_EQ(games->_UnInstalledList, games->fetchedList);
  EXPECT_FALSE(games->isMoreGameReady);
  EXPECT_TRUE(games->isExitPicReady);
  // The scene has run at least the 2 s that the list waits before its first picture, so the empty
  // result was not simply read too early.
  EXPECT_GE(engine.time(), 2.0);
  games->OpenGame(0);
  EXPECT_TRUE(bw::Device::OpenedUrls().empty());
}

TEST_F(HouseAdsScene, TappingAPromotedGameOpensItsAddressExactlyAsConfigured) {
  // The second entry is written out field by field to carry its own address; "b" still names its
  // picture, b.jpg.
  config->moreGameList = {Game("a"), {"", "b", "https://store.example/b?ref=exit&x=1", "", true}};
  pictures.ServePicture("a.jpg");
  pictures.ServePicture("b.jpg");
  StartAndSettle();
  // One game is opened through its icon's button and the other by a direct call, so both ways are
  // covered, and the expected list follows that order.
  games->moreGameIcons[1]->GetComponent<bw::Button>()->Click();
  games->OpenGame(0);
  games->OpenGame(2);  // beyond the list: nothing
  EXPECT_EQ(bw::Device::OpenedUrls(),
            (std::vector<std::string>{"https://store.example/b?ref=exit&x=1", "market://details?id=com.makers.a"}));
}
