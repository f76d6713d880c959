#pragma once
// Base of the joint components: holds the body on this object to a connected
// body (or to the world when none). The joint is built once both bodies are
// live, at the latest before the next physics step; disabling or destroying
// the component frees the bodies.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace bw {

class RigidBody;
class PhysicsWorld;

class Joint : public Component {
 public:
  Ref<RigidBody> connectedBody;
  Vec3 anchor{};                      // this object's frame
  Vec3 axis{1, 0, 0};                 // this object's frame
  bool autoConnectedAnchor = true;    // hold the bodies where they are when built
  Vec3 connectedAnchor{};             // connected body's frame (world without one)
  bool enableCollision = false;       // between the two bodies

  void OnEnable() override;
  void OnDisable() override;

  // Re-attaches at once, keeping the bodies where they are.
  void SetConnectedBody(RigidBody* body);
  RigidBody* body() const;
  JointId id() const { return id_; }
  bool IsBuilt() const;

 protected:
  virtual JointId Build(PhysicsWorld& w, BodyId self, BodyId other) = 0;

 private:
  friend class PhysicsService;
  bool TryBuild();  // false while a body is not live yet
  void Release();
  JointId id_;
};

}  // namespace bw
