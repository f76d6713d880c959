#pragma once
// The 3D chase camera: trails `distance` behind and `height` above its
// target, turning and rising with damping, always looking at it. On a
// screen narrower than 16:9 it stands further back, so that the picture
// spans as much of the track as on a 16:9 one.
//
// With `lookAhead` set it looks at a point ahead of the target along the
// track (world x) instead (its speed times `lookAhead` seconds, at most
// `maxLookAhead` metres, eased in at `lookAheadDamping`), and stands behind
// that point: the ground the bike is about to reach is on screen before it
// gets there. `lookAhead` 0 is the plain chase camera.
//
// With `hazardSeconds` set it also looks over the track ahead for a deadly
// piece hanging over it (its underside within `hazardHeight` above the
// ground), as far as `hazardReach` metres plus `hazardSeconds` of the
// target's travel (at most `maxHazardReach`). The nearest such piece ahead is brought into the picture
// with the target: the camera slides ahead and, where that is not enough,
// pulls back (at most `maxHazardPullBack`), eased at `hazardDamping`, so a
// rider sees a beam in time to slow down for the jump under it. The picture's
// width comes from the camera's field of view and the screen's shape.
//
// With `airFraming` set, a target in flight (a body whose ballistic path
// meets the ground more than `minFlightSeconds` ahead) is framed with its
// landing: the camera looks at a point `airFraming` of the way from the
// target to where the path comes down and pulls back `airPullBack` metres
// per metre between them (at most `maxAirPullBack`), so the landing is on
// screen well before the touch-down.
#include <array>
#include <cstdint>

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
  float hazardSeconds = 0.f;      // seconds of the target's travel looked over; 0: off
  float hazardReach = 14.f;       // metres looked over at any speed
  float maxHazardReach = 45.f;    // metres
  float hazardHeight = 3.5f;      // metres above the ground a piece hangs over the track
  float hazardMargin = 1.5f;      // metres of the piece shown past its near end
  float maxHazardPullBack = 22.f;  // metres
  float hazardDamping = 3.f;      // per second
  float airFraming = 0.f;         // 0..1 of the way to the landing; 0: off
  float airPullBack = 0.5f;       // metres of distance per metre to the landing
  float maxAirPullBack = 14.f;    // metres
  float minFlightSeconds = 0.45f; // seconds of game time
  float airDamping = 3.f;         // per second

  void OnAfterUpdate() override;

 private:
  static constexpr int kMaxHazards = 4;

  bw::Transform* last_ = nullptr;  // the target the travel was measured on
  bw::Vec3 lastPosition_{};
  bw::Vec3 ahead_{};              // metres from the target to the point looked at
  bw::Vec3 toLanding_{};          // metres from the target to its predicted landing
  float air_ = 0.f;               // 0 on the ground, eased to 1 in flight
  float hazardPullBack_ = 0.f;    // metres, eased
  // The track ahead as looked over so far, up to world x `scanned_`; the
  // near ends (world x) of the deadly pieces found over it that the target
  // has not reached yet, nearest first.
  float scanned_ = 0.f;
  bool scanHit_ = false;          // the last point looked at lay under one
  std::array<float, kMaxHazards> hazards_{};
  int hazardCount_ = 0;

  // The last cast path: where from, at what velocity, and where it came down.
  struct Prediction {
    bool valid = false;
    bool hit = false;
    bw::Vec3 from{}, velocity{}, landing{};
    float seconds = 0.f;
  };
  Prediction prediction_;

  // Where a path from `from` at `velocity` meets the static world, within
  // three seconds; false when it does not. Casting is most of the camera's
  // cost, so a target still on the last cast path (a frame without a
  // physics step, a free flight) gets that path's landing again.
  bool PredictLanding(bw::Vec3 from, bw::Vec3 velocity, bw::Vec3* landing, float* seconds);
  bool OnLastPath(bw::Vec3 from, bw::Vec3 velocity, bw::Vec3 gravity, float* elapsed) const;
  // Looks over the track up to `reach` metres ahead of `at`.
  void ScanAhead(bw::Vec3 at, float reach);
  // Whether a deadly piece hangs over the track at x of `at` (looked for
  // from the height of `at`).
  bool DeadlyOverhead(bw::Vec3 at) const;
  // Widens the ground framing (`ahead` from the target at x, `pullBack`
  // beyond `distance`) so that it shows from just behind x to `farX`.
  void Frame(float x, float farX, float* ahead, float* pullBack) const;
  // Half the picture's width at the point looked at, per metre of distance.
  float HalfWidthPerMetre() const;
  // `distance`, widened for a screen narrower than 16:9.
  float ScreenDistance() const;
  uint32_t SolidWorld() const;
};
