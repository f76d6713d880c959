/*
 * Copies the joint's fields into a world definition when the joint is built, and afterwards passes
 * on target changes and offset queries by id. Target changes reach a built joint directly; the
 * other fields are read only in Build, so changing them takes effect at the next build.
 */
#include "platform/physics/FlexJoint.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace bw {

BW_REFLECT(FlexJoint) {
  r.Field<&FlexJoint::positionSpring>("positionSpring").Field<&FlexJoint::linearLimit>("linearLimit");
}

// The target is stored even without a service, so a joint built later starts with it through
// Build.
void FlexJoint::SetTargetPosition(Vec3 t) {
  targetPosition_ = t;
  if (auto* s = gameObject().engine().FindService<PhysicsService>()) s->world().SetTargetPosition(id(), t);
}

// Reads a zero offset when there is no physics service.
Vec3 FlexJoint::CurrentOffset() const {
  auto* s = gameObject().engine().FindService<PhysicsService>();
  return s ? s->world().GetJointOffset(id()) : Vec3{};
}

JointId FlexJoint::Build(PhysicsWorld& w, BodyId self, BodyId other) {
  ConfigurableJointDef d;
  d.body = self;
  d.connectedBody = other;
  d.anchor = anchor;
  d.axis = axis;
  d.secondaryAxis = secondaryAxis;
  d.autoConnectedAnchor = autoConnectedAnchor;
  d.connectedAnchor = connectedAnchor;
  d.xMotion = xMotion;
  d.yMotion = yMotion;
  d.zMotion = zMotion;
  d.linearLimit = linearLimit;
  d.angularXMotion = angularXMotion;
  d.angularYMotion = angularYMotion;
  d.angularZMotion = angularZMotion;
  d.lowAngularXLimit = lowAngularXLimit;
  d.highAngularXLimit = highAngularXLimit;
  d.angularYLimit = angularYLimit;
  d.angularZLimit = angularZLimit;
  d.positionSpring = positionSpring;
  d.positionDamper = positionDamper;
  d.targetPosition = targetPosition_;
  d.angularSpring = angularSpring;
  d.angularDamper = angularDamper;
  d.enableCollision = enableCollision;
  return w.CreateConfigurableJoint(d);
}

}  // namespace bw
