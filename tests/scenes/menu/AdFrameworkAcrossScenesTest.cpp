// The ad framework's objects live for the whole run, across the scenes.
#include "houseads/AdsFixture.hpp"
#include "support/LoopbackServer.hpp"

TEST_F(AdsFixture, TheAdFrameworkLivesAcrossSceneLoads) {
  bw::Config::Set("xmlUrlAndroid", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x.php");
  engine = std::make_unique<bw::Engine>();
  ASSERT_TRUE(engine->LoadSceneNow("Menu"));
  ASSERT_TRUE(AwaitStartUp());
  JAdController* first = JAdController::instance.get();
  ASSERT_TRUE(first && JGoogleAds::instance && AdsDataHelper::instance && JAdsHandler::instance);
  JGoogleAds* google = JGoogleAds::instance.get();
  first->ShowBanner();
  Frames(1);
  for (const char* scene : {"InGame", "Menu", "InGame"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    Frames(2);
    EXPECT_EQ(JAdController::instance.get(), first);
    EXPECT_EQ(JGoogleAds::instance.get(), google);
    EXPECT_EQ(engine->FindAll("JAdController").size(), 1u);
    EXPECT_EQ(engine->FindAll("AdOverlay").size(), 1u);
    EXPECT_TRUE(Net("admob").bannerVisible);  // the banner view lives for the run
  }
  EXPECT_EQ(Lines("Ads: configuration").size(), 1u);  // one request per run
}
