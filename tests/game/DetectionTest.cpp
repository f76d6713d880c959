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
  EXPECT_TRUE(s.bike->crash());
  EXPECT_TRUE(s.bike->crashed());
  EXPECT_FALSE(s.bike->isControllable());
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

TEST(Detection, CrashAfterTheFinishStillTurnsIntoARagdollOnce) {
  struct Case {
    bool is2D;
  };
  for (Case c : {Case{false}, Case{true}}) {
    // Over the line and on into the wall: no longer controllable when it hits.
    RideScene s([](Engine& e) {
      TestTrack::AddFinish(e, 5);
      TestTrack::AddObstacle(e, 7.5f, 1.5f);
    }, {0, 0.02f, 0}, 1, true);
    s.bike->is2D = c.is2D;
    Transform& leftHandLimb = s.bike->characters[1]->leftHand->transform();
    int mark = Log::Count();
    s.bike->Accelerate();
    bool finishedFirst = false;
    for (int f = 0; f < 60 * 4 && !s.bike->crash(); ++f) {
      s.Ride(1.f / 60);
      finishedFirst = finishedFirst || (s.run.finish && !s.run.crash);
    }
    ASSERT_TRUE(finishedFirst) << c.is2D;
    ASSERT_TRUE(s.bike->crash()) << "never reached the wall after the finish";
    s.Ride(0.5f);
    EXPECT_TRUE(s.bike->crashed());
    EXPECT_FALSE(s.bike->hips || s.bike->leftHand);
    if (!c.is2D) EXPECT_EQ(s.camera->target.get(), &leftHandLimb);  // the 3D chase camera follows the rider
    EXPECT_EQ(RideScene::CountLog("Hello Debug", mark), 1);
    // Past the finish a crash reports nothing: the completion stands alone.
    EXPECT_TRUE(GameManager::instance->IsInvoking("LevelCompleted"));
    EXPECT_FALSE(GameManager::instance->IsInvoking("LevelFailed") || GameManager::instance->IsInvoking("ShowSaveMe"));
    // A 2D bike keeps its plane; elsewhere the bike is set free.
    EXPECT_EQ(s.frame().freezeRotation.x, c.is2D);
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
    EXPECT_EQ(s.bike->crash(), c.crash) << c.tag;
    EXPECT_EQ(RideScene::CountLog("Crash Happen", mark), c.crash ? 1 : 0) << c.tag;
  }
}

TEST(Detection, UpsideDownRiderTouchingGroundCrashes) {
  RideScene s({}, {0, 2.5f, 0});
  s.Ride(0.1f);
  s.bike->gameObject().transform().SetRotation(Quat::AngleAxis(180, {0, 0, 1}));
  s.Ride(2.f);
  EXPECT_TRUE(s.bike->crash());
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
  EXPECT_TRUE(s.run.finish);
  EXPECT_FALSE(s.bike->isControllable());
  EXPECT_FALSE(s.bike->crash());
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(RideScene::CountLog("Was Crash At Finish", mark), 1);
  EXPECT_TRUE(GameManager::instance->IsInvoking("LevelCompleted"));
  EXPECT_EQ(s.bike->rearWheel->freezeRotation, (AxisLock{true, true, true}));
  EXPECT_LT(std::fabs(s.bike->rearWheel->angularVelocity().z), 1e-3f);
}

TEST(Detection, FinishAfterACrashIsIgnored) {
  // The rider's trigger meets something that kills it, then the bike rolls on over the line.
  RideScene s([](Engine& e) {
    TriggerBox(e, "Thing", "Untagged", 4);
    TestTrack::AddFinish(e, 6.5f);
  }, {0, 0.02f, 0}, 1, true);
  auto& counter = s.bike->characters[1]->gameObject().AddComponent<TouchCounter>();
  counter.tag = "Finish";
  s.bike->Accelerate();
  s.Ride(3.f);
  ASSERT_TRUE(s.run.crash);
  ASSERT_GE(counter.count, 1) << "the rider's trigger never reached the finish";
  EXPECT_FALSE(s.run.finish);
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
    for (int f = 0; f < 60 * 4 && !s.bike->crash(); ++f) s.Ride(1.f / 60);
    ASSERT_TRUE(s.bike->crash());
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
  s.bike->Accelerate();
  s.Ride(3.5f, [&] {
    if (s.frame().position().x > 14) s.bike->StopAcceleration();
  });
  EXPECT_EQ(s.run.lastPoint.get(), b);
  EXPECT_EQ(s.run.score, 200);
  EXPECT_EQ(markerA->color, (Color{0, 1, 0, 1}));
  // Back through B (already the last gate: nothing) and A again.
  s.bike->StopAcceleration();
  s.bike->StartBrake();
  s.Ride(9.f, [&] {
    if (s.frame().position().x < 2) s.bike->StopBreak();
  });
  EXPECT_LT(s.frame().position().x, 4.f);
  EXPECT_EQ(s.run.score, 300);
  EXPECT_EQ(s.run.scoreAtLastPoint, 300);
  EXPECT_EQ(s.run.lastPoint.get(), a);
  EXPECT_FALSE(s.run.crash);
}

TEST(Detection, RespawnAtTheGateStartsCleanAndKeepsTheGate) {
  Transform* gate = nullptr;
  RideScene s([&](Engine& e) {
    gate = &TestTrack::AddGate(e, "Gate", 4).transform();
    TestTrack::AddObstacle(e, 9, 1.5f);
  });
  s.bike->Accelerate();
  s.Ride(3.5f);
  ASSERT_TRUE(s.run.crashed);
  ASSERT_EQ(s.run.lastPoint.get(), gate);
  // The save-me page covers the riding buttons, so nothing is held any more;
  // the level run's respawn: the old bike goes, a new one starts at the gate.
  s.bike->StopAcceleration();
  s.engine.Destroy(s.bike->gameObject());
  s.Ride(1.f / 60);
  Motorcycle_Controller* again = s.Add(1, 2, gate->position() + Vec3{0, 0.02f, 0});
  ASSERT_TRUE(again);
  s.Ride(0.5f);
  EXPECT_FALSE(s.run.crash || s.run.crashed);
  EXPECT_TRUE(s.run.isControllable);
  EXPECT_FALSE(s.run.finish);
  EXPECT_TRUE(again->characters[2]->gameObject().activeSelf());
  EXPECT_FALSE(again->characters[1]->gameObject().activeSelf());
  EXPECT_EQ(again->hips, again->characters[2]->hips);
  EXPECT_EQ(s.run.lastPoint.get(), gate);
  EXPECT_EQ(s.run.scoreAtLastPoint, 100);
  EXPECT_NEAR(again->body->position().x, gate->position().x, 0.3f);
}
