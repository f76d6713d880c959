#pragma once
// The 3D chase camera: trails `distance` behind and `height` above its
// target, turning and rising with damping, always looking at it.
#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

class SmoothFollow : public bw::Component {
  BW_CLASS(SmoothFollow)
 public:
  bw::Ref<bw::Transform> target;
  float distance = 10.f;        // metres, horizontal
  float height = 5.f;           // metres above the target
  float heightDamping = 2.f;    // per second
  float rotationDamping = 3.f;  // per second

  void OnAfterUpdate() override;
};
