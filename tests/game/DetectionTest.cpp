// Crash, finish and checkpoints, driven with real physics into real objects.
#include <gtest/gtest.h>

#include "RideScene.hpp"
#include "platform/render/ShapeVisual.hpp"

using namespace bw;

namespace {

GameObject& TriggerBox(Engine& e, const char* name, const char* tag, float x) {
  GameObject& o = e.CreateObject(name);
  o.SetTag(tag);
  o.transform().SetPosition({x, 2, 0});
  Collider::AddBox(o, {1, 4, 6}).isTrigger = true;
  return o;
}

// Counts the trigger contacts the rider figure is told about, by tag.
struct TouchCounter : Component {
  std::string tag;
  int count = 0;
  void OnTriggerEnter(Collider& other) override { count += other.gameObject().CompareTag(tag); }
};

}  // namespace

TEST(Detection, DrivingIntoTheObstacleCrashesOnce) {
  RideScene s([](Engine& e) { TestTrack::AddObstacle(e, 8, 1.5f); });
  Transform& leftHandLimb = s.bike->characters[1]->leftHand->transform();
  int mark = Log::Count();
  s.bike->Accelerate();
  s.Ride(4.f);
  EXPECT_TRUE(Motorcycle_Controller::crash);
  EXPECT_TRUE(Motorcycle_Controller::crashed);
  EXPECT_FALSE(Motorcycle_Controller::isControllable);
  EXPECT_EQ(RideScene::CountLog("Hello Debug", mark), 1);
  // The rider is free: its five joints are gone, the camera follows the left hand.
  EXPECT_FALSE(s.bike->leftHand || s.bike->rightHand || s.bike->leftFoot || s.bike->rightFoot || s.bike->hips);
  EXPECT_EQ(s.camera->target.get(), &leftHandLimb);
  // The hand falls away from the bars.
  EXPECT_GT((leftHandLimb.position() - s.frame().position()).Length(), 0.3f);
  // No more drive: the held throttle does not spin the rear wheel.
  EXPECT_FALSE(s.bike->dirt->IsPlaying());
  EXPECT_LT(std::fabs(s.bike->rearWheel->angularVelocity().z), 1.f);
  EXPECT_EQ(s.bike->frontWheel->freezeRotation, AxisLock{});  // constraints removed outside 2D
}

TEST(Detection, CrashTurnsIntoARagdollOnceEvenWhenNotControllable) {
  struct Case {
    bool is2D;
  };
  for (Case c : {Case{false}, Case{true}}) {
    RideScene s;
    s.bike->is2D = c.is2D;
    s.Ride(0.2f);
    Motorcycle_Controller::isControllable = false;  // as after the finish
    Motorcycle_Controller::crash = true;
    s.Ride(1.f / 60);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_FALSE(s.bike->hips);
    // A 2D bike keeps its plane; elsewhere the bike is set free.
    EXPECT_EQ(s.frame().freezeRotation.x, c.is2D);
    // Again: nothing left to do.
    Motorcycle_Controller::crashed = true;
    s.Ride(0.1f);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
  }
}

TEST(Detection, RiderTriggerMeetingThingsOnTheWay) {
  struct Case {
    const char* tag;
    bool crash;
  };
  for (Case c : {Case{"Checkpoint", false}, Case{"Untagged", true}, Case{"Obstacles", true}}) {
    RideScene s([&](Engine& e) { TriggerBox(e, "Thing", c.tag, 6); });
    int mark = Log::Count();
    s.bike->Accelerate();
    s.Ride(2.5f);
    EXPECT_EQ(Motorcycle_Controller::crash, c.crash) << c.tag;
    EXPECT_EQ(RideScene::CountLog("Crash Happen", mark), c.crash ? 1 : 0) << c.tag;
  }
}

TEST(Detection, UpsideDownRiderTouchingGroundCrashes) {
  RideScene s({}, {0, 2.5f, 0});
  s.Ride(0.1f);
  s.bike->gameObject().transform().SetRotation(Quat::AngleAxis(180, {0, 0, 1}));
  s.Ride(2.f);
  EXPECT_TRUE(Motorcycle_Controller::crash);
}

TEST(Detection, FinishCompletesOnceAndStopsTheBike) {
  GameObject* counterHost = nullptr;
  RideScene s([](Engine& e) { TestTrack::AddFinish(e, 6); }, {0, 0.02f, 0}, 1, true);
  counterHost = &s.bike->characters[1]->gameObject();
  auto& counter = counterHost->AddComponent<TouchCounter>();
  counter.tag = "Finish";
  int mark = Log::Count();
  s.bike->Accelerate();
  s.Ride(2.5f);
  EXPECT_TRUE(BodyTrigger::finish);
  EXPECT_FALSE(Motorcycle_Controller::isControllable);
  EXPECT_FALSE(Motorcycle_Controller::crash);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(RideScene::CountLog("Was Crash At Finish", mark), 1);
  EXPECT_TRUE(GameManager::instance->IsInvoking("LevelCompleted"));
  EXPECT_EQ(s.bike->rearWheel->freezeRotation, (AxisLock{true, true, true}));
  EXPECT_LT(std::fabs(s.bike->rearWheel->angularVelocity().z), 1e-3f);
}

TEST(Detection, FinishAfterACrashIsIgnored) {
  RideScene s([](Engine& e) { TestTrack::AddFinish(e, 6); }, {0, 0.02f, 0}, 1, true);
  s.Ride(0.1f);
  Motorcycle_Controller::crash = true;
  s.bike->Accelerate();
  s.frame().SetVelocity({8, 0, 0});
  s.Ride(2.f);
  EXPECT_FALSE(BodyTrigger::finish);
  EXPECT_FALSE(GameManager::instance->IsInvoking("LevelCompleted"));
}

TEST(Detection, CrashOffersSaveMeOnlyAfterAGateOfThisScene) {
  struct Case {
    bool gate;
    const char* expected;
  };
  // The gate run comes first: its gate must not count in the next scene.
  for (Case c : {Case{true, "ShowSaveMe"}, Case{false, "LevelFailed"}}) {
    RideScene s([&](Engine& e) {
      if (c.gate) TestTrack::AddGate(e, "Gate", 4);
      TestTrack::AddObstacle(e, 9, 1.5f);
    }, {0, 0.02f, 0}, 1, true);
    s.Ride(1.f / 60);  // the new bike's start clears the last case's crash
    s.bike->Accelerate();
    for (int f = 0; f < 60 * 4 && !Motorcycle_Controller::crash; ++f) s.Ride(1.f / 60);
    ASSERT_TRUE(Motorcycle_Controller::crash);
    EXPECT_TRUE(GameManager::instance->IsInvoking(c.expected)) << c.expected;
  }
}

TEST(Detection, GatesABAPayThreeHundredAndLeaveAAsRespawn) {
  Transform* a = nullptr;
  Transform* b = nullptr;
  ShapeVisual* markerA = nullptr;
  RideScene s([&](Engine& e) {
    a = &TestTrack::AddGate(e, "Gate A", 5).transform();
    b = &TestTrack::AddGate(e, "Gate B", 11).transform();
    markerA = a->Find("Banner")->gameObject().GetComponent<ShapeVisual>();
  });
  Motorcycle_Controller::score = 0;
  s.bike->Accelerate();
  s.Ride(3.5f, [&] {
    if (s.frame().position().x > 14) s.bike->StopAcceleration();
  });
  EXPECT_EQ(Checkpoint::lastPoint.get(), b);
  EXPECT_EQ(Motorcycle_Controller::score, 200);
  EXPECT_EQ(markerA->color, (Color{0, 1, 0, 1}));
  // Back through B (already the last gate: nothing) and A again.
  s.bike->StopAcceleration();
  s.bike->StartBrake();
  s.Ride(9.f, [&] {
    if (s.frame().position().x < 2) s.bike->StopBreak();
  });
  EXPECT_LT(s.frame().position().x, 4.f);
  EXPECT_EQ(Motorcycle_Controller::score, 300);
  EXPECT_EQ(Checkpoint::scoreAtLastPoint, 300);
  EXPECT_EQ(Checkpoint::lastPoint.get(), a);
  EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST(Detection, RespawnAtTheGateStartsCleanAndKeepsTheGate) {
  Transform* gate = nullptr;
  RideScene s([&](Engine& e) {
    gate = &TestTrack::AddGate(e, "Gate", 4).transform();
    TestTrack::AddObstacle(e, 9, 1.5f);
  });
  s.bike->Accelerate();
  s.Ride(3.5f);
  ASSERT_TRUE(Motorcycle_Controller::crashed);
  ASSERT_EQ(Checkpoint::lastPoint.get(), gate);
  // The level run's respawn: the old bike goes, a new one starts at the gate.
  s.engine.Destroy(s.bike->gameObject());
  s.Ride(1.f / 60);
  Motorcycle_Controller* again = BikeFactory::Create(s.engine, 1, 2, gate->position() + Vec3{0, 0.02f, 0});
  ASSERT_TRUE(again);
  s.Ride(0.5f);
  EXPECT_FALSE(Motorcycle_Controller::crash || Motorcycle_Controller::crashed);
  EXPECT_TRUE(Motorcycle_Controller::isControllable);
  EXPECT_FALSE(BodyTrigger::finish);
  EXPECT_TRUE(again->characters[2]->gameObject().activeSelf());
  EXPECT_FALSE(again->characters[1]->gameObject().activeSelf());
  EXPECT_EQ(again->hips, again->characters[2]->hips);
  EXPECT_EQ(Checkpoint::lastPoint.get(), gate);
  EXPECT_EQ(Checkpoint::scoreAtLastPoint, 100);
  EXPECT_NEAR(again->body->position().x, gate->position().x, 0.3f);
}
