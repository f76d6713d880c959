#pragma once
// Plain records of the physics world: handles, shape and body definitions,
// joint definitions, ray hits and contact events. Units: metres, kilograms,
// seconds, radians per second for angular velocities, degrees for joint
// angles. Axes follow the engine: right-handed, y up.
#include <cstdint>
#include <vector>

#include "platform/core/Math.hpp"

namespace bw {

// Opaque ids with a generation: an id of a destroyed item never matches a
// newer item that reuses its slot.
template <class Tag>
struct PhysicsId {
  uint32_t index = 0;       // slot + 1; 0 means none
  uint32_t generation = 0;  // bumped every time the slot is freed
  constexpr bool IsNone() const { return index == 0; }
  constexpr explicit operator bool() const { return index != 0; }
  constexpr bool operator==(const PhysicsId&) const = default;
};
struct BodyTag;
struct ColliderTag;
struct JointTag;
using BodyId = PhysicsId<BodyTag>;
using ColliderId = PhysicsId<ColliderTag>;
using JointId = PhysicsId<JointTag>;

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, ConvexHull, TriangleMesh };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                 // sphere, capsule, cylinder
  float height = 2.f;                  // capsule (caps included), cylinder; metres
  int axis = 1;                        // capsule and cylinder axis: 0 x, 1 y, 2 z
  std::vector<Vec3> points;            // hull points or mesh vertices
  std::vector<uint32_t> indices;       // mesh triangles, three per face

  static ShapeDesc Box(Vec3 halfExtents);
  static ShapeDesc Sphere(float radius);
  static ShapeDesc Capsule(float radius, float height, int axis = 1);
  static ShapeDesc Cylinder(float radius, float height, int axis = 1);
  static ShapeDesc Hull(std::vector<Vec3> points);
  static ShapeDesc Mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
};

// Per-axis flags (x, y, z) for frozen position or rotation, in world axes.
struct AxisLock {
  bool x = false, y = false, z = false;
  constexpr bool Any() const { return x || y || z; }
  constexpr bool operator==(const AxisLock&) const = default;
};

struct BodyDef {
  Vec3 position{};                 // pose of the body's object frame
  Quat rotation{};
  float mass = 1.f;                // kilograms
  Vec3 centerOfMass{};             // in the object frame
  float drag = 0.f;                // linear drag, 1/s
  float angularDrag = 0.05f;       // angular drag, 1/s
  Vec3 velocity{};                 // m/s
  Vec3 angularVelocity{};          // rad/s
  float maxAngularVelocity = 7.f;  // rad/s
  bool kinematic = false;
  bool useGravity = true;
  AxisLock freezePosition, freezeRotation;
  int layer = 0;                   // 0..31, used for filtering against other objects
  void* user = nullptr;
};

struct ColliderDef {
  ShapeDesc shape;
  BodyId body;                     // none: a static collider placed at `position`/`rotation`
  Vec3 localPosition{};            // relative to the body's object frame
  Quat localRotation{};
  Vec3 position{};                 // world pose when static
  Quat rotation{};
  bool isTrigger = false;
  int layer = 0;
  float friction = 0.6f;
  float restitution = 0.f;
  void* user = nullptr;
};

enum class ForceKind {
  Continuous,  // spread over the next step (N or N*m)
  Impulse,     // at once (N*s or N*m*s)
};

struct RayHit {
  ColliderId collider;
  BodyId body;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0.f;
  void* user = nullptr;  // the collider's user pointer
};

// A pair of colliders that started touching during the last step.
struct ContactEvent {
  ColliderId a, b;       // a's slot index is below b's
  void* userA = nullptr;
  void* userB = nullptr;
  bool trigger = false;  // one of them is a trigger volume
  Vec3 point{};          // first contact point, world
  Vec3 normal{};         // pointing from b toward a
  float relativeSpeed = 0.f;
};

struct HingeDef {
  BodyId body;                     // the joint's owner
  BodyId connectedBody;            // none: held to the world
  Vec3 anchor{};                   // in the owner's object frame
  Vec3 axis{1, 0, 0};              // in the owner's object frame
  bool autoConnectedAnchor = true; // connected anchor where the owner's anchor is now
  Vec3 connectedAnchor{};          // in the connected body's object frame (or world)
  bool useLimits = false;
  float minAngle = 0.f, maxAngle = 0.f;  // degrees, owner relative to connected
  bool useSpring = false;
  float spring = 0.f, damper = 0.f;      // N*m/rad, N*m*s/rad
  float targetAngle = 0.f;               // degrees
  bool enableCollision = false;
};

enum class JointMotion { Locked, Limited, Free };

struct ConfigurableJointDef {
  BodyId body, connectedBody;
  Vec3 anchor{};
  Vec3 axis{1, 0, 0};              // joint x axis, owner's object frame
  Vec3 secondaryAxis{0, 1, 0};     // joint y axis
  bool autoConnectedAnchor = true;
  Vec3 connectedAnchor{};
  JointMotion xMotion = JointMotion::Locked, yMotion = JointMotion::Locked, zMotion = JointMotion::Locked;
  float linearLimit = 0.f;         // metres, each side of the rest position
  JointMotion angularXMotion = JointMotion::Locked, angularYMotion = JointMotion::Locked,
              angularZMotion = JointMotion::Locked;
  float lowAngularXLimit = 0.f, highAngularXLimit = 0.f;  // degrees
  float angularYLimit = 0.f, angularZLimit = 0.f;         // degrees, each side
  float positionSpring = 0.f;      // linear drive stiffness, N/m
  float positionDamper = 0.f;      // N*s/m
  Vec3 targetPosition{};           // where the owner's anchor is driven, joint frame, metres
  float angularSpring = 0.f;       // angular drive toward the rest pose, N*m/rad
  float angularDamper = 0.f;
  bool enableCollision = false;
};

}  // namespace bw
