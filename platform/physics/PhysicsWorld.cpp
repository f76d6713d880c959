// Index: world set-up and filtering, stepping and contacts, bodies, colliders,
// ray casts. Joints are in PhysicsJoints.cpp.
#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/device/Log.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace bw {

// ---------------------------------------------------------------- filtering

class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* c, PhysicsWorld::Impl& w) : btCollisionDispatcher(c), w_(w) {}
  // Asked again for pairs the broadphase already holds, so a layer switched off or a pair newly
  // ignored stops colliding without fresh proxies. Two sleeping objects are skipped.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->isActive() && !b->isActive()) return false;
    return w_.ShouldCollide(a, b);
  }

 private:
  PhysicsWorld::Impl& w_;
};

namespace {
// Filters pairs as the broadphase finds them, in place of Bullet's group and mask test. A rejected
// pair is not stored.
struct LayerFilter : btOverlapFilterCallback {
  explicit LayerFilter(PhysicsWorld::Impl& w) : w(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return w.ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
  PhysicsWorld::Impl& w;
};

// The smaller slot goes in the high half, so either order gives one key: (7, 3) and (3, 7) both
// give 3 * 2^32 + 7.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

void PreTickCallback(btDynamicsWorld* w, btScalar) { static_cast<PhysicsWorld::Impl*>(w->getWorldUserInfo())->PreTick(); }
void PostTickCallback(btDynamicsWorld* w, btScalar h) { static_cast<PhysicsWorld::Impl*>(w->getWorldUserInfo())->PostTick(h); }

}  // namespace

// Mesh data goes into `rec` because Bullet reads vertices and indices in place. The record's
// arrays must therefore stay put and outlive the returned shape.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s, ColliderRec& rec) {
  switch (s.kind) {
    case ShapeKind::Box: return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case ShapeKind::Capsule: {
      // Bullet's capsule height leaves out the caps. Height 2 with radius 0.5 gives a middle part
      // of 1; height 0.8 would give -0.2, so it becomes 0 and the capsule is a sphere.
      float cyl = std::max(s.height - 2 * s.radius, 0.f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cyl);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
      return std::make_unique<btCapsuleShape>(s.radius, cyl);
    }
    case ShapeKind::Cylinder: {
      // Bullet takes cylinders as half extents, with the half height on the cylinder's axis.
      float h = s.height * 0.5f;
      if (s.axis == 0) return std::make_unique<btCylinderShapeX>(btVector3(h, s.radius, s.radius));
      if (s.axis == 2) return std::make_unique<btCylinderShapeZ>(btVector3(s.radius, s.radius, h));
      return std::make_unique<btCylinderShape>(btVector3(s.radius, h, s.radius));
    }
    case ShapeKind::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update for each point; one recalculation follows the
      // loop.
      for (Vec3 p : s.points) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      return hull;
    }
    case ShapeKind::TriangleMesh: {
      for (Vec3 p : s.points) rec.meshVerts.insert(rec.meshVerts.end(), {p.x, p.y, p.z});
      for (uint32_t i : s.indices) rec.meshIndices.push_back(static_cast<int>(i));
      btIndexedMesh m;
      m.m_numTriangles = static_cast<int>(rec.meshIndices.size() / 3);
      // The base pointers are taken only after both vectors are filled, since growth could move
      // their storage.
      m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(rec.meshIndices.data());
      m.m_triangleIndexStride = 3 * sizeof(int);
      m.m_numVertices = static_cast<int>(s.points.size());
      m.m_vertexBase = reinterpret_cast<const unsigned char*>(rec.meshVerts.data());
      m.m_vertexStride = 3 * sizeof(btScalar);
      rec.meshArray = std::make_unique<btTriangleIndexVertexArray>();
      rec.meshArray->addIndexedMesh(m, PHY_INTEGER);
      return std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true);
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

ShapeDesc ShapeDesc::Box(Vec3 h) { ShapeDesc s; s.kind = ShapeKind::Box; s.halfExtents = h; return s; }
ShapeDesc ShapeDesc::Sphere(float r) { ShapeDesc s; s.kind = ShapeKind::Sphere; s.radius = r; return s; }
ShapeDesc ShapeDesc::Capsule(float r, float h, int axis) {
  ShapeDesc s; s.kind = ShapeKind::Capsule; s.radius = r; s.height = h; s.axis = axis; return s;
}
ShapeDesc ShapeDesc::Cylinder(float r, float h, int axis) {
  ShapeDesc s; s.kind = ShapeKind::Cylinder; s.radius = r; s.height = h; s.axis = axis; return s;
}
ShapeDesc ShapeDesc::Hull(std::vector<Vec3> pts) { ShapeDesc s; s.kind = ShapeKind::ConvexHull; s.points = std::move(pts); return s; }
ShapeDesc ShapeDesc::Mesh(std::vector<Vec3> v, std::vector<uint32_t> i) {
  ShapeDesc s; s.kind = ShapeKind::TriangleMesh; s.points = std::move(v); s.indices = std::move(i); return s;
}

// ---------------------------------------------------------------- set-up

PhysicsWorld::Impl::Impl(const Settings& s) : settings(s) {
  // At least one sub-step is kept, so a setting of 0 or less still steps the world.
  settings.subSteps = std::max(1, settings.subSteps);
  // Bullet's default pools hold 4,096 contact manifolds and as many pair
  // algorithms, 4.2 MB written through when the world is made; a level has
  // a few dozen touching pairs at a time. Past the pools Bullet allocates
  // from the heap, so more pairs still work.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kManifoldPool;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<FilteringDispatcher>(config.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  filter = std::make_unique<LayerFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world holds plain pointers to the four parts made before it, so they must exist first and
  // outlast it.
  world = std::make_unique<SteppedDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(s.gravity));
  world->setForceUpdateAllAabbs(false);  // static colliders update theirs when moved
  world->getSolverInfo().m_numIterations = s.solverIterations;
  // The last argument picks the callback before or after each sub-step. Both calls store `this` as
  // the world's user pointer, which the callbacks cast back.
  world->setInternalTickCallback(&PreTickCallback, this, true);
  world->setInternalTickCallback(&PostTickCallback, this, false);
  // Every bit set means all layers collide until told otherwise.
  layerMatrix.fill(0xffffffffu);
}

PhysicsWorld::Impl::~Impl() {
  // Joints leave the world first because they refer to bodies. Everything is taken out while the
  // world still exists, so it never holds a freed object.
  for (auto& j : joints)
    if (j.constraint) world->removeConstraint(j.constraint.get());
  for (auto& c : colliders)
    if (c.object) world->removeCollisionObject(c.object.get());
  for (auto& b : bodies)
    if (b.rb) world->removeRigidBody(b.rb.get());
}

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}
PhysicsWorld::PhysicsWorld(const Settings& s) : impl_(std::make_unique<Impl>(s)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world->getGravity()); }
void PhysicsWorld::SetGravity(Vec3 g) { impl_->world->setGravity(ToBt(g)); }

// An id's index is its slot plus one, so index 3 reads bodies[2]. An empty, out-of-range or stale
// id gives null, and callers test for that. The pointer is into the vector, so don't keep it while
// bodies are added.
BodyRec* PhysicsWorld::Impl::Body(BodyId id) {
  if (id.index == 0 || id.index > bodies.size()) return nullptr;
  BodyRec& b = bodies[id.index - 1];
  return b.alive && b.generation == id.generation ? &b : nullptr;
}
const BodyRec* PhysicsWorld::Impl::Body(BodyId id) const { return const_cast<Impl*>(this)->Body(id); }
ColliderRec* PhysicsWorld::Impl::Collider(ColliderId id) {
  if (id.index == 0 || id.index > colliders.size()) return nullptr;
  ColliderRec& c = colliders[id.index - 1];
  return c.alive && c.generation == id.generation ? &c : nullptr;
}
const ColliderRec* PhysicsWorld::Impl::Collider(ColliderId id) const { return const_cast<Impl*>(this)->Collider(id); }

// The first user index tells a lone collider from a body, and the second is its slot plus one. On
// a body, childIndex picks the solid. An index out of range, such as -1, falls back to the first
// solid, and a body without solids gives 0, meaning none.
uint32_t PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kObjCollider) return static_cast<uint32_t>(o->getUserIndex2());
  const BodyRec& b = bodies[o->getUserIndex2() - 1];
  if (childIndex < 0 || childIndex >= static_cast<int>(b.solids.size())) return b.solids.empty() ? 0 : b.solids[0];
  return b.solids[childIndex];
}

int PhysicsWorld::Impl::LayerOf(const btCollisionObject* o) const {
  if (o->getUserIndex() == kObjCollider) return colliders[o->getUserIndex2() - 1].layer;
  // A body is filtered by its own layer, whatever the layers of its colliders.
  return bodies[o->getUserIndex2() - 1].layer;
}

// The single rule behind both the broadphase filter and the dispatcher, so the two stages cannot
// disagree.
bool PhysicsWorld::Impl::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  if (a->getUserIndex() == kObjBody && bodies[a->getUserIndex2() - 1].solids.empty()) return false;
  if (b->getUserIndex() == kObjBody && bodies[b->getUserIndex2() - 1].solids.empty()) return false;
  // Two static colliders never meet.
  if (a->isStaticObject() && b->isStaticObject()) return false;
  int la = LayerOf(a), lb = LayerOf(b);
  // Reading one row is enough because SetLayerCollision writes both.
  if (!(layerMatrix[la] & (1u << lb))) return false;
  if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;  // joined bodies
  // Ordered by address, as in IgnoreCollision, so that the lookup finds the pair whichever object
  // comes first.
  auto key = a < b ? std::make_pair<const void*, const void*>(a, b) : std::make_pair<const void*, const void*>(b, a);
  return !ignoredPairs.count(key);
}

// An object without a broadphase handle has no proxy to refresh. A new proxy makes Bullet search
// for its overlaps again and put them through the filter.
void PhysicsWorld::Impl::RefreshProxy(btCollisionObject* o) {
  if (o->getBroadphaseHandle()) world->refreshBroadphaseProxy(o);
}

void PhysicsWorld::Impl::RefreshAll() {
  auto& arr = world->getCollisionObjectArray();
  for (int i = 0; i < arr.size(); ++i) RefreshProxy(arr[i]);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& m = impl_->layerMatrix;
  // The old row is kept so that the costly refresh of every object runs only when a pair is really
  // switched on.
  uint32_t before = m[a];
  if (collide) { m[a] |= 1u << b; m[b] |= 1u << a; }
  else { m[a] &= ~(1u << b); m[b] &= ~(1u << a); }
  // Pairs filtered out earlier are only found again by a fresh proxy.
  if (collide && m[a] != before) impl_->RefreshAll();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->layerMatrix[a] & (1u << b);
}

void PhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore) {
  auto* ca = impl_->Collider(a);
  auto* cb = impl_->Collider(b);
  if (!ca || !cb) return;
  // A collider with no Bullet object of its own is part of its body, so the body stands for it.
  // The ignored pair then covers that whole body.
  auto objectOf = [&](ColliderRec* c) -> btCollisionObject* {
    if (c->object) return c->object.get();
    return impl_->bodies[c->body - 1].rb.get();
  };
  const void* oa = objectOf(ca);
  const void* ob = objectOf(cb);
  auto key = oa < ob ? std::make_pair(oa, ob) : std::make_pair(ob, oa);
  if (ignore) impl_->ignoredPairs.insert(key);
  else if (impl_->ignoredPairs.erase(key)) {
    // Only a pair that was really ignored needs this. Refreshing one side is enough, since its new
    // proxy is tested against everything it overlaps.
    impl_->RefreshProxy(objectOf(ca));
  }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::PreTick() {
  for (auto& b : bodies) {
    if (!b.alive) continue;
    // A negative limit means no limit.
    if (b.maxAngularVelocity >= 0) {
      btVector3 w = b.rb->getAngularVelocity();
      btScalar len = w.length();
      // Scaling keeps the axis: a spin of (0, 10, 0) with limit 7 becomes (0, 7, 0). A length
      // above a limit of 0 or more is never zero, so the division holds.
      if (len > b.maxAngularVelocity) b.rb->setAngularVelocity(w * (b.maxAngularVelocity / len));
    }
    // Trigger volumes are brought to the body's pose before the sub-step looks for overlaps.
    if (!b.triggers.empty()) FollowTriggers(b);
  }
}

void PhysicsWorld::Impl::FinishFastTurns(btScalar h) {
  // Above pi/4 rad per step Bullet integrates a smaller angle (its exponential
  // map is clamped, then renormalised) but keeps the full angular velocity.
  // Add the missing turn about the same axis, so one step turns a 60 rad/s
  // wheel as far as it spins.
  constexpr btScalar kClamp = btScalar(0.25) * SIMD_PI;  // ANGULAR_MOTION_THRESHOLD
  // Past the clamp, the tangent of half the turn Bullet makes grows in line with the asked angle.
  // At 60 rad/s and h = 1/60 the angle is 1 rad but Bullet turns about 0.97, so about 0.03 is
  // added. At the clamp itself the two agree, so the correction starts from zero.
  const btScalar halfClampTan = std::tan(kClamp / 2);
  for (auto& b : bodies) {
    if (!b.alive || b.kinematic) continue;
    const btVector3& w = b.rb->getAngularVelocity();
    const btScalar speed = w.length();
    const btScalar angle = speed * h;
    // This also keeps a resting body, with speed 0, from reaching the division below.
    if (angle <= kClamp) continue;
    const btScalar turned = 2 * std::atan(angle / kClamp * halfClampTan);
    btTransform t = b.rb->getWorldTransform();
    // The extra turn goes on the left because the angular velocity is in world axes.
    t.setRotation((btQuaternion(w / speed, angle - turned) * t.getRotation()).normalized());
    b.rb->setWorldTransform(t);
  }
}

// Runs after each sub-step and adds to the lists that Step cleared, so a pair that touches in any
// sub-step counts for the whole step and is reported once.
void PhysicsWorld::Impl::PostTick(btScalar h) {
  FinishFastTurns(h);
  // Contact threshold: touching or within a centimetre, as a player would see it.
  constexpr btScalar kTouch = 0.01f;
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int pts = m->getNumContacts();
    for (int p = 0; p < pts; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kTouch) continue;
      uint32_t ca = ColliderOf(m->getBody0(), pt.m_index0);
      uint32_t cb = ColliderOf(m->getBody1(), pt.m_index1);
      // A side without a collider, or the same collider on both sides, ends the work on this
      // manifold.
      if (!ca || !cb || ca == cb) break;
      uint64_t key = PairKey(ca, cb);
      // A plain search, because this list stays unsorted until the step ends.
      if (std::find(touchingNow.begin(), touchingNow.end(), key) != touchingNow.end()) break;
      touchingNow.push_back(key);
      // Step leaves last step's list sorted, which this search depends on. A pair found there is
      // still touching, so it has not begun anew.
      if (std::binary_search(touchingBefore.begin(), touchingBefore.end(), key)) break;
      ContactEvent e;
      // The lower slot becomes a. With collider 9 on body 0 and 4 on body 1, a is 4, b is 9 and
      // the normal is negated. The point is taken on b's surface either way.
      bool flip = ca > cb;
      e.a = IdOfCollider(flip ? cb : ca);
      e.b = IdOfCollider(flip ? ca : cb);
      e.userA = colliders[e.a.index - 1].user;
      e.userB = colliders[e.b.index - 1].user;
      e.trigger = colliders[e.a.index - 1].trigger || colliders[e.b.index - 1].trigger;
      e.point = FromBt(flip ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
      // Bullet's normal points from body 1 toward body 0.
      e.normal = FromBt(flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
      // Takes in spin as well as travel, measured from the centre of mass. An object that is not a
      // rigid body counts as still.
      auto velocityAt = [](const btCollisionObject* o, const btVector3& at) {
        auto* rb = btRigidBody::upcast(o);
        return rb ? rb->getVelocityInLocalPoint(at - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
      };
      e.relativeSpeed = (velocityAt(m->getBody0(), pt.getPositionWorldOnA()) -
                         velocityAt(m->getBody1(), pt.getPositionWorldOnB())).length();
      pending.push_back(e);
      break;
    }
  }
}

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  w.touchingNow.clear();
  w.pending.clear();
  w.world->StepFixed(dt, w.settings.subSteps);
  // The last sub-step moved the bodies after PreTick placed their triggers, so these follow once
  // more to end the step in place.
  for (auto& b : w.bodies)
    if (b.alive && !b.triggers.empty()) w.FollowTriggers(b);
  // Sorting must come before the swap, since the sorted list becomes touchingBefore for the next
  // step's binary search.
  std::sort(w.touchingNow.begin(), w.touchingNow.end());
  std::swap(w.touchingBefore, w.touchingNow);
  // Ordering by slot makes delivery independent of the order of Bullet's manifolds.
  std::sort(w.pending.begin(), w.pending.end(), [](const ContactEvent& x, const ContactEvent& y) {
    return x.a.index != y.a.index ? x.a.index < y.a.index : x.b.index < y.b.index;
  });
  std::swap(w.events, w.pending);
}

// The next Step replaces the contents, so a caller that steps or needs them longer must copy.
const std::vector<ContactEvent>& PhysicsWorld::Events() const { return impl_->events; }

}  // namespace bw
