#pragma once
// The 3D chase camera: trails `distance` behind and `height` above its
// target, turning and rising with damping, always looking at it.
//
// With `lookAhead` set it looks at a point ahead of the target along the
// track (world x) instead (its speed times `lookAhead` seconds, at most
// `maxLookAhead` metres, eased in at `lookAheadDamping`), and stands behind
// that point: the ground the bike is about to reach is on screen before it
// gets there. `lookAhead` 0 is the plain chase camera.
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
  float lookAhead = 0.f;         // seconds of the target's travel
  float maxLookAhead = 8.f;      // metres
  float lookAheadDamping = 1.5f;  // per second

  void OnAfterUpdate() override;

 private:
  bw::Transform* last_ = nullptr;  // the target the travel was measured on
  bw::Vec3 lastPosition_{};
  bw::Vec3 ahead_{};              // metres from the target to the point looked at
};
