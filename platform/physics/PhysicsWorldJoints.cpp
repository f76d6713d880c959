// PhysicsWorld: hinge and configurable joints, both built on Bullet's 6-DoF
// spring constraint (it has limits, springs and drives on every axis).
//
// Bullet measures a joint's angles and offsets as the connected frame (B)
// relative to the owner's frame (A); our API speaks of the owner relative to
// the connected body, so signs flip when values cross over.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace bw {

namespace {
constexpr float kFreeLo = 1.f, kFreeHi = -1.f;  // lower above upper: a free axis

// The mass a spring on `axis` (0-2 linear, 3-5 angular) of the joint moves,
// as Bullet reckons it when it softens springs.
btScalar SpringMass(const btGeneric6DofSpring2Constraint& c, int axis) {
  // A zero inverse mass means the solver cannot move that body, so mA or mB of 0 stands for
  // "immovable" from here on, not for "weightless".
  const btRigidBody& a = c.getRigidBodyA();
  const btRigidBody& b = c.getRigidBodyB();
  btScalar mA = a.getInvMass() > 0 ? 1 / a.getInvMass() : 0;
  btScalar mB = b.getInvMass() > 0 ? 1 / b.getInvMass() : 0;
  if (axis >= 3) {
    btTransform fa = a.getWorldTransform() * c.getFrameOffsetA();
    btTransform fb = b.getWorldTransform() * c.getFrameOffsetB();
    btVector3 ax = fa.getBasis().getColumn(axis - 3);
    // Resistance to turning about the joint axis: mass times squared distance from joint frame to
    // centre of mass, plus the body's own inertia about the axis. A 2 kg body hung 0.5 m away adds
    // 2 * 0.25 = 0.5 to its inertia. An axis with zero inverse inertia adds nothing, which avoids
    // dividing by zero.
    auto turning = [&](const btRigidBody& r, const btTransform& f, btScalar m) {
      btScalar inv = (r.getInvInertiaTensorWorld() * ax).length();
      return m * (f.getOrigin() - r.getCenterOfMassPosition()).length2() + (inv > 0 ? 1 / inv : 0);
    };
    if (mA > 0) mA = turning(a, fa, mA);
    if (mB > 0) mB = turning(b, fb, mB);
  }
  // With one immovable side the other side's mass counts alone; otherwise the two combine as a
  // reduced mass, so 2 kg and 6 kg give 12 / 8 = 1.5. Two immovable sides return 0, which
  // SetSpring takes as "do not clamp".
  if (mA <= 0) return mB;
  if (mB <= 0) return mA;
  return mA * mB / (mA + mB);
}

// Bullet softens, at the step it runs, a spring too stiff for that step (a
// quarter of its angular frequency) and a damper that would overshoot. Do it
// once for the step the springs were tuned at instead, so a spring feels the
// same at any sub-step count; at 0.02 s that is at most twice Bullet's bound.
void SetSpring(btGeneric6DofSpring2Constraint& c, int axis, float stiffness, float damping, float tuningStep) {
  c.enableSpring(axis, true);
  const btScalar m = SpringMass(c, axis), dt = tuningStep;
  btScalar ks = stiffness, kd = damping;
  // Solving sqrt(ks / m) * dt = 0.25 for ks gives this cap: 1 kg tuned at 0.02 s allows at most 1
  // / (16 * 0.0004) = 156.25. The damper cap below is m / dt, here 50. Both use the masses and
  // poses of the moment the joint is configured.
  if (m > 0 && btSqrt(ks / m) * dt > btScalar(0.25)) ks = m / (16 * dt * dt);
  if (m > 0 && kd * dt > m) kd = m / dt;
  // The final false turns off Bullet's own per-step softening; left on, it would clamp again by
  // the running sub-step and the feel would depend on the sub-step count.
  c.setStiffness(axis, ks, false);
  c.setDamping(axis, kd, false);
}

// Builds a right-handed rotation whose columns are the joint's x, y and z axes in the owner's
// object frame. x follows `axis` exactly; `secondary` only picks the roll about it and need not be
// perpendicular or of unit length. A near-zero axis falls back to +X.
btMatrix3x3 JointBasis(Vec3 axis, Vec3 secondary) {
  btVector3 x = ToBt(axis);
  if (x.length2() < 1e-8f) x = {1, 0, 0};
  x.normalize();
  btVector3 y = ToBt(secondary);
  y -= x * x.dot(y);
  // `secondary` was parallel to the axis or zero, so nothing is left to normalize. Any
  // perpendicular will do, taken from whichever of X or Y is not close to the axis: a hinge about
  // (0, 1, 0) uses t = (1, 0, 0) and ends with y = (1, 0, 0).
  if (y.length2() < 1e-6f) {
    btVector3 t = btFabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    y = x.cross(t).cross(x);
  }
  y.normalize();
  btVector3 z = x.cross(y);
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Writes limits symmetric about zero, so swapping sides needs no sign change here. Limited with a
// limit of 0 comes out the same as Locked.
void Range(float& lo, float& hi, JointMotion m, float limit) {
  if (m == JointMotion::Locked) lo = hi = 0;
  else if (m == JointMotion::Free) { lo = kFreeLo; hi = kFreeHi; }
  else { lo = -limit; hi = limit; }
}
}  // namespace

// Ids carry slot + 1, so index 0 is the empty id. The generation must match too, which makes ids
// of a freed and reused slot resolve to null. The pointer does not survive growth of `joints`.
JointRec* PhysicsWorld::Impl::Joint(JointId id) {
  if (id.index == 0 || id.index > joints.size()) return nullptr;
  JointRec& j = joints[id.index - 1];
  return j.alive && j.generation == id.generation ? &j : nullptr;
}
const JointRec* PhysicsWorld::Impl::Joint(JointId id) const { return const_cast<Impl*>(this)->Joint(id); }

// Derives both joint frames from the bodies' current poses, then creates and registers the
// constraint. The owner must resolve, and a constraint already in the record must have left the
// world first, because assigning the new one destroys it while the world holds only a raw pointer.
void PhysicsWorld::Impl::BuildJoint(JointRec& j) {
  BodyId aId = j.hinge ? j.hingeDef.body : j.configDef.body;
  BodyId bId = j.hinge ? j.hingeDef.connectedBody : j.configDef.connectedBody;
  Vec3 anchor = j.hinge ? j.hingeDef.anchor : j.configDef.anchor;
  bool autoAnchor = j.hinge ? j.hingeDef.autoConnectedAnchor : j.configDef.autoConnectedAnchor;
  Vec3 connectedAnchor = j.hinge ? j.hingeDef.connectedAnchor : j.configDef.connectedAnchor;
  btMatrix3x3 basis = j.hinge ? JointBasis(j.hingeDef.axis, {0, 1, 0})
                              : JointBasis(j.configDef.axis, j.configDef.secondaryAxis);
  BodyRec& a = *Body(aId);
  BodyRec* b = Body(bId);

  btTransform localA(basis, ToBt(anchor));
  // Anchors are given from the object's origin but Bullet wants them from the centre of mass:
  // anchor (0, 1, 0) with com (0, 0.25, 0) becomes (0, 0.75, 0).
  j.frameA = btTransform(btQuaternion::getIdentity(), ToBt(-a.com)) * localA;
  btTransform worldFrame = ObjectPose(a) * localA;
  btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
  btTransform bWorld = b ? b->rb->getWorldTransform() : btTransform::getIdentity();
  // Expressing the owner's frame in B's space makes the present pose the joint's zero: angles and
  // limits count from here. Without a connected body, B is the world.
  j.frameB = bWorld.inverse() * worldFrame;
  // An explicit anchor replaces only the origin; the rotation captured above stays, so the zero
  // angle is unaffected. With no connected body the anchor is a world position.
  if (!autoAnchor) {
    btVector3 origin = b ? ToBt(connectedAnchor - b->com) : ToBt(connectedAnchor);
    j.frameB.setOrigin(origin);
  }

  j.constraint = MakeConstraint(j, *a.rb, rbB, settings.springTuningStep);
  bool collide = j.hinge ? j.hingeDef.enableCollision : j.configDef.enableCollision;
  world->addConstraint(j.constraint.get(), !collide);
  a.rb->activate(true);
  if (b) b->rb->activate(true);
}

std::unique_ptr<btTypedConstraint> PhysicsWorld::Impl::MakeConstraint(const JointRec& j, btRigidBody& a, btRigidBody& b,
                                                                      float springTuningStep) {
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, j.frameA, j.frameB, RO_XYZ);
  ConfigureJoint(j, *c, springTuningStep);
  return c;
}

void PhysicsWorld::Impl::ConfigureJoint(const JointRec& j, btGeneric6DofSpring2Constraint& c, float springTuningStep) {
  if (j.hinge) {
    const HingeDef& d = j.hingeDef;
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    float lo = kFreeLo, hi = kFreeHi;
    // Negation also swaps the ends: a range of -10 to 45 degrees becomes lo = -45, hi = 10.
    // Without the swap, lower would exceed upper and the axis would be free.
    if (d.useLimits) { lo = -d.maxAngle * kDeg2Rad; hi = -d.minAngle * kDeg2Rad; }
    c.setAngularLowerLimit(btVector3(lo, 0, 0));
    c.setAngularUpperLimit(btVector3(hi, 0, 0));
    if (d.useSpring) {
      SetSpring(c, 3, d.spring, d.damper, springTuningStep);
      c.setEquilibriumPoint(3, -d.targetAngle * kDeg2Rad);
    }
  } else {
    const ConfigurableJointDef& d = j.configDef;
    btVector3 lo, hi;
    JointMotion lin[3] = {d.xMotion, d.yMotion, d.zMotion};
    for (int i = 0; i < 3; ++i) Range(lo[i], hi[i], lin[i], d.linearLimit);
    c.setLinearLowerLimit(lo);
    c.setLinearUpperLimit(hi);
    btVector3 alo, ahi;
    if (d.angularXMotion == JointMotion::Limited) { alo[0] = -d.highAngularXLimit * kDeg2Rad; ahi[0] = -d.lowAngularXLimit * kDeg2Rad; }
    else Range(alo[0], ahi[0], d.angularXMotion, 0);
    // Y is the middle angle of the XYZ order and becomes singular at 90 degrees, so its limit
    // stops at 85.
    Range(alo[1], ahi[1], d.angularYMotion, std::min(d.angularYLimit, 85.f) * kDeg2Rad);
    Range(alo[2], ahi[2], d.angularZMotion, d.angularZLimit * kDeg2Rad);
    c.setAngularLowerLimit(alo);
    c.setAngularUpperLimit(ahi);
    for (int i = 0; i < 3; ++i) {
      // A locked axis needs no spring, and a damper without a positive spring has no effect.
      if (lin[i] != JointMotion::Locked && d.positionSpring > 0) {
        SetSpring(c, i, d.positionSpring, d.positionDamper, springTuningStep);
        c.setEquilibriumPoint(i, -(&d.targetPosition.x)[i]);
      }
    }
    JointMotion ang[3] = {d.angularXMotion, d.angularYMotion, d.angularZMotion};
    for (int i = 0; i < 3; ++i) {
      if (ang[i] != JointMotion::Locked && d.angularSpring > 0) {
        SetSpring(c, 3 + i, d.angularSpring, d.angularDamper, springTuningStep);
        // Zero is the relative orientation captured when the joint was built, so the spring pulls
        // back to that pose.
        c.setEquilibriumPoint(3 + i, 0);
      }
    }
  }
  // Firm stops: hands and feet must not drift off the bike.
  for (int i = 0; i < 6; ++i) c.setParam(BT_CONSTRAINT_STOP_ERP, i < 3 ? 0.8f : 0.6f, i);
}

void PhysicsWorld::Impl::DropJointsOf(uint32_t bodySlot1) {
  for (uint32_t i = 0; i < joints.size(); ++i) {
    JointRec& j = joints[i];
    if (!j.alive) continue;
    BodyId a = j.hinge ? j.hingeDef.body : j.configDef.body;
    BodyId b = j.hinge ? j.hingeDef.connectedBody : j.configDef.connectedBody;
    if (a.index == bodySlot1 || b.index == bodySlot1) {
      // The constraint must leave the world before the record is reset, since the reset destroys
      // it. The reset also zeroes the generation, hence the saved, raised copy that invalidates
      // old ids.
      world->removeConstraint(j.constraint.get());
      uint32_t gen = j.generation + 1;
      j = JointRec{};
      j.generation = gen;
      freeJoints.push_back(i + 1);
    }
  }
}

// Reuses the most recently freed slot or appends one, keeping the slot's generation so the new id
// differs from earlier ones. The record is moved into place before BuildJoint fills it.
static JointId AddJoint(PhysicsWorld::Impl& w, JointRec&& rec) {
  uint32_t slot;
  if (!w.freeJoints.empty()) { slot = w.freeJoints.back(); w.freeJoints.pop_back(); }
  else { w.joints.emplace_back(); slot = static_cast<uint32_t>(w.joints.size()); }
  JointRec& j = w.joints[slot - 1];
  rec.generation = j.generation;
  rec.alive = true;
  j = std::move(rec);
  w.BuildJoint(j);
  return {slot, j.generation};
}

JointId PhysicsWorld::CreateHinge(const HingeDef& def) {
  // An empty connected body means "joined to the world"; one that is set but no longer resolves is
  // refused with an empty id.
  if (!impl_->Body(def.body) || (def.connectedBody && !impl_->Body(def.connectedBody))) return {};
  JointRec rec;
  rec.hinge = true;
  rec.hingeDef = def;
  return AddJoint(*impl_, std::move(rec));
}

JointId PhysicsWorld::CreateConfigurableJoint(const ConfigurableJointDef& def) {
  if (!impl_->Body(def.body) || (def.connectedBody && !impl_->Body(def.connectedBody))) return {};
  JointRec rec;
  rec.hinge = false;
  rec.configDef = def;
  return AddJoint(*impl_, std::move(rec));
}

void PhysicsWorld::DestroyJoint(JointId id) {
  JointRec* j = impl_->Joint(id);
  // A stale id stops here, so destroying twice cannot put the slot on the free list twice.
  if (!j) return;
  auto& a = j->constraint->getRigidBodyA();
  auto& b = j->constraint->getRigidBodyB();
  impl_->world->removeConstraint(j->constraint.get());
  // Sleeping bodies would otherwise hang where the joint left them.
  a.activate(true);
  b.activate(true);
  uint32_t gen = j->generation + 1;
  *j = JointRec{};
  j->generation = gen;
  impl_->freeJoints.push_back(id.index);
}

bool PhysicsWorld::IsValid(JointId j) const { return impl_->Joint(j) != nullptr; }

int PhysicsWorld::JointCount() const {
  return static_cast<int>(std::count_if(impl_->joints.begin(), impl_->joints.end(), [](auto& j) { return j.alive; }));
}

// Keeps the joint's id but rebuilds its constraint, so the current pose becomes the new zero: a
// hinge standing at 30 degrees reads 0 afterwards.
void PhysicsWorld::SetConnectedBody(JointId id, BodyId connected) {
  JointRec* j = impl_->Joint(id);
  if (!j || (connected && !impl_->Body(connected))) return;
  impl_->world->removeConstraint(j->constraint.get());
  j->constraint->getRigidBodyB().activate(true);
  (j->hinge ? j->hingeDef.connectedBody : j->configDef.connectedBody) = connected;
  impl_->BuildJoint(*j);
}

BodyId PhysicsWorld::GetConnectedBody(JointId id) const {
  const JointRec* j = impl_->Joint(id);
  if (!j) return {};
  return j->hinge ? j->hingeDef.connectedBody : j->configDef.connectedBody;
}

void PhysicsWorld::SetTargetPosition(JointId id, Vec3 t) {
  JointRec* j = impl_->Joint(id);
  if (!j || j->hinge) return;
  // Stored as well as applied, so a later rebuild keeps the target. Only axes whose spring was
  // enabled at build time are driven towards it.
  j->configDef.targetPosition = t;
  auto& c = static_cast<btGeneric6DofSpring2Constraint&>(*j->constraint);
  for (int i = 0; i < 3; ++i) c.setEquilibriumPoint(i, -(&t.x)[i]);
  j->constraint->getRigidBodyA().activate(true);
  j->constraint->getRigidBodyB().activate(true);
}

Vec3 PhysicsWorld::GetTargetPosition(JointId id) const {
  const JointRec* j = impl_->Joint(id);
  return j && !j->hinge ? j->configDef.targetPosition : Vec3{};
}

// Owner's anchor as seen from the connected anchor, along the connected frame's axes. The
// subtraction runs opposite to Bullet's, giving the same sign as the target position.
Vec3 PhysicsWorld::GetJointOffset(JointId id) const {
  const JointRec* j = impl_->Joint(id);
  if (!j) return {};
  btTransform a = j->constraint->getRigidBodyA().getWorldTransform() * j->frameA;
  btTransform b = j->constraint->getRigidBodyB().getWorldTransform() * j->frameB;
  return FromBt(b.getBasis().transpose() * (a.getOrigin() - b.getOrigin()));
}

}  // namespace bw
