#pragma once
// The engine's physics: one world per engine, stepped in the fixed step after
// every component's OnPhysicsStep. Each step it
//   1. pushes transforms moved by game code (teleports, kinematic bodies,
//      static colliders) and layer changes into the world,
//   2. steps the world,
//   3. writes body poses back into transforms, parents first,
//   4. delivers the contacts that began, in the world's stable order:
//      OnTriggerEnter / OnCollisionEnter on every component of each side's
//      object and, when different, of the object of that side's body.
// The layer collision matrix lives here.
#include <string_view>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace bw {

class Collider;
class RigidBody;
class Joint;

// Weak handles: a stored result reads as absent once its collider is gone.
struct RayResult {
  Ref<Collider> collider;
  Ref<RigidBody> body;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0.f;
};

class PhysicsService : public EngineService {
 public:
  // Every layer but "IgnoreRaycast" (2).
  static constexpr uint32_t kDefaultRayLayers = ~(1u << 2);

  explicit PhysicsService(Engine& engine);
  ~PhysicsService() override;
  static PhysicsService& Of(Engine& e) { return e.Service<PhysicsService>(); }
  static PhysicsService& Current() { return Of(Engine::Current()); }

  PhysicsWorld& world() { return world_; }

  void SetLayersCollide(int a, int b, bool collide);
  void SetLayersCollide(std::string_view a, std::string_view b, bool collide);
  bool LayersCollide(int a, int b) const { return world_.GetLayerCollision(a, b); }
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

  bool CastRay(Vec3 origin, Vec3 direction, float maxDistance, RayResult* hit,
               uint32_t layerMask = kDefaultRayLayers) const;

  void OnPhysicsStep(float dt) override;

  // ---- used by the components
  void Add(RigidBody& b);
  void Remove(RigidBody& b);
  void Add(Collider& c);
  void Remove(Collider& c);
  void AddPendingJoint(Joint& j);
  void RemovePendingJoint(Joint& j);

 private:
  void PushTransforms();
  void PullTransforms();
  void Deliver(const ContactEvent& e);

  Engine& engine_;
  PhysicsWorld world_;
  std::vector<RigidBody*> bodies_;    // sorted by hierarchy depth
  std::vector<Collider*> colliders_;  // live colliders, for layer checks
  std::vector<Collider*> staticColliders_;  // those on no body, for pose checks, in the same order
  std::vector<Joint*> pendingJoints_;
  uint64_t layersAt_ = ~uint64_t{0};  // GameObject::LayerChangeCount() at the last layer check
  uint64_t pushedAt_ = 0;  // Transform::ChangeCount() when the world last took the poses
};

}  // namespace bw
