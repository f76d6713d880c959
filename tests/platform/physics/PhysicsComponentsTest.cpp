// The component layer over the world: bodies write their transforms, moved
// transforms teleport, callbacks reach both sides in a stable order, joints
// wait for their bodies, and particles age and die.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Hinge.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/physics/RigidBody.hpp"

using namespace bw;

namespace {
// Writes down each trigger or collision that begins, as seen from its own object. Objects that
// share one log show the order of the calls across both sides. The log pointer must be set before
// the first step, as the callbacks use it unchecked.
struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { log->push_back(gameObject().name() + " trigger " + other.gameObject().name()); }
  void OnCollisionEnter(const Collision& c) override {
    log->push_back(gameObject().name() + " hit " + c.gameObject->name());
  }
};

// Makes a falling sphere of radius 0.5 that reports to the given log. At rest on a floor at height
// 0 its centre is therefore at 0.5.
GameObject& Ball(Engine& e, const char* name, Vec3 at, std::vector<std::string>& log) {
  GameObject& o = e.CreateObject(name);
  o.transform().SetPosition(at);
  o.AddComponent<RigidBody>();
  Collider::AddSphere(o, 0.5f);
  o.AddComponent<Recorder>().log = &log;
  return o;
}
}  // namespace

TEST(PhysicsComponents, BodiesFallOntoGroundAndBothSidesHearOfItInOrder) {
  Engine e;
  std::vector<std::string> log;
  {
    // Objects are put together inside the scope, which closes at the end of the block, before the
    // first step.
    Engine::ConstructionScope scope(e);
    GameObject& ground = e.CreateObject("Ground");
    // The box is 1 thick and centred at -0.5, so its top face lies at height 0.
    ground.transform().SetPosition({0, -0.5f, 0});
    Collider::AddBox(ground, {40, 1, 40});
    ground.AddComponent<Recorder>().log = &log;
    GameObject& zone = e.CreateObject("Zone");
    zone.transform().SetPosition({4, 2, 0});
    // The zone reaches from 1.5 to 2.5 in height. As a trigger it reports B without holding it up,
    // so B goes on to the ground.
    Collider::AddBox(zone, {2, 1, 2}).isTrigger = true;
    zone.AddComponent<Recorder>().log = &log;
    Ball(e, "A", {0, 1.5f, 0}, log);
    Ball(e, "B", {4, 4, 0}, log);
  }
  // A falls 1 unit to the ground, and B's underside falls 1 unit as well, from 3.5 to the zone's
  // top at 2.5. Both reports come at about the same moment, so the list below also fixes which
  // goes first.
  e.StepSeconds(2.f);
  // A lands first; B passes the zone, then lands.
  std::vector<std::string> expected = {"Ground hit A", "A hit Ground", "Zone trigger B", "B trigger Zone",
                                       "Ground hit B", "B hit Ground"};
  EXPECT_EQ(log, expected);
  EXPECT_NEAR(e.Find("A")->transform().position().y, 0.5f, 0.03f);
}

TEST(PhysicsComponents, MovingTheTransformTeleportsTheBody) {
  Engine e;
  std::vector<std::string> log;
  GameObject* ball;
  {
    Engine::ConstructionScope scope(e);
    ball = &Ball(e, "A", {0, 10, 0}, log);
    // With gravity off, nothing but the move below can change the ball's position.
    ball->GetComponent<RigidBody>()->useGravity = false;
  }
  // Stepping first means that the body is already in the world at its old place, which it must
  // then give up.
  e.Step(2);
  ball->transform().SetPosition({5, 3, 0});
  e.Step(2);
  EXPECT_NEAR(ball->GetComponent<RigidBody>()->position().x, 5.f, 1e-4f);
  // The transform must keep its new value as well: a body still at the old place would write 10
  // back into it.
  EXPECT_NEAR(ball->transform().position().y, 3.f, 1e-4f);
}

// The world re-reads a static collider or a body only when something in its
// transform chain or a layer changed: every way game code moves one must still
// reach the world, however long it lay still before.
TEST(PhysicsComponents, EveryWayOfMovingAStillColliderOrBodyReachesTheWorld) {
  struct Case {
    const char* how;
    std::function<void(GameObject& post, GameObject& holder, GameObject& other)> move;
    // NaN never equals itself, so the test below asks with isnan instead of comparing.
    float hitAt;  // x where a ray from above meets the post afterwards; NaN: nowhere
  };
  const float nowhere = std::nanf("");
  // The post starts at 5 - 5 = 0 and each move takes it to 10. Its own local 5 gives 5 + 5, the
  // holder at 15 gives 15 - 5, the half turn makes the offset +5 and so 5 + 5, and the other
  // holder with the local offset kept gives 15 - 5. The last row moves nothing and only hides the
  // post from rays.
  const Case cases[] = {
      {"own position", [](GameObject& p, GameObject&, GameObject&) { p.transform().SetPosition({10, 0, 0}); }, 10},
      {"own local position", [](GameObject& p, GameObject&, GameObject&) { p.transform().SetLocalPosition({5, 0, 0}); }, 10},
      {"translated", [](GameObject& p, GameObject&, GameObject&) { p.transform().Translate({10, 0, 0}); }, 10},
      {"holder moved", [](GameObject&, GameObject& h, GameObject&) { h.transform().SetPosition({15, 0, 0}); }, 10},
      {"holder turned",
       [](GameObject&, GameObject& h, GameObject&) { h.transform().SetLocalRotation(Quat::AngleAxis(180, Vec3::Up())); }, 10},
      {"moved to another holder",
       [](GameObject& p, GameObject&, GameObject& o) { p.transform().SetParent(&o.transform(), false); }, 10},
      {"ignored by rays", [](GameObject& p, GameObject&, GameObject&) { p.SetLayer(2); }, nowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Engine e;
    GameObject *post, *holder, *other;
    {
      Engine::ConstructionScope scope(e);
      holder = &e.CreateObject("Holder");
      holder->transform().SetPosition({5, 0, 0});
      other = &e.CreateObject("Other");
      other->transform().SetPosition({15, 0, 0});
      post = &e.CreateObject("Post", &holder->transform());
      post->transform().SetLocalPosition({-5, 0, 0});
      Collider::AddBox(*post, {1, 1, 1});
    }
    // Several quiet steps let the post count as lying still, and after the move a single step has
    // to be enough.
    e.Step(5);
    c.move(*post, *holder, *other);
    e.Step(1);
    auto& physics = PhysicsService::Of(e);
    RayResult hit;
    // The ray starts at height 5 and goes down 10, right through where the post stood. For the
    // layer case this miss is the whole check.
    EXPECT_EQ(physics.CastRay({0, 5, 0}, {0, -1, 0}, 10, &hit), false) << "still at its old place";
    if (!std::isnan(c.hitAt)) {
      ASSERT_TRUE(physics.CastRay({c.hitAt, 5, 0}, {0, -1, 0}, 10, &hit));
      EXPECT_EQ(hit.collider.get(), post->GetComponent<Collider>());
    }
  }
  // A body whose holder is moved is taken along, as its own transform would be.
  Engine e;
  std::vector<std::string> log;
  GameObject* holder;
  GameObject* ball;
  {
    Engine::ConstructionScope scope(e);
    holder = &e.CreateObject("Holder");
    ball = &Ball(e, "A", {0, 10, 0}, log);
    ball->transform().SetParent(&holder->transform());
    ball->GetComponent<RigidBody>()->useGravity = false;
  }
  e.Step(5);
  // The ball's own transform is not touched, only its holder's, yet the body has to follow from x
  // 0 to 5.
  holder->transform().SetPosition({5, 0, 0});
  e.Step(1);
  EXPECT_NEAR(ball->GetComponent<RigidBody>()->position().x, 5.f, 1e-4f);
}

TEST(PhysicsComponents, JointWaitsForItsConnectedBodyAndLetsGoWhenDestroyed) {
  Engine e;
  std::vector<std::string> log;
  GameObject* bob;
  Hinge* hinge;
  {
    Engine::ConstructionScope scope(e);
    bob = &Ball(e, "Bob", {1, 5, 0}, log);
    hinge = &bob->AddComponent<Hinge>();  // created before its anchor body
    // The anchor is relative to Bob, so 1 - 1 = 0 puts it exactly on the pin at (0, 5, 0). The
    // axis along z lets Bob swing in the x-y plane.
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 0, 1};
    GameObject& pin = e.CreateObject("Pin");
    pin.transform().SetPosition({0, 5, 0});
    pin.AddComponent<RigidBody>().kinematic = true;
    hinge->connectedBody = pin.GetComponent<RigidBody>();
  }
  e.StepSeconds(1.f);
  EXPECT_TRUE(hinge->IsBuilt());
  // Wherever Bob is in his swing, his distance from the pin stays at the arm's length of 1.
  EXPECT_NEAR((bob->transform().position() - Vec3{0, 5, 0}).Length(), 1.f, 0.03f);
  e.Destroy(*hinge);
  e.StepSeconds(1.f);
  // On the hinge Bob could get no lower than 5 - 1 = 4, so a height under 3 shows that the joint
  // has let go.
  EXPECT_LT(bob->transform().position().y, 3.f);
}

TEST(PhysicsComponents, ParticlesEmitAgeAndStop) {
  Engine e;
  ParticleEmitter* p;
  {
    Engine::ConstructionScope scope(e);
    p = &e.CreateObject("Fx").AddComponent<ParticleEmitter>();
    p->rate = 60;
    p->lifetime = 0.5f;
  }
  // Emit adds particles at once, without Play and without a step.
  p->Emit(3);
  EXPECT_EQ(p->Count(), 3);
  p->Play();
  e.StepSeconds(0.25f);
  EXPECT_TRUE(p->IsPlaying());
  // 60 a second for 0.25 seconds makes 15, and with the first 3 there are 18, none yet 0.5 seconds
  // old. Asking for more than 10 leaves some slack.
  EXPECT_GT(p->Count(), 10);
  // Positions and ages are kept side by side, one entry of each per particle, so their lengths
  // must agree.
  EXPECT_EQ(p->positions.size(), p->ages.size());
  p->Stop();
  // 0.6 seconds is longer than the lifetime of 0.5, so even the youngest particle is gone.
  e.StepSeconds(0.6f);
  EXPECT_EQ(p->Count(), 0);
  // The total counts every particle ever emitted, including the dead ones, and Stop must have
  // added none.
  EXPECT_EQ(p->emittedTotal(), 3 + 15);
}
