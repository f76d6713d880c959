// The garage: level buttons, browsing bikes and ghosts, buying with coins,
// choosing, the way into the level, and the display models and prices that
// come from the data beside the bike templates.
#include <filesystem>
#include <fstream>

#include "FrontFixture.hpp"
#include "game/BikeFactory.hpp"
#include "progress/GameData.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/render/ShapeVisual.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "scenes/GarageCatalog.hpp"

namespace {

// Adds the walks from the main page to the bike and ghost pages on top of FrontScene, plus a few
// readers of what is shown. Each walk goes through real taps and ends by asserting currentpage, so
// a test that starts from one knows which page it stands on. A failed ASSERT inside a walk only
// leaves the walk itself, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
struct Garage : FrontScene {
  // From the main page to the bike page of level `level`.
  void ToBikes(int level = 0) {
    // OpenMenu also closes the pop-ups its start may bring up; one left open could cover the
    // buttons tapped next, and Tap would then return a reason instead of "".
    OpenMenu();
    TapAndSettle("Menu.OnPlay");
    TapAndSettle("Menu.OnLevelClick(" + std::to_string(level) + ")");
    ASSERT_EQ(menu().currentpage, "Bike");
  }
  void ToGhosts() {
    ASSERT_NO_FATAL_FAILURE(ToBikes());
    TapAndSettle("Menu.OnBikeSelection");
    ASSERT_EQ(menu().currentpage, "Ghost");
  }
  // Counts the entries switched on by their own flag. An empty reference adds 0, so lists with an
  // unfilled slot can be passed as they are.
  int ShownCount(const std::vector<bw::Ref<bw::GameObject>>& models) {
    int n = 0;
    for (auto& m : models) n += m && m->activeSelf();
    return n;
  }
  // Up wants the page's sliding content at rest, so let the motion finish before asking; the
  // header alone would not prove that the message is on screen.
  bool MessageSays(const std::string& header) {
    return Up(popUps().popUpPage) && popUps().header->text == header;
  }
  void CloseMessage() {
    ASSERT_EQ(Tap("PopUpManager.PopUpBackClick"), "");
    Seconds(1);
  }
};

}  // namespace

TEST_F(Garage, AFreshBikePageShowsTheOwnedStarterBikeWithoutABuyButton) {
  ASSERT_NO_FATAL_FAILURE(ToBikes());
  EXPECT_EQ(menu().bikeindex, 1);
  EXPECT_TRUE(menu().bikes[1]->activeSelf());
  EXPECT_EQ(ShownCount(menu().bikes), 1);
  EXPECT_EQ(ShownCount(menu().gost), 1);  // rider 1 sits on it
  EXPECT_FALSE(menu().buybikebutton->activeSelf());
  EXPECT_EQ(menu().bikeTitle->text, BikeFactory::BikeName(1));
  // Called directly instead of through a tap, so this tests the method's own lower bound whether
  // or not a button can be touched.
  menu().OnPreBike();
  EXPECT_EQ(menu().bikeindex, 1);
}

// Buying with exactly the price, and with one coin short, for a bike and a ghost.
TEST_F(Garage, BuyingTakesExactlyThePriceAndOneCoinShortBuysNothing) {
  struct Case {
    bool ghost;
    // Subtracted from the price to set the purse: 0 gives exactly the price, 1 leaves the player a
    // single coin short.
    int missing;  // coins below the price
  };
  for (const Case c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
    SCOPED_TRACE(std::string(c.ghost ? "ghost" : "bike") + (c.missing ? " one short" : " exact"));
    // The store must be emptied for each case, or bike 2 bought in the first would still be owned
    // in the second. This also drops the claim time, which OpenMenu then writes again.
    bw::Prefs::DeleteAll();
    const GarageCatalog catalog = GarageCatalog::Load();
    // The expected price is read from the catalogue, so a change to the price data does not break
    // the test. Item 2 is the first one for sale, one step on from the starter.
    const int price = c.ghost ? catalog.ghostPrices[2] : catalog.bikePrices[2];
    // A price of 0 would make the exact case buy for nothing and the short case start with -1
    // coins.
    ASSERT_GT(price, 0);
    GameData::SetCoins(price - c.missing);
    if (c.ghost) ASSERT_NO_FATAL_FAILURE(ToGhosts());
    else ASSERT_NO_FATAL_FAILURE(ToBikes());
    ASSERT_EQ(Tap(c.ghost ? "Menu.ONNextGost" : "Menu.ONNextBike"), "");
    Seconds(0.5f);
    bw::GameObject* buy = (c.ghost ? menu().buygostbutton : menu().buybikebutton).get();
    EXPECT_TRUE(buy->activeSelf());
    EXPECT_EQ((c.ghost ? menu().gostprice : menu().bikeprice)->text, std::to_string(price));
    TapAndSettle(c.ghost ? "Menu.BuyGost" : "Menu.BuyBike");
    const bool owned = c.ghost ? GameData::IsGostUnlock(2) : GameData::IsBikeUnlock(2);
    if (c.missing == 0) {
      EXPECT_EQ(GameData::GetCoins(), 0);
      EXPECT_TRUE(owned);
      EXPECT_FALSE(buy->activeSelf());
      EXPECT_EQ(menu().coinstext->text, "0");
      EXPECT_TRUE(MessageSays("Awesome"));
      EXPECT_EQ(popUps().buttonText->text, "RATE");
      EXPECT_TRUE(Playing("ItemBuy"));
    } else {
      // Here missing is 1, so price - 1 is the starting balance, untouched.
      EXPECT_EQ(GameData::GetCoins(), price - 1);
      EXPECT_FALSE(owned);
      EXPECT_TRUE(buy->activeSelf());
      EXPECT_TRUE(MessageSays("Insufficient Coins"));
      EXPECT_EQ(popUps().topContent->text,
                std::string("You Don't Have Enough Coins To Buy This ") + (c.ghost ? "Ghost" : "Bike"));
      EXPECT_NE(popUps().bottomContent->text.find("You need 1 more"), std::string::npos)
          << popUps().bottomContent->text;
      EXPECT_EQ(popUps().buttonText->text, "OK");
      // Its action only closes it.
      TapAndSettle("PopUpManager.PopUpButtonClick");
      EXPECT_FALSE(Up(popUps().popUpPage));
      // The list covers the earlier cases of this test too. It stays empty because the exact cases
      // only read the "RATE" label and do not press it.
      EXPECT_TRUE(bw::Device::OpenedUrls().empty());
    }
  }
}

TEST_F(Garage, BrowsingStopsAtBothEndsAndSwapsTheEngineSound) {
  ASSERT_NO_FATAL_FAILURE(ToBikes());
  // Slot 0 is not a bike to browse, so the last index is the size less one: four slots make bikes
  // 3.
  const int bikes = static_cast<int>(menu().bikes.size()) - 1;
  ASSERT_GE(bikes, 2);
  EXPECT_TRUE(Playing("Bike1"));
  TapAndSettle("Menu.ONNextBike");
  EXPECT_FALSE(Playing("Bike1"));
  EXPECT_TRUE(Playing("Bike2"));
  // More steps than there are bikes, to push against the end. With 3 bikes, the walk starts at 2,
  // the first call reaches 3 and the other four must leave it there.
  for (int i = 0; i < bikes + 2; ++i) menu().ONNextBike();
  EXPECT_EQ(menu().bikeindex, bikes);
  EXPECT_EQ(ShownCount(menu().bikes), 1);
  EXPECT_TRUE(menu().bikes[bikes]->activeSelf());
  for (int i = 0; i < bikes + 2; ++i) menu().OnPreBike();
  EXPECT_EQ(menu().bikeindex, 1);

  TapAndSettle("Menu.OnBikeSelection");
  const int ghosts = static_cast<int>(menu().gost.size()) - 1;
  ASSERT_GE(ghosts, 2);
  menu().OnPreGost();
  EXPECT_EQ(menu().Gostindex, 1);
  for (int i = 0; i < ghosts + 2; ++i) menu().ONNextGost();
  EXPECT_EQ(menu().Gostindex, ghosts);
  EXPECT_EQ(ShownCount(menu().gost), 1);
  EXPECT_EQ(menu().gostTitle->text, menu().gostNames[ghosts]);
  EXPECT_TRUE(menu().buygostbutton->activeSelf());
}

TEST_F(Garage, ALockedBikeOrGhostCannotBeChosenAndAnOwnedOneIsStored) {
  ASSERT_NO_FATAL_FAILURE(ToBikes());
  TapAndSettle("Menu.ONNextBike");
  const int mark = bw::Log::Count();
  TapAndSettle("Menu.OnBikeSelection");
  EXPECT_EQ(menu().currentpage, "Bike");
  // The default of -1 tells a key that was never written apart from any bike number that could
  // have been stored.
  EXPECT_EQ(bw::Prefs::GetInt("Vehicle", -1), -1);
  bool logged = false;
  for (const bw::LogLine& l : bw::Log::Since(mark)) logged = logged || l.text == "lock";
  EXPECT_TRUE(logged);
  EXPECT_EQ(menu().bikeSelectText->text, "LOCKED");

  GameData::SetBikeUnlockTo(2, "true");
  // The unlock went straight into the store, not through the buy button, so the page has to check
  // the bike again before the next tap.
  menu().CheckBike();
  TapAndSettle("Menu.OnBikeSelection");
  EXPECT_EQ(GameData::GetBikeNo(), 2);
  EXPECT_EQ(menu().currentpage, "Ghost");

  TapAndSettle("Menu.ONNextGost");
  TapAndSettle("Menu.OnGostSelection");  // locked: nothing
  EXPECT_EQ(menu().currentpage, "Ghost");
  EXPECT_FALSE(Up(menu().loadingPage));
  EXPECT_EQ(bw::Prefs::GetInt("Player", -1), -1);
}

TEST_F(Garage, ChoosingAnOwnedGhostShowsTheLoadingPageAndLoadsTheLevelAfterThreeAndAHalfSeconds) {
  ASSERT_NO_FATAL_FAILURE(ToGhosts());
  // A plain Tap, because TapAndSettle would let a second pass and spoil the timing. The checks at
  // 3.4 s and 3.6 s after the tap bracket the 3.5 s delay.
  ASSERT_EQ(Tap("Menu.OnGostSelection"), "");
  EXPECT_EQ(GameData::GetPlayerNo(), 1);
  EXPECT_EQ(bw::Prefs::GetInt("Player", -1), 1);
  Seconds(3.4f);
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_TRUE(Up(menu().loadingPage));
  EXPECT_FALSE(Up(menu().ghostSelectionPage));
  EXPECT_FALSE(Up(menu().currencyBar));
  Seconds(0.2f);
  EXPECT_EQ(Scene(), "InGame");
}

TEST_F(Garage, LevelButtonsLockWhatIsLockedAndTheGlowMarksTheCurrentLevel) {
  GameData::UnlockLevel(1);
  GameData::UnlockLevel(2);
  GameData::SetLevel(1);
  OpenMenu();
  TapAndSettle("Menu.OnPlay");
  const int levels = LevelLibrary::Count();
  ASSERT_EQ(static_cast<int>(menu().levelsimage.size()), levels);
  // With levels 1 and 2 unlocked above, and level 0 open without it, the locks must start at
  // button 3.
  for (int n = 0; n < levels; ++n) EXPECT_EQ(menu().lockimgs[n]->activeSelf(), n > 2) << n;
  auto& ui = engine->Service<bw::UiInput>();
  bw::UiRect glow = ui.ScreenRect(*menu().levelGlow);
  bw::UiRect button = ui.ScreenRect(*Touchable("Menu.OnLevelClick(1)"));
  EXPECT_NEAR(glow.Center().x, button.Center().x, 0.5f);
  EXPECT_NEAR(glow.Center().y, button.Center().y, 0.5f);
  EXPECT_EQ(menu().levelsimage[1]->pixels, menu().selectedlevl);
  EXPECT_NE(menu().levelsimage[0]->pixels, menu().selectedlevl);

  // A locked level only clicks.
  TapAndSettle("Menu.OnLevelClick(3)");
  EXPECT_EQ(menu().currentpage, "Levels");
  EXPECT_EQ(GameData::GetLevel(), 1);
  TapAndSettle("Menu.OnLevelClick(2)");
  EXPECT_EQ(GameData::GetLevel(), 2);
  EXPECT_EQ(menu().currentpage, "Bike");
  // The coin bar stays up over the bike page for the buying.
  EXPECT_TRUE(Up(menu().currencyBar));
}

TEST_F(Garage, AThirteenthLevelFileAddsAButtonWithNoCodeChange) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bw-levels13-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The count and the paths below must be read before levelFolder is pointed at the copy, since
  // they have to come from the shipped folder.
  const int shipped = LevelLibrary::Count();
  for (int i = 0; i < shipped; ++i)
    fs::copy_file(LevelLibrary::PathOf(i), dir / fs::path(LevelLibrary::PathOf(i)).filename(),
                  fs::copy_options::overwrite_existing);
  // File numbers start at 0, so level12.json is the thirteenth level; its content is simply level
  // 0 again.
  fs::copy_file(LevelLibrary::PathOf(0), dir / "level12.json", fs::copy_options::overwrite_existing);
  // TearDown clears the configuration, so this setting does not reach the next test.
  bw::Config::Set("levelFolder", dir.string());
  ASSERT_EQ(LevelLibrary::Count(), 13);
  GameData::UnlockLevel(12);
  OpenMenu();
  TapAndSettle("Menu.OnPlay");
  EXPECT_EQ(menu().levelsimage.size(), 13u);
  bw::GameObject* last = Touchable("Menu.OnLevelClick(12)");
  ASSERT_TRUE(last) << "the thirteenth button is not on screen";
  // Every button stays on screen, apart from its neighbours.
  auto& ui = engine->Service<bw::UiInput>();
  std::vector<bw::UiRect> rects;
  for (int i = 0; i < 13; ++i) {
    bw::GameObject* b = Touchable("Menu.OnLevelClick(" + std::to_string(i) + ")");
    ASSERT_TRUE(b) << i;
    rects.push_back(ui.ScreenRect(*b));
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const bw::UiRect &a = rects[i], &b = rects[j];
      // Two rectangles overlap when each starts before the other ends, on both axes. The
      // comparisons are strict, so buttons that merely touch pass: with a.x 0, a.w 100 and b.x
      // 100, b.x < a.x + a.w is false.
      EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) << i << " " << j;
    }
  TapAndSettle("Menu.OnLevelClick(12)");
  EXPECT_EQ(GameData::GetLevel(), 12);
  fs::remove_all(dir);
}

TEST_F(Garage, DisplayModelsWearTheLooksOfTheTemplatesTheLevelRunRides) {
  OpenMenu();
  const int bikes = BikeFactory::BikeCount();
  // Slot n holds bike n, so the list is one longer than the number of bikes and the loop starts at
  // 1.
  ASSERT_EQ(static_cast<int>(menu().bikes.size()), bikes + 1);
  for (int n = 1; n <= bikes; ++n) {
    SCOPED_TRACE(n);
    // The same parts in the same colours as a bike built for riding, riders aside.
    bw::Prefab prefab = BikeFactory::BikePrefab(n);
    bw::Engine other;
    bw::GameObject* ridden = prefab.Instantiate();
    ASSERT_TRUE(ridden);
    // Multisets ignore the order of the parts but keep repeats, so a model that lacks one of two
    // parts in the same colour still fails.
    std::multiset<std::string> want, got;
    // Rounds each channel to a whole number from 0 to 255, so tiny float differences do not count:
    // 0.5 becomes 127.5 and then 128. Alpha is not compared.
    auto colour = [](bw::Color c) {
      return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
             std::to_string(std::lround(c.b * 255));
    };
    for (bw::ShapeVisual* v : ridden->GetComponentsInChildren<bw::ShapeVisual>(true)) {
      bool rider = false;
      // The walk goes from the part up through all its parents, because a rider's shapes may hang
      // several levels below the object whose name starts with "Rider".
      for (const bw::Transform* t = &v->transform(); t; t = t->parent()) rider = rider || t->gameObject().name().starts_with("Rider");
      if (!rider) want.insert(colour(v->color));
    }
    for (bw::MeshRenderer* m : menu().bikes[n]->GetComponentsInChildren<bw::MeshRenderer>(true)) got.insert(colour(m->color));
    EXPECT_EQ(got, want);
    // No physics came along.
    EXPECT_TRUE(menu().bikes[n]->GetComponentsInChildren<bw::ShapeVisual>(true).empty());
  }
  EXPECT_EQ(static_cast<int>(menu().gost.size()), BikeFactory::RiderCount() + 1);
  for (size_t g = 1; g < menu().gost.size(); ++g) EXPECT_TRUE(menu().gost[g]) << "no figure for ghost " << g;
}

TEST_F(Garage, PricesComeFromTheDataAndBadEntriesAreClearlyPriced) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bw-prices-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The templates are copied without prices.json, which each case writes for itself. They fix the
  // counts checked below at 3 bikes and 4 ghosts.
  for (const char* f : {"bike1.json", "bike2.json", "bike3.json", "riders.json"})
    fs::copy_file(BikeFactory::DefaultDir() + "/" + f, dir / f, fs::copy_options::overwrite_existing);
  struct Case {
    const char* text;
    std::vector<int> bikes;
    bool warns;
  };
  // Slots 0 and 1 cost 0 throughout. In the second case -5 and "x" are both unusable and come out
  // at 1000; in the third the list stops at bike 2, and bike 3 takes its 700. Text that is not
  // JSON prices everything for sale at 1000. All but the first must log a warning.
  const Case cases[] = {
      {R"({"bikes": [0, 0, 120, 450], "ghosts": [0, 0, 10, 20, 30]})", {0, 0, 120, 450}, false},
      {R"({"bikes": [0, 0, -5, "x"], "ghosts": []})", {0, 0, 1000, 1000}, true},
      {R"({"bikes": [0, 0, 700]})", {0, 0, 700, 700}, true},
      {R"(not json)", {0, 0, 1000, 1000}, true},
  };
  {
    // The shipped list prices everything for sale without a complaint.
    const int mark = bw::Log::Count();
    GarageCatalog shipped = GarageCatalog::Load();
    EXPECT_EQ(static_cast<int>(shipped.bikePrices.size()), BikeFactory::BikeCount() + 1);
    EXPECT_EQ(static_cast<int>(shipped.ghostPrices.size()), BikeFactory::RiderCount() + 1);
    // Starts at 2 because item 1 is the starter, which is free.
    for (size_t n = 2; n < shipped.bikePrices.size(); ++n) EXPECT_GT(shipped.bikePrices[n], 0) << "bike " << n;
    for (size_t n = 2; n < shipped.ghostPrices.size(); ++n) EXPECT_GT(shipped.ghostPrices[n], 0) << "ghost " << n;
    EXPECT_TRUE(bw::Log::Since(mark).empty());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it. Opening it also empties the file of the previous case's text.
    std::ofstream(dir / "prices.json") << c.text;
    const int mark = bw::Log::Count();
    GarageCatalog g = GarageCatalog::Load(dir.string());
    EXPECT_EQ(g.bikePrices, c.bikes);
    EXPECT_EQ(g.bikeCount(), 3);
    EXPECT_EQ(g.ghostCount(), 4);
    // The first ghost stays free even when the ghost list is empty, absent or unreadable.
    EXPECT_EQ(g.ghostPrices[1], 0);
    bool warned = false;
    for (const bw::LogLine& l : bw::Log::Since(mark)) warned = warned || l.level == bw::LogLevel::Warning;
    EXPECT_EQ(warned, c.warns);
  }
  fs::remove_all(dir);
}
