#pragma once
// A joint with every axis set apart: each linear and angular axis locked,
// limited or free, and a spring drive that pulls this body's anchor toward
// `targetPosition` (joint frame: `axis` is x, `secondaryAxis` is y) measured
// from the connected anchor. Metres and degrees.
#include "platform/physics/Joint.hpp"

namespace bw {

class FlexJoint : public Joint {
  BW_CLASS(FlexJoint)
 public:
  Vec3 secondaryAxis{0, 1, 0};
  JointMotion xMotion = JointMotion::Locked, yMotion = JointMotion::Locked, zMotion = JointMotion::Locked;
  float linearLimit = 0.f;
  JointMotion angularXMotion = JointMotion::Locked, angularYMotion = JointMotion::Locked,
              angularZMotion = JointMotion::Locked;
  float lowAngularXLimit = 0.f, highAngularXLimit = 0.f, angularYLimit = 0.f, angularZLimit = 0.f;
  float positionSpring = 0.f, positionDamper = 0.f;
  float angularSpring = 0.f, angularDamper = 0.f;

  Vec3 targetPosition() const { return targetPosition_; }
  void SetTargetPosition(Vec3 t);
  // This body's anchor minus the connected anchor now, joint frame.
  Vec3 CurrentOffset() const;

 protected:
  JointId Build(PhysicsWorld& w, BodyId self, BodyId other) override;

 private:
  Vec3 targetPosition_{};
};

}  // namespace bw
