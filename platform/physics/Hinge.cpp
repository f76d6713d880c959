/*
 * Hands the hinge's fields to the world as one definition each time the base class builds the
 * joint, so later field changes wait for the next build.
 */
#include "platform/physics/Hinge.hpp"

#include "platform/physics/PhysicsWorld.hpp"

namespace bw {

BW_REFLECT(Hinge) {
  r.Field<&Hinge::minAngle>("minAngle").Field<&Hinge::maxAngle>("maxAngle");
}

// An empty `other` id holds the hinge to the world.
JointId Hinge::Build(PhysicsWorld& w, BodyId self, BodyId other) {
  HingeDef d;
  d.body = self;
  d.connectedBody = other;
  d.anchor = anchor;
  d.axis = axis;
  d.autoConnectedAnchor = autoConnectedAnchor;
  d.connectedAnchor = connectedAnchor;
  d.useLimits = useLimits;
  d.minAngle = minAngle;
  d.maxAngle = maxAngle;
  d.useSpring = useSpring;
  d.spring = spring;
  d.damper = damper;
  d.targetAngle = targetAngle;
  d.enableCollision = enableCollision;
  return w.CreateHinge(d);
}

}  // namespace bw
