#pragma once
// A simulated body on a game object. Its colliders are the Collider
// components on its object and on children that have no body of their own.
// The physics service writes the body's pose into the transform after every
// step; moving the transform by hand teleports the body.
//
// Fields are read when the object goes live; afterwards use the setters.
// Units: kilograms, metres, seconds, radians per second.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace bw {

class RigidBody : public Component {
  BW_CLASS(RigidBody)
 public:
  float mass = 1.f;
  bool useCenterOfMass = false;  // false: the object's origin
  Vec3 centerOfMass{};           // object frame
  float drag = 0.f;
  float angularDrag = 0.05f;
  float maxAngularVelocity = 7.f;
  bool kinematic = false;
  bool useGravity = true;
  AxisLock freezePosition, freezeRotation;

  void OnEnable() override;
  void OnDisable() override;

  BodyId id() const { return id_; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  void SetMaxAngularVelocity(float radPerSecond);
  void SetMass(float kg);
  void SetKinematic(bool on);
  void SetUseGravity(bool on);

  void ApplyForce(Vec3 force, ForceKind kind = ForceKind::Continuous);
  void ApplyTorque(Vec3 torque, ForceKind kind = ForceKind::Continuous);
  void ApplyForceAt(Vec3 force, Vec3 worldPoint, ForceKind kind = ForceKind::Continuous);

  // Frozen axes in world space.
  void SetFreeze(AxisLock position, AxisLock rotation);
  void FreezeRotation(bool on);  // all three rotation axes
  void ClearConstraints();       // frees every position and rotation axis

  bool IsSleeping() const;
  void WakeUp();

 private:
  friend class PhysicsService;
  class PhysicsWorld* World() const;
  BodyId id_;
  int layer_ = 0;
  Vec3 lastPosition_{};  // the pose last written to the transform
  Quat lastRotation_{};
  int depth_ = 0;        // hierarchy depth: parents are written first
  uint64_t syncedAt_ = 0;  // Transform::ChangeCount() when the transform last matched lastPosition_
};

}  // namespace bw
