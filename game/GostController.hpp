#pragma once
// One rider figure on a bike template: the five joints that hold it to the
// frame, and attaching them to the live bike.
#include "platform/core/Component.hpp"
#include "platform/physics/FlexJoint.hpp"
#include "platform/physics/Hinge.hpp"
#include "platform/physics/RigidBody.hpp"

class GostController : public bw::Component {
  BW_CLASS(GostController)
 public:
  bw::Ref<bw::Hinge> leftHand, rightHand, leftFoot, rightFoot;
  bw::Ref<bw::FlexJoint> hips;

  // Needs a live bike: reads it through the level run's instance.
  void SetPosition();
  // Holds the figure to `frame` (what SetPosition does with the live bike's).
  void AttachTo(bw::RigidBody& frame);
};
