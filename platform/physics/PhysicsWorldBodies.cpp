// PhysicsWorld: bodies, colliders and ray casts.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace bw {

namespace {
// Gives 0 for a locked axis and 1 for a free one, so a lock on x alone yields (0, 1, 1). The
// result serves both as Bullet's motion factor and as a mask on velocities.
btVector3 LockFactor(AxisLock l) { return {l.x ? 0.f : 1.f, l.y ? 0.f : 1.f, l.z ? 0.f : 1.f}; }

// Bullet's convex tests lose precision along long boxes: rays miss and
// wheels meet phantom bumps. Long static boxes collide as their triangles.
constexpr float kLongBoxHalfExtent = 4.f;

// Corner i takes its signs from its bits: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5
// (binary 101) is (+x, -y, +z). The quads list their corners so that the right-hand normal points
// out of the box; keep that winding when editing the table.
ShapeDesc BoxAsMesh(Vec3 h) {
  std::vector<Vec3> v;
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  const int quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  std::vector<uint32_t> idx;
  // Splits a quad into triangles 0-1-2 and 0-2-3, which keep its winding: 12 triangles and 36
  // indices in all.
  for (auto& q : quads)
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint32_t>(q[k]));
  return ShapeDesc::Mesh(std::move(v), std::move(idx));
}
}  // namespace

// Bullet places a body at its centre of mass, so the object's origin is found by stepping back by
// `com` in the body's own frame. With com (0, 0.5, 0) and an unturned Bullet origin at (0, 1.5,
// 0), the object is at (0, 1, 0).
btTransform PhysicsWorld::Impl::ObjectPose(const BodyRec& b) const {
  return b.rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-b.com));
}

// Has to run after any change to `solids` or `com`, since the child transforms, friction, inertia
// and broadphase bounds all derive from them. Children are added in the order of `solids`.
void PhysicsWorld::Impl::RebuildCompound(BodyRec& b) {
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  btTransform toCom(btQuaternion::getIdentity(), ToBt(-b.com));
  // A body without solids keeps a small sphere so that the compound is not empty. CastRay ignores
  // such bodies, so the sphere is not hit by rays.
  if (b.solids.empty()) {
    b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  } else {
    // Child poses are relative to the centre of mass: a collider at local y 0.2 on a body with com
    // y 0.5 goes in at y -0.3.
    for (uint32_t s : b.solids) {
      ColliderRec& c = colliders[s - 1];
      b.compound->addChildShape(toCom * ToBt(c.localPosition, c.localRotation), c.shape.get());
    }
  }
  b.compound->recalculateLocalAabb();
  // Bullet keeps one friction per body: its first solid collider's (a wheel's tyre).
  b.rb->setFriction(b.solids.empty() ? 0.6f : colliders[b.solids.front() - 1].friction);
  UpdateMassProps(b);
  // There is a broadphase handle only while the body is in the world. The new shape may have other
  // bounds, and a sleeping body's are not sure to be recomputed by the step.
  if (b.rb->getBroadphaseHandle()) {
    world->updateSingleAabb(b.rb.get());
    RefreshProxy(b.rb.get());
  }
}

// Bullet takes mass 0 as immovable, which is what a kinematic body needs. `b.mass` keeps the real
// value, so leaving kinematic mode can restore it.
void PhysicsWorld::Impl::UpdateMassProps(BodyRec& b) {
  if (b.kinematic) {
    b.rb->setMassProps(0, btVector3(0, 0, 0));
    b.rb->updateInertiaTensor();
    return;
  }
  btVector3 inertia(0, 0, 0);
  if (b.solids.size() == 1) {
    // One shape: its own inertia, turned into the body frame (exact for
    // shapes turned by right angles, such as a wheel's cylinder).
    ColliderRec& c = colliders[b.solids[0] - 1];
    btVector3 local;
    c.shape->calculateLocalInertia(b.mass, local);
    btMatrix3x3 r(ToBt(c.localRotation));
    // Each body axis gathers the shape's inertia by the size of the matching rotation entries; a
    // quarter turn about z makes (1, 2, 3) into (2, 1, 3). The absolute values keep a negative
    // turn from giving negative inertia.
    for (int i = 0; i < 3; ++i)
      inertia[i] = std::fabs(r[i][0]) * local[0] + std::fabs(r[i][1]) * local[1] + std::fabs(r[i][2]) * local[2];
  } else {
    // Bullet approximates a compound's inertia by that of its bounding box.
    b.compound->calculateLocalInertia(b.mass, inertia);
  }
  b.rb->setMassProps(b.mass, inertia);
  b.rb->updateInertiaTensor();
}

// The factors hold back forces and solver impulses on locked axes but leave the stored velocity
// alone, which is why SetFreeze masks that itself.
void PhysicsWorld::Impl::ApplyFactors(BodyRec& b) {
  b.rb->setLinearFactor(LockFactor(b.freezePosition));
  b.rb->setAngularFactor(LockFactor(b.freezeRotation));
}

// Triggers are collision objects of their own, not children of the compound, so Bullet does not
// carry them with the body. Their poses are recomputed from the body's object pose and their local
// offset.
void PhysicsWorld::Impl::FollowTriggers(BodyRec& b) {
  btTransform pose = ObjectPose(b);
  for (uint32_t s : b.triggers) {
    ColliderRec& c = colliders[s - 1];
    c.object->setWorldTransform(pose * ToBt(c.localPosition, c.localRotation));
  }
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsWorld::CreateBody(const BodyDef& d) {
  Impl& w = *impl_;
  uint32_t slot;
  // Slots count from 1, so slot n lives at index n - 1 and 0 can mean "none". Freed slots are
  // reused before the list grows.
  if (!w.freeBodies.empty()) { slot = w.freeBodies.back(); w.freeBodies.pop_back(); }
  else { w.bodies.emplace_back(); slot = static_cast<uint32_t>(w.bodies.size()); }
  BodyRec& b = w.bodies[slot - 1];
  b.alive = true;
  b.com = d.centerOfMass;
  // The floor keeps the mass above zero, which Bullet would read as a static body.
  b.mass = std::max(d.mass, 1e-4f);
  b.drag = d.drag;
  b.angularDrag = d.angularDrag;
  b.maxAngularVelocity = d.maxAngularVelocity;
  b.kinematic = d.kinematic;
  b.useGravity = d.useGravity;
  b.freezePosition = d.freezePosition;
  b.freezeRotation = d.freezeRotation;
  b.layer = std::clamp(d.layer, 0, 31);
  b.user = d.user;
  b.solids.clear();
  b.triggers.clear();
  // Built without Bullet's AABB tree over the children; they are tested one by one.
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  b.placeholder = std::make_unique<btSphereShape>(0.05f);
  b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  // The inertia given here is provisional: UpdateMassProps replaces it before the body enters the
  // world. There is no motion state, so the pose is written straight to the body.
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(), btVector3(1, 1, 1) * 0.01f * b.mass);
  info.m_friction = 0.6f;
  b.rb = std::make_unique<btRigidBody>(info);
  // The two user indices lead from a Bullet object back to its record: the first tells a body from
  // a collider, the second is the slot. The ray callback depends on both.
  b.rb->setUserIndex(kObjBody);
  b.rb->setUserIndex2(static_cast<int>(slot));
  b.rb->setWorldTransform(ToBt(d.position, d.rotation) * btTransform(btQuaternion::getIdentity(), ToBt(b.com)));
  b.rb->setDamping(DragToDamping(b.drag), DragToDamping(b.angularDrag));
  b.rb->setSleepingThresholds(0.05f, 0.05f);
  if (b.kinematic) {
    b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.rb->setActivationState(DISABLE_DEACTIVATION);
  }
  // Mass comes before addRigidBody, because Bullet looks at whether the body is static or
  // kinematic when it assigns gravity and default filter groups.
  w.UpdateMassProps(b);
  w.ApplyFactors(b);
  w.world->addRigidBody(b.rb.get());
  // Adding a dynamic body gives it the world's gravity, so switching gravity off has to come after
  // that.
  if (!b.useGravity) b.rb->setGravity(btVector3(0, 0, 0));
  b.rb->setLinearVelocity(ToBt(d.velocity));
  b.rb->setAngularVelocity(ToBt(d.angularVelocity));
  ++w.bodyCount;
  return w.IdOfBody(slot);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  BodyRec* b = w.Body(id);
  if (!b) return;
  // Joints go first, as Bullet constraints hold references to their bodies.
  w.DropJointsOf(id.index);
  // Loops over a copy, because DestroyCollider erases from `b->triggers` as it goes.
  for (uint32_t s : std::vector<uint32_t>(b->triggers)) DestroyCollider(w.IdOfCollider(s));
  // Solids are wiped directly: DestroyCollider would rebuild the compound and the inertia once for
  // each of them, on a body about to vanish.
  for (uint32_t s : std::vector<uint32_t>(b->solids)) {
    ColliderRec& c = w.colliders[s - 1];
    // The raised generation outlives the wipe, so an id handed out for the old collider differs
    // from that of the slot's next user.
    uint32_t gen = c.generation + 1;
    c = ColliderRec{};
    c.generation = gen;
    w.freeColliders.push_back(s);
  }
  b->solids.clear();
  w.world->removeRigidBody(b->rb.get());
  // The pairs hold raw object pointers. One left behind could match a later object allocated at
  // the same address and silently disable its contacts.
  for (auto it = w.ignoredPairs.begin(); it != w.ignoredPairs.end();)
    it = (it->first == b->rb.get() || it->second == b->rb.get()) ? w.ignoredPairs.erase(it) : std::next(it);
  uint32_t gen = b->generation + 1;
  *b = BodyRec{};
  b->generation = gen;
  w.freeBodies.push_back(id.index);
  --w.bodyCount;
}

bool PhysicsWorld::IsValid(BodyId b) const { return impl_->Body(b) != nullptr; }
int PhysicsWorld::BodyCount() const { return impl_->bodyCount; }

// Looks up the parameter, which must be named `id`, and declares `b` in the calling method. An id
// that finds no body returns `ret`, left blank in void methods. It expands to several statements,
// so it belongs at the top of a function body, not under an unbraced if.
#define BW_BODY_OR(ret)         \
  auto* b = impl_->Body(id);    \
  if (!b) return ret

Vec3 PhysicsWorld::GetPosition(BodyId id) const { BW_BODY_OR({}); return FromBt(impl_->ObjectPose(*b).getOrigin()); }
// The shift to the centre of mass does not turn the frame, so Bullet's rotation is also the
// object's.
Quat PhysicsWorld::GetRotation(BodyId id) const { BW_BODY_OR({}); return FromBt(b->rb->getWorldTransform().getRotation()); }
void PhysicsWorld::SetPose(BodyId id, Vec3 p, Quat q) {
  BW_BODY_OR();
  b->rb->setWorldTransform(ToBt(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(b->com)));
  // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
  // transforms. Setting both makes this a teleport instead of a very fast move.
  b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
  impl_->world->updateSingleAabb(b->rb.get());
  impl_->FollowTriggers(*b);
  b->rb->activate(true);
}
Vec3 PhysicsWorld::GetUp(BodyId id) const { BW_BODY_OR({}); return GetRotation(id) * Vec3::Up(); }
float PhysicsWorld::GetEulerZ(BodyId id) const { BW_BODY_OR(0); return GetRotation(id).EulerAngles().z; }
Vec3 PhysicsWorld::GetWorldCenterOfMass(BodyId id) const { BW_BODY_OR({}); return FromBt(b->rb->getCenterOfMassPosition()); }
float PhysicsWorld::GetMass(BodyId id) const { BW_BODY_OR(0); return b->mass; }
// Inertia is recomputed along with the mass. A kinematic body only stores the new value, which
// takes effect when it becomes dynamic.
void PhysicsWorld::SetMass(BodyId id, float kg) { BW_BODY_OR(); b->mass = std::max(kg, 1e-4f); impl_->UpdateMassProps(*b); }
Vec3 PhysicsWorld::GetCenterOfMass(BodyId id) const { BW_BODY_OR({}); return b->com; }
void PhysicsWorld::SetCenterOfMass(BodyId id, Vec3 local) {
  BW_BODY_OR();
  // The object pose is read with the old centre before `com` changes. Moving com from 0 to (0,
  // 0.5, 0) then lifts Bullet's origin by 0.5 and lowers the child shapes by 0.5, so nothing moves
  // in the world.
  btTransform pose = impl_->ObjectPose(*b);
  b->com = local;
  b->rb->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), ToBt(local)));
  impl_->RebuildCompound(*b);
}
Vec3 PhysicsWorld::GetVelocity(BodyId id) const { BW_BODY_OR({}); return FromBt(b->rb->getLinearVelocity()); }
// The linear factor drops locked axes: (3, 2, 1) with z frozen becomes (3, 2, 0).
void PhysicsWorld::SetVelocity(BodyId id, Vec3 v) { BW_BODY_OR(); b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor()); b->rb->activate(true); }
Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const { BW_BODY_OR({}); return FromBt(b->rb->getAngularVelocity()); }
void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 v) {
  BW_BODY_OR();
  btVector3 w = ToBt(v) * b->rb->getAngularFactor();
  // Scales the whole vector, so the spin axis is kept: 30 rad/s with a limit of 20 is multiplied
  // by 2/3. A negative limit means no limit. Locked axes are removed first and do not count
  // towards the length.
  if (b->maxAngularVelocity >= 0 && w.length() > b->maxAngularVelocity) w *= b->maxAngularVelocity / w.length();
  b->rb->setAngularVelocity(w);
  b->rb->activate(true);
}
float PhysicsWorld::GetMaxAngularVelocity(BodyId id) const { BW_BODY_OR(0); return b->maxAngularVelocity; }
// The current spin is left as it is; the limit acts at the next clamp.
void PhysicsWorld::SetMaxAngularVelocity(BodyId id, float v) { BW_BODY_OR(); b->maxAngularVelocity = v; }
float PhysicsWorld::GetDrag(BodyId id) const { BW_BODY_OR(0); return b->drag; }
// Bullet sets both dampings in one call, so the angular one is passed again unchanged.
void PhysicsWorld::SetDrag(BodyId id, float d) { BW_BODY_OR(); b->drag = d; b->rb->setDamping(DragToDamping(d), DragToDamping(b->angularDrag)); }
float PhysicsWorld::GetAngularDrag(BodyId id) const { BW_BODY_OR(0); return b->angularDrag; }
void PhysicsWorld::SetAngularDrag(BodyId id, float d) { BW_BODY_OR(); b->angularDrag = d; b->rb->setDamping(DragToDamping(b->drag), DragToDamping(d)); }
AxisLock PhysicsWorld::GetFreezePosition(BodyId id) const { BW_BODY_OR({}); return b->freezePosition; }
AxisLock PhysicsWorld::GetFreezeRotation(BodyId id) const { BW_BODY_OR({}); return b->freezeRotation; }
void PhysicsWorld::SetFreeze(BodyId id, AxisLock pos, AxisLock rot) {
  BW_BODY_OR();
  // Unchanged locks leave the body as it is, asleep or not (the controller
  // frees the rear wheel's rotation every step).
  if (b->freezePosition == pos && b->freezeRotation == rot) return;
  b->freezePosition = pos;
  b->freezeRotation = rot;
  impl_->ApplyFactors(*b);
  // A frozen axis stops now; Bullet would keep integrating its old velocity.
  b->rb->setLinearVelocity(b->rb->getLinearVelocity() * LockFactor(pos));
  b->rb->setAngularVelocity(b->rb->getAngularVelocity() * LockFactor(rot));
  b->rb->activate(true);
}
void PhysicsWorld::SetKinematic(BodyId id, bool on) {
  BW_BODY_OR();
  if (b->kinematic == on) return;
  b->kinematic = on;
  int flags = b->rb->getCollisionFlags();
  if (on) {
    b->rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->rb->setActivationState(DISABLE_DEACTIVATION);
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b->rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet ignores an ordinary state change while deactivation is disabled, so the state has to
    // be forced for the body to be able to sleep again.
    b->rb->forceActivationState(ACTIVE_TAG);
  }
  // Reads `b->kinematic`, so it follows the assignment above: mass 0 when turned on, the stored
  // mass when turned off.
  impl_->UpdateMassProps(*b);
  impl_->RefreshProxy(b->rb.get());
}
bool PhysicsWorld::IsKinematic(BodyId id) const { BW_BODY_OR(false); return b->kinematic; }
void PhysicsWorld::SetUseGravity(BodyId id, bool on) {
  BW_BODY_OR();
  b->useGravity = on;
  // Bullet keeps gravity per body, as an acceleration. Switching it off does not change the
  // velocity the body already has.
  b->rb->setGravity(on ? impl_->world->getGravity() : btVector3(0, 0, 0));
  b->rb->activate(true);
}
int PhysicsWorld::GetBodyLayer(BodyId id) const { BW_BODY_OR(0); return b->layer; }
// Affects what the body collides with, not what rays see: CastRay checks the layer of the collider
// it hits.
void PhysicsWorld::SetBodyLayer(BodyId id, int layer) {
  BW_BODY_OR();
  b->layer = std::clamp(layer, 0, 31);
  impl_->RefreshProxy(b->rb.get());
}
bool PhysicsWorld::IsSleeping(BodyId id) const { BW_BODY_OR(false); return b->rb->getActivationState() == ISLAND_SLEEPING; }
void PhysicsWorld::WakeUp(BodyId id) { BW_BODY_OR(); b->rb->activate(true); }
void PhysicsWorld::Sleep(BodyId id) {
  BW_BODY_OR();
  if (b->kinematic) return;
  // Velocities are cleared so that a later wake-up does not resume the old motion.
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->setActivationState(ISLAND_SLEEPING);
}
void PhysicsWorld::ApplyForce(BodyId id, Vec3 f, ForceKind mode) {
  BW_BODY_OR();
  if (b->kinematic) return;
  // Bullet does not wake a body when a force is added, and a sleeping body is not moved by the
  // step.
  b->rb->activate(true);
  if (mode == ForceKind::Impulse) b->rb->applyCentralImpulse(ToBt(f));
  else b->rb->applyCentralForce(ToBt(f));
}
void PhysicsWorld::ApplyTorque(BodyId id, Vec3 t, ForceKind mode) {
  BW_BODY_OR();
  if (b->kinematic) return;
  b->rb->activate(true);
  if (mode == ForceKind::Impulse) b->rb->applyTorqueImpulse(ToBt(t));
  else b->rb->applyTorque(ToBt(t));
}
// An off-centre force also turns the body: 10 N along y, applied 2 m along x from the centre of
// mass, adds a torque of 20 N m about z.
void PhysicsWorld::ApplyForceAt(BodyId id, Vec3 f, Vec3 p, ForceKind mode) {
  BW_BODY_OR();
  if (b->kinematic) return;
  b->rb->activate(true);
  btVector3 rel = ToBt(p) - b->rb->getCenterOfMassPosition();  // Bullet wants it from the centre of mass
  if (mode == ForceKind::Impulse) b->rb->applyImpulse(ToBt(f), rel);
  else b->rb->applyForce(ToBt(f), rel);
}
void* PhysicsWorld::GetBodyUser(BodyId id) const { BW_BODY_OR(nullptr); return b->user; }

// ---------------------------------------------------------------- colliders

ColliderId PhysicsWorld::CreateCollider(const ColliderDef& d) {
  Impl& w = *impl_;
  BodyRec* body = d.body ? w.Body(d.body) : nullptr;
  // A body id that finds nothing gives an empty collider id, rather than a static collider nobody
  // asked for.
  if (d.body && !body) return {};
  uint32_t slot;
  if (!w.freeColliders.empty()) { slot = w.freeColliders.back(); w.freeColliders.pop_back(); }
  else { w.colliders.emplace_back(); slot = static_cast<uint32_t>(w.colliders.size()); }
  ColliderRec& c = w.colliders[slot - 1];
  c.alive = true;
  c.trigger = d.isTrigger;
  c.layer = std::clamp(d.layer, 0, 31);
  c.friction = d.friction;
  c.user = d.user;
  c.localPosition = d.localPosition;
  c.localRotation = d.localRotation;
  c.body = body ? d.body.index : 0;
  ShapeDesc shape = d.shape;
  // Moving triangle meshes are not supported by Bullet's mesh shape: use the hull.
  if (body && shape.kind == ShapeKind::TriangleMesh) shape.kind = ShapeKind::ConvexHull;
  Vec3 h = shape.halfExtents;
  // Triggers keep the solid box, because a hollow mesh would miss objects wholly inside it.
  if (!body && !d.isTrigger && shape.kind == ShapeKind::Box && std::max({h.x, h.y, h.z}) > kLongBoxHalfExtent)
    shape = BoxAsMesh(h);
  c.shape = MakeShape(shape, c);
  // A body's solid collider gets no collision object of its own. It exists in Bullet only as a
  // child of the body's compound, so code that uses `object` must allow for null here.
  if (body && !d.isTrigger) {
    body->solids.push_back(slot);
    w.RebuildCompound(*body);
    return w.IdOfCollider(slot);
  }
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setUserIndex(kObjCollider);
  c.object->setUserIndex2(static_cast<int>(slot));
  c.object->setFriction(d.friction);
  c.object->setRestitution(d.restitution);
  int flags = 0;
  if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body) {
    // A trigger carried by a body: moved along with it before every sub-step.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    c.object->setActivationState(DISABLE_DEACTIVATION);
    body->triggers.push_back(slot);
    c.object->setWorldTransform(w.ObjectPose(*body) * ToBt(d.localPosition, d.localRotation));
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // As Bullet does for static bodies: a sleeping static object's bounds are
    // only recomputed when SetColliderPose moves it, not every step.
    c.object->setActivationState(ISLAND_SLEEPING);
    c.object->setWorldTransform(ToBt(d.position, d.rotation));
  }
  c.object->setCollisionFlags(flags);
  // Shape, flags and pose are all set by now, since Bullet computes the object's first bounds from
  // them here.
  w.world->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  return w.IdOfCollider(slot);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  Impl& w = *impl_;
  ColliderRec* c = w.Collider(id);
  if (!c) return;
  if (c->object) {
    w.world->removeCollisionObject(c->object.get());
    const void* o = c->object.get();
    for (auto it = w.ignoredPairs.begin(); it != w.ignoredPairs.end();)
      it = (it->first == o || it->second == o) ? w.ignoredPairs.erase(it) : std::next(it);
  }
  if (c->body) {
    BodyRec& b = w.bodies[c->body - 1];
    std::erase(b.triggers, id.index);
    // Only a solid collider was part of the compound, so only then is it rebuilt. This must
    // precede the wipe below, which frees the shape the compound still points to. Friction passes
    // to the next solid if the first one is removed.
    if (std::erase(b.solids, id.index)) w.RebuildCompound(b);
  }
  uint32_t gen = c->generation + 1;
  *c = ColliderRec{};
  c->generation = gen;
  w.freeColliders.push_back(id.index);
}

bool PhysicsWorld::IsValid(ColliderId c) const { return impl_->Collider(c) != nullptr; }
BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c && c->body ? impl_->IdOfBody(c->body) : BodyId{};
}
bool PhysicsWorld::IsTrigger(ColliderId id) const { auto* c = impl_->Collider(id); return c && c->trigger; }
void* PhysicsWorld::GetColliderUser(ColliderId id) const { auto* c = impl_->Collider(id); return c ? c->user : nullptr; }
void PhysicsWorld::SetColliderPose(ColliderId id, Vec3 p, Quat q) {
  auto* c = impl_->Collider(id);
  // A trigger on a body is refused because its pose would be overwritten from the body's; a body's
  // solid has no object to move.
  if (!c || c->body || !c->object) return;
  c->object->setWorldTransform(ToBt(p, q));
  impl_->world->updateSingleAabb(c->object.get());
}
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  auto* c = impl_->Collider(id);
  if (!c) return;
  c->layer = std::clamp(layer, 0, 31);
  // For a body's solid collider there is no object to refresh: the new layer matters to rays,
  // while collisions follow SetBodyLayer.
  if (c->object) impl_->RefreshProxy(c->object.get());
}

// ---------------------------------------------------------------- rays

namespace {
// Filters in two stages: needsCollision discards whole objects cheaply, then addSingleResult
// checks the exact collider and keeps the closest accepted hit.
struct MaskedRay : btCollisionWorld::RayResultCallback {
  MaskedRay(const PhysicsWorld::Impl& w, btVector3 from, btVector3 to, uint32_t mask, bool triggers)
      : w(w), from(from), to(to), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The colliders on one body may have different layers, so the mask cannot be applied until the
    // hit child is known.
    if (o->getUserIndex() == kObjBody) return !w.bodies[o->getUserIndex2() - 1].solids.empty();
    const ColliderRec& c = w.colliders[o->getUserIndex2() - 1];
    return (triggers || !c.trigger) && (mask & (1u << c.layer));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_collisionObject;
    // For a compound, Bullet puts the child index in `m_triangleIndex`, which tells the body's
    // solids apart. Without shape info the index is -1.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    uint32_t slot = w.ColliderOf(o, child);
    // Returning the unchanged fraction rejects the hit without shortening the ray, so colliders
    // behind this one can still be found.
    if (!slot || !(mask & (1u << w.colliders[slot - 1].layer))) return m_closestHitFraction;
    // A normal is a direction, so only the object's rotation is applied, not its position.
    btVector3 n = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A ray that starts inside a shape reports it at once or from behind: skip it.
    if (r.m_hitFraction <= 1e-5f || n.dot(to - from) > 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = o;
    collider = slot;
    normal = n;
    return r.m_hitFraction;
  }
  const PhysicsWorld::Impl& w;
  btVector3 from, to, normal;
  uint32_t mask;
  bool triggers;
  uint32_t collider = 0;
};
}  // namespace

bool PhysicsWorld::CastRay(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RayHit* hit,
                           bool hitTriggers) const {
  Vec3 dir = direction.Normalized();
  // With no length or no direction there is no ray to test, and `hit` stays untouched.
  if (maxDistance <= 0 || dir.SqrLength() == 0) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  MaskedRay cb(*impl_, from, to, layerMask, hitTriggers);
  impl_->world->rayTest(from, to, cb);
  if (!cb.collider) return false;
  // `hit` may be null when the caller only needs to know whether something is in the way.
  if (hit) {
    const ColliderRec& c = impl_->colliders[cb.collider - 1];
    hit->collider = impl_->IdOfCollider(cb.collider);
    hit->body = c.body ? impl_->IdOfBody(c.body) : BodyId{};
    // The fraction runs from 0 to 1 along the ray and `dir` has unit length, so 0.25 of a 40 m ray
    // is a hit at 10 m.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = origin + dir * hit->distance;
    hit->normal = FromBt(cb.normal.normalized());
    hit->user = c.user;
  }
  return true;
}

}  // namespace bw
