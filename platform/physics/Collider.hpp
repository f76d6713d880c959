#pragma once
// A collision shape on a game object. It belongs to the nearest rigid body on
// its object or above it; without one it is static (moving its transform
// moves it, at a cost). A trigger volume reports overlaps and pushes nothing.
// The shape is scaled by the object's scale when it is built.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace bw {

class RigidBody;
class Collider;

// What a collision-begin callback is told about the other side.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  RigidBody* body = nullptr;         // its body, if any
  Vec3 point{};                      // first contact point, world
  Vec3 normal{};                     // pointing toward the receiver
  float relativeSpeed = 0.f;         // m/s
};

class Collider : public Component {
  BW_CLASS(Collider)
 public:
  // ---- set before the object goes live (or call Rebuild after a change)
  ShapeDesc shape;           // sizes in the object's local units
  Vec3 center{};             // offset in the object's local frame
  Quat localRotation{};
  bool isTrigger = false;
  float friction = 0.6f;
  float restitution = 0.f;

  static Collider& AddBox(GameObject& o, Vec3 size, Vec3 center = {});
  static Collider& AddSphere(GameObject& o, float radius, Vec3 center = {});
  static Collider& AddCapsule(GameObject& o, float radius, float height, int axis = 1, Vec3 center = {});
  static Collider& AddCylinder(GameObject& o, float radius, float height, int axis = 1, Vec3 center = {});
  static Collider& AddMesh(GameObject& o, std::vector<Vec3> vertices, std::vector<uint32_t> indices);

  void OnEnable() override;
  void OnDisable() override;

  // The body this collider moves with, or null when static.
  RigidBody* attachedRigidBody() const;
  ColliderId id() const { return id_; }
  // Rebuilds the world shape from the fields and the current hierarchy.
  void Rebuild();

 private:
  friend class PhysicsService;
  ColliderId id_;
  RigidBody* attached_ = nullptr;
  int layer_ = 0;               // the layer the world knows
  Vec3 lastPosition_{};         // static colliders: the pose the world knows
  Quat lastRotation_{};
};

}  // namespace bw
