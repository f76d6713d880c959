#pragma once
// Private to platform/physics: the Bullet objects behind PhysicsWorld.
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <array>
#include <set>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/physics/PhysicsWorld.hpp"

namespace bw {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// Bullet damping multiplies velocity by (1 - d)^dt; drag divides it by
// (1 + drag * dt), which is close to exp(-drag * dt).
inline float DragToDamping(float drag) { return std::clamp(1.f - std::exp(-std::max(drag, 0.f)), 0.f, 1.f); }

// What a Bullet object's user index says it is.
enum : int { kObjBody = 1, kObjCollider = 2 };

struct ColliderRec {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVerts;
  std::vector<int> meshIndices;
  uint32_t body = 0;  // slot + 1 of the owning body, 0 when static
  Vec3 localPosition{};
  Quat localRotation{};
  bool trigger = false;
  int layer = 0;
  float friction = 0.6f;
  void* user = nullptr;
  // Static colliders and triggers are objects of their own; a body's solid
  // colliders are children of its compound shape.
  std::unique_ptr<btCollisionObject> object;
};

struct BodyRec {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // stands in while there is no solid collider
  std::vector<uint32_t> solids;                // collider slots + 1, in compound child order
  std::vector<uint32_t> triggers;              // trigger collider slots + 1 that follow the body
  Vec3 com{};
  float mass = 1.f;
  float drag = 0.f, angularDrag = 0.05f;
  float maxAngularVelocity = 7.f;
  bool kinematic = false;
  bool useGravity = true;
  AxisLock freezePosition, freezeRotation;
  int layer = 0;
  void* user = nullptr;
};

struct JointRec {
  uint32_t generation = 0;
  bool alive = false;
  bool hinge = true;
  HingeDef hingeDef;
  ConfigurableJointDef configDef;
  btTransform frameA, frameB;  // in the bodies' centre-of-mass frames
  std::unique_ptr<btTypedConstraint> constraint;
};

// Runs the sub-steps itself so continuous forces last the whole game step.
class SteppedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void StepFixed(btScalar dt, int subSteps) {
    btScalar h = dt / subSteps;
    saveKinematicState(dt);
    applyGravity();
    for (int i = 0; i < subSteps; ++i) internalSingleStepSimulation(h);
    clearForces();
  }
};

class FilteringDispatcher;
struct ColliderRec;
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s, ColliderRec& rec);

struct PhysicsWorld::Impl {
  explicit Impl(const Settings& s);
  ~Impl();

  // Contact manifolds (and pair algorithms) Bullet keeps pooled; more come
  // from the heap.
  static constexpr int kManifoldPool = 128;

  Settings settings;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<FilteringDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<SteppedDynamicsWorld> world;

  std::vector<BodyRec> bodies;
  std::vector<ColliderRec> colliders;
  std::vector<JointRec> joints;
  std::vector<uint32_t> freeBodies, freeColliders, freeJoints;
  std::array<uint32_t, 32> layerMatrix{};  // bit j of row i: layers i and j collide
  std::set<std::pair<const void*, const void*>> ignoredPairs;  // Bullet objects, lower address first

  std::vector<uint64_t> touchingNow, touchingBefore;  // sorted collider pair keys
  std::vector<ContactEvent> pending, events;
  int bodyCount = 0;

  BodyRec* Body(BodyId id);
  const BodyRec* Body(BodyId id) const;
  ColliderRec* Collider(ColliderId id);
  const ColliderRec* Collider(ColliderId id) const;
  JointRec* Joint(JointId id);
  const JointRec* Joint(JointId id) const;
  BodyId IdOfBody(uint32_t slot1) const { return {slot1, bodies[slot1 - 1].generation}; }
  ColliderId IdOfCollider(uint32_t slot1) const { return {slot1, colliders[slot1 - 1].generation}; }

  btTransform ObjectPose(const BodyRec& b) const;  // body's object frame in world
  void RebuildCompound(BodyRec& b);
  void UpdateMassProps(BodyRec& b);
  void ApplyFactors(BodyRec& b);
  void FollowTriggers(BodyRec& b);
  void RefreshProxy(btCollisionObject* o);
  void RefreshAll();
  // Collider slot + 1 for a Bullet object and the compound child index.
  uint32_t ColliderOf(const btCollisionObject* o, int childIndex) const;
  int LayerOf(const btCollisionObject* o) const;
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;

  void PreTick();
  void PostTick(btScalar h);
  void FinishFastTurns(btScalar h);
  void BuildJoint(JointRec& j);
  // The Bullet constraint of a joint record (frames already set), configured.
  static std::unique_ptr<btTypedConstraint> MakeConstraint(const JointRec& j, btRigidBody& a, btRigidBody& b,
                                                           float springTuningStep);
  static void ConfigureJoint(const JointRec& j, btGeneric6DofSpring2Constraint& c, float springTuningStep);
  void DropJointsOf(uint32_t bodySlot1);
};

}  // namespace bw
