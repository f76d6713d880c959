/*
 * Builds a second Bullet world from a PhysicsWorld and steps it on its own. The constructor copies
 * settings, bodies, separate collision objects, ignored pairs and joints in that order, since the
 * later ones refer to copies made earlier. Bodies keep the source's slots, so a BodyId of the
 * source finds its copy here. Shapes are used through plain pointers, so the source's shapes must
 * outlive the mirror.
 */
#include "platform/physics/BulletMirror.hpp"

#include <map>
#include <vector>

#include "platform/physics/PhysicsWorldImpl.hpp"

namespace bw {

struct BulletMirror::Raw {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Takes pointers to the members above, so they must be declared before it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btRigidBody>> bodies;  // by source body slot, null for free slots
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  int subSteps = 1;
  // Constraints leave first because they refer to bodies, and everything leaves the world before
  // the vectors free it.
  ~Raw() {
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
    for (auto& b : bodies)
      if (b) world.removeRigidBody(b.get());
  }
};

BulletMirror::BulletMirror(const PhysicsWorld& source) : raw_(std::make_unique<Raw>()) {
  const PhysicsWorld::Impl& w = *source.impl_;
  Raw& r = *raw_;
  r.subSteps = w.settings.subSteps;
  r.world.setGravity(w.world->getGravity());
  r.world.getSolverInfo().m_numIterations = w.settings.solverIterations;
  // Layers become Bullet's own group and mask filtering.
  auto group = [&](int layer) { return static_cast<int>(1u << layer); };
  auto mask = [&](int layer) { return static_cast<int>(w.layerMatrix[layer]); };
  std::map<const void*, btCollisionObject*> copyOf;
  // Shapes are shared read-only with the source world.
  for (const BodyRec& b : w.bodies) {
    // A dead body leaves a null entry, so later slots keep their place: BodyId index 3 is
    // bodies[2].
    if (!b.alive) {
      r.bodies.emplace_back();
      continue;
    }
    const btRigidBody& src = *b.rb;
    // Bullet stores inverses but is built from plain values: an inverse inertia of 0.25 becomes 4,
    // and 0 stays 0, which Bullet reads as no rotation about that axis. Mass works the same way.
    btVector3 inertia = src.getInvInertiaDiagLocal();
    for (int i = 0; i < 3; ++i) inertia[i] = inertia[i] > 0 ? 1 / inertia[i] : 0;
    btRigidBody::btRigidBodyConstructionInfo info(src.getInvMass() > 0 ? 1 / src.getInvMass() : 0, nullptr,
                                                  b.compound.get(), inertia);
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setWorldTransform(src.getWorldTransform());
    rb->setCollisionFlags(src.getCollisionFlags());
    rb->setDamping(src.getLinearDamping(), src.getAngularDamping());
    rb->setFriction(src.getFriction());
    rb->setSleepingThresholds(src.getLinearSleepingThreshold(), src.getAngularSleepingThreshold());
    rb->setActivationState(src.getActivationState());
    r.world.addRigidBody(rb.get(), group(b.layer), mask(b.layer));
    copyOf[&src] = rb.get();
    // Set after addRigidBody, which gives a non-static body the world's gravity and would
    // overwrite the body's own.
    rb->setGravity(src.getGravity());
    rb->setLinearFactor(src.getLinearFactor());
    rb->setAngularFactor(src.getAngularFactor());
    rb->setLinearVelocity(src.getLinearVelocity());
    rb->setAngularVelocity(src.getAngularVelocity());
    r.bodies.push_back(std::move(rb));
  }
  for (const ColliderRec& c : w.colliders) {
    if (!c.alive || !c.object) continue;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape.get());
    o->setWorldTransform(c.object->getWorldTransform());
    o->setCollisionFlags(c.object->getCollisionFlags());
    o->setFriction(c.object->getFriction());
    o->setActivationState(c.object->getActivationState());
    r.world.addCollisionObject(o.get(), group(c.layer), mask(c.layer));
    copyOf[c.object.get()] = o.get();
    r.objects.push_back(std::move(o));
  }
  // A pair is skipped if either object has no copy. Setting one side is enough, as Bullet asks
  // both.
  for (auto& [a, b] : w.ignoredPairs)
    if (copyOf.count(a) && copyOf.count(b)) copyOf[a]->setIgnoreCollisionCheck(copyOf[b], true);
  for (const JointRec& j : w.joints) {
    if (!j.alive) continue;
    BodyId a = j.hinge ? j.hingeDef.body : j.configDef.body;
    BodyId b = j.hinge ? j.hingeDef.connectedBody : j.configDef.connectedBody;
    // Without a connected body the joint is anchored to Bullet's shared fixed body, that is, to
    // the world.
    btRigidBody& rbB = b ? *r.bodies[b.index - 1] : btTypedConstraint::getFixedBody();
    auto c = PhysicsWorld::Impl::MakeConstraint(j, *r.bodies[a.index - 1], rbB, w.settings.springTuningStep);
    bool collide = j.hinge ? j.hingeDef.enableCollision : j.configDef.enableCollision;
    // Bullet's flag disables collision between the joined bodies, hence the negation.
    r.world.addConstraint(c.get(), !collide);
    r.constraints.push_back(std::move(c));
  }
}

BulletMirror::~BulletMirror() = default;

// With 0 as the maximum, Bullet takes exactly one step of h: dt 0.02 and 4 sub-steps give 4 steps
// of 0.005.
void BulletMirror::Step(float dt) {
  float h = dt / raw_->subSteps;
  for (int i = 0; i < raw_->subSteps; ++i) raw_->world.stepSimulation(h, 0);
}

void BulletMirror::ApplyTorqueImpulse(BodyId b, Vec3 t) {
  if (b.index == 0 || b.index > raw_->bodies.size() || !raw_->bodies[b.index - 1]) return;
  raw_->bodies[b.index - 1]->applyTorqueImpulse(ToBt(t));
  // A sleeping body wouldn't move, so it is woken.
  raw_->bodies[b.index - 1]->activate(true);
}

// An unknown or freed id gives the zero vector, just like a body at the origin.
Vec3 BulletMirror::GetPosition(BodyId b) const {
  if (b.index == 0 || b.index > raw_->bodies.size() || !raw_->bodies[b.index - 1]) return {};
  return FromBt(raw_->bodies[b.index - 1]->getCenterOfMassPosition());
}

int BulletMirror::BodyCount() const {
  int n = 0;
  for (auto& b : raw_->bodies) n += b != nullptr;
  return n;
}
int BulletMirror::JointCount() const { return static_cast<int>(raw_->constraints.size()); }

}  // namespace bw
