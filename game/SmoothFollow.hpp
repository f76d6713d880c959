#pragma once
// The 3D chase camera: trails `distance` behind and `height` above its
// target, turning and rising with damping, always looking at it.
//
// With `lookAhead` set it looks at a point ahead of the target along the
// track (world x) instead (its speed times `lookAhead` seconds, at most
// `maxLookAhead` metres, eased in at `lookAheadDamping`), and stands behind
// that point: the ground the bike is about to reach is on screen before it
// gets there. `lookAhead` 0 is the plain chase camera.
//
// With `airFraming` set, a target in flight (a body whose ballistic path
// meets the ground more than `minFlightSeconds` ahead) is framed with its
// landing: the camera looks at a point `airFraming` of the way from the
// target to where the path comes down and pulls back `airPullBack` metres
// per metre between them (at most `maxAirPullBack`), so the landing is on
// screen well before the touch-down.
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
  float airFraming = 0.f;         // 0..1 of the way to the landing; 0: off
  float airPullBack = 0.5f;       // metres of distance per metre to the landing
  float maxAirPullBack = 14.f;    // metres
  float minFlightSeconds = 0.45f; // seconds of game time
  float airDamping = 3.f;         // per second

  void OnAfterUpdate() override;

 private:
  bw::Transform* last_ = nullptr;  // the target the travel was measured on
  bw::Vec3 lastPosition_{};
  bw::Vec3 ahead_{};              // metres from the target to the point looked at
  bw::Vec3 toLanding_{};          // metres from the target to its predicted landing
  float air_ = 0.f;               // 0 on the ground, eased to 1 in flight

  // Where a path from `from` at `velocity` meets the static world, within
  // three seconds; false when it does not.
  bool PredictLanding(bw::Vec3 from, bw::Vec3 velocity, bw::Vec3* landing, float* seconds) const;
};
