#pragma once
// A rigid-body world over Bullet with a small API of our own.
//
// Step(dt) advances one fixed game step (0.02 s) in `subSteps` equal Bullet
// steps. One is enough for fast wheels: Bullet clamps only how far a body
// turns per step, never its spin (so wheel contacts see the full speed), and
// the world adds the turn it clamped off.
// Continuous forces and torques added before Step act over the whole game
// step and are cleared after it; impulses change velocities at once. Bodies
// with a maximum angular velocity are clamped before every sub-step.
//
// Contacts: pairs of colliders that start touching during a step (during any
// of its sub-steps) are collected and, after the step, listed by Events() in
// a stable order (by collider slot). Triggers take part in overlap tests but
// never push anything.
//
// Layers 0..31: a pair of layers collides unless ignored in the matrix; a
// body's solid colliders all filter with the body's layer.
//
// Long static boxes (a half extent over 4 m) collide as their triangles, so
// rays and wheels stay exact along them; like any mesh they are hollow, so a
// trigger sunk wholly inside one touches nothing.
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.hpp"

namespace bw {

class PhysicsWorld {
 public:
  struct Settings {
    Vec3 gravity{0.f, -9.81f, 0.f};
    int subSteps = 1;  // Bullet steps per game step
    // Bullet's default is 10; 8 still holds the rider's posture on the bike
    // and saves a fifth of the solver's sweeps.
    int solverIterations = 8;
    // Seconds: springs and dampers are softened as Bullet would at this step,
    // whatever the sub-step count, so they keep the feel they were tuned with.
    float springTuningStep = 0.01f;
  };
  PhysicsWorld();
  explicit PhysicsWorld(const Settings& settings);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Step(float dt);
  const std::vector<ContactEvent>& Events() const;
  Vec3 gravity() const;
  void SetGravity(Vec3 g);

  // ---- bodies
  BodyId CreateBody(const BodyDef& def);
  void DestroyBody(BodyId b);  // also destroys its colliders and joints
  bool IsValid(BodyId b) const;
  Vec3 GetPosition(BodyId b) const;  // object frame
  Quat GetRotation(BodyId b) const;
  void SetPose(BodyId b, Vec3 position, Quat rotation);
  Vec3 GetUp(BodyId b) const;
  float GetEulerZ(BodyId b) const;  // degrees in [0, 360)
  Vec3 GetWorldCenterOfMass(BodyId b) const;
  float GetMass(BodyId b) const;
  void SetMass(BodyId b, float kg);
  Vec3 GetCenterOfMass(BodyId b) const;  // object frame
  void SetCenterOfMass(BodyId b, Vec3 local);
  Vec3 GetVelocity(BodyId b) const;
  void SetVelocity(BodyId b, Vec3 v);
  Vec3 GetAngularVelocity(BodyId b) const;
  void SetAngularVelocity(BodyId b, Vec3 w);
  float GetMaxAngularVelocity(BodyId b) const;
  void SetMaxAngularVelocity(BodyId b, float radPerSecond);
  float GetDrag(BodyId b) const;
  void SetDrag(BodyId b, float drag);
  float GetAngularDrag(BodyId b) const;
  void SetAngularDrag(BodyId b, float drag);
  AxisLock GetFreezePosition(BodyId b) const;
  AxisLock GetFreezeRotation(BodyId b) const;
  // Frozen axes stop moving at once; unfreezing keeps the current velocity.
  void SetFreeze(BodyId b, AxisLock position, AxisLock rotation);
  void SetKinematic(BodyId b, bool on);
  bool IsKinematic(BodyId b) const;
  void SetUseGravity(BodyId b, bool on);
  int GetBodyLayer(BodyId b) const;
  void SetBodyLayer(BodyId b, int layer);
  bool IsSleeping(BodyId b) const;
  void WakeUp(BodyId b);
  void Sleep(BodyId b);
  void ApplyForce(BodyId b, Vec3 force, ForceKind mode = ForceKind::Continuous);
  void ApplyTorque(BodyId b, Vec3 torque, ForceKind mode = ForceKind::Continuous);
  void ApplyForceAt(BodyId b, Vec3 force, Vec3 worldPoint, ForceKind mode = ForceKind::Continuous);
  void* GetBodyUser(BodyId b) const;

  // ---- colliders
  ColliderId CreateCollider(const ColliderDef& def);
  void DestroyCollider(ColliderId c);
  bool IsValid(ColliderId c) const;
  BodyId GetColliderBody(ColliderId c) const;
  bool IsTrigger(ColliderId c) const;
  void* GetColliderUser(ColliderId c) const;
  // Moves a static collider (no body); a body's collider moves with its body.
  void SetColliderPose(ColliderId c, Vec3 position, Quat rotation);
  void SetColliderLayer(ColliderId c, int layer);

  // ---- filtering
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  // Ignores contacts between the objects that carry the two colliders (for a
  // body's solid collider, the whole body).
  void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);

  // ---- queries
  // Closest hit along `direction` (normalised here) within `maxDistance`.
  // Colliders the ray starts inside are not hit.
  bool CastRay(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RayHit* hit,
               bool hitTriggers = true) const;

  // ---- joints
  JointId CreateHinge(const HingeDef& def);
  JointId CreateConfigurableJoint(const ConfigurableJointDef& def);
  // Removes the joint from the simulation at once and wakes its bodies.
  void DestroyJoint(JointId j);
  bool IsValid(JointId j) const;
  // Re-attaches the joint; with an automatic connected anchor the bodies are
  // held where they are now.
  void SetConnectedBody(JointId j, BodyId connected);
  BodyId GetConnectedBody(JointId j) const;
  void SetTargetPosition(JointId j, Vec3 target);
  Vec3 GetTargetPosition(JointId j) const;
  // Owner's anchor minus the connected anchor, in the joint frame (metres).
  Vec3 GetJointOffset(JointId j) const;

  int BodyCount() const;
  int JointCount() const;

  struct Impl;

 private:
  friend class BulletMirror;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bw
