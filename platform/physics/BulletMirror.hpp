#pragma once
// A plain Bullet world holding copies of a PhysicsWorld's bodies, colliders
// and joints, stepped with nothing of ours around it: the yardstick the
// physics benchmark measures our step against.
#include <memory>

#include "platform/physics/PhysicsWorld.hpp"

namespace bw {

class BulletMirror {
 public:
  explicit BulletMirror(const PhysicsWorld& source);
  ~BulletMirror();
  BulletMirror(const BulletMirror&) = delete;
  BulletMirror& operator=(const BulletMirror&) = delete;

  // One game step: the same sub-steps as the source world, through Bullet's own stepping.
  void Step(float dt);
  // The copy of the source's body `b`.
  void ApplyTorqueImpulse(BodyId b, Vec3 torque);
  Vec3 GetPosition(BodyId b) const;  // centre of mass
  int BodyCount() const;
  int JointCount() const;

 private:
  struct Raw;
  std::unique_ptr<Raw> raw_;
};

}  // namespace bw
