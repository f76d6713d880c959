// The services' scene objects, woken by the ad controller's real start-up:
// game services, notifications and analytics only where ads are enabled on
// the device, sharing everywhere; the house-ad presenter still shows them
// under its old field names.
#include <chrono>
#include <memory>
#include <thread>

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "houseads/JAdsHandler.hpp"
#include "services/JNotification.hpp"
#include "services/JServiceObjects.hpp"
#include "services/ServicesFixture.hpp"
#include "support/LoopbackServer.hpp"

namespace {

struct ServiceObjectsStart : ServicesFixture {
  LoopbackServer server;
  std::unique_ptr<bw::Engine> game;  // one per start-up
  JServiceObjects* objects = nullptr;
  JAdsHandler* presenter = nullptr;

  void SetUp() override {
    ServicesFixture::SetUp();
    JAdController::ResetStatics();
    server.Answer("/config", 200, JAdController::PackagedDocument());
    server.Start();
    bw::Config::Set("xmlUrlAndroid", server.Url("/config"));
  }
  void TearDown() override {
    game.reset();
    ServicesFixture::TearDown();
  }

  // The scene's objects: the controller, the presenter with the adapters' parent, and the services
  // object with its four objects inactive under it; then the start-up.
  void Start() {
    game = std::make_unique<bw::Engine>();
    {
      bw::Engine::ConstructionScope scope(*game);
      bw::GameObject& services = game->CreateObject("Services");
      services.AddComponent<JAllCalls>();
      bw::GameObject& root = game->CreateObject("JAdController");
      root.AddComponent<JAdController>().defaultServerData = JAdController::PackagedDocument();
      root.AddComponent<AdsDataHelper>();
      presenter = &game->CreateObject("HouseAds").AddComponent<JAdsHandler>();
      presenter->adsParent = &game->CreateObject("adsParent", &root.transform());
      auto make = [&](const char* name) {
        bw::GameObject& o = game->CreateObject(name, &services.transform());
        o.SetActive(false);
        return &o;
      };
      objects = &services.AddComponent<JServiceObjects>();
      objects->gameServices = make("gameServices");
      objects->notifcation = make("notifcation");
      objects->notifcation->AddComponent<JNotification>();
      objects->firebaseManager = make("firebaseManager");
      objects->jFacebook = make("jFacebook");
    }
    for (int i = 0; i < 3000 && !Started(); ++i) {
      game->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(Started());
    game->Step(1);
  }
  bool Started() const {
    for (const std::string& t : LogTexts())
      if (t.starts_with("Ads: configuration")) return true;
    return false;
  }
  bool LoggedPart(const std::string& part) const {
    for (const std::string& t : LogTexts())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(ServiceObjectsStart, AnEnabledDeviceWakesEveryServiceAndAnOldAndroidOnlySharing) {
  struct Case {
    const char* os;
    bool withAds;
  } cases[] = {{"Linux 6.1 x86_64", true}, {"Android OS 4.4.2 / API-19 (KOT49H)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    mark = bw::Log::Count();
    bw::Device::SetOperatingSystem(c.os);
    JAdController::ResetStatics();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(JAdController::shouldEnableAds, c.withAds);
    EXPECT_EQ(objects->gameServices->activeSelf(), c.withAds);
    EXPECT_EQ(objects->notifcation->activeSelf(), c.withAds);
    EXPECT_EQ(objects->firebaseManager->activeSelf(), c.withAds);
    EXPECT_TRUE(objects->jFacebook->activeSelf());
    EXPECT_FALSE(LoggedPart("object to activate"));
    EXPECT_FALSE(LoggedPart("no services object"));
  }
}

TEST_F(ServiceObjectsStart, ThePresenterShowsTheServicesObjectsUnderItsOldNames) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const bw::ClassInfo& info = presenter->Info();
  for (const char* name : {"gameServices", "notifcation", "firebaseManager", "jFacebook"}) {
    const bw::FieldInfo* f = info.FindField(name);
    ASSERT_TRUE(f) << name;
    EXPECT_EQ(bw::ValueToString(f->get(presenter)), objects->Object(name)->Path()) << name;
  }
  // Gone with the services' holder: the presenter shows nothing rather than a dangling object.
  game->Destroy(*objects);
  game->Step(1);
  EXPECT_EQ(info.FindField("gameServices")->get(presenter), bw::Value());
}
