#pragma once
// A hinge: the bodies turn about one axis, optionally within limits and
// pulled by a spring toward a target angle. Angles in degrees, of this
// object's body relative to the connected one.
#include "platform/physics/Joint.hpp"

namespace bw {

class Hinge : public Joint {
  BW_CLASS(Hinge)
 public:
  bool useLimits = false;
  float minAngle = 0.f, maxAngle = 0.f;
  bool useSpring = false;
  float spring = 0.f;       // N*m per radian
  float damper = 0.f;       // N*m*s per radian
  float targetAngle = 0.f;

 protected:
  JointId Build(PhysicsWorld& w, BodyId self, BodyId other) override;
};

}  // namespace bw
