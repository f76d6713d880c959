#pragma once
// The riding controls as held: the one record every source writes and the
// bike reads. Touches and the driver's presses reach it through the HUD's
// riding buttons and the level run's operations, and keys and the gamepad
// hold those same buttons (ControlRouter); the recorded tracks hold it a
// step at a time (TrackPlayer, Hold); the shadow's replay sets it as the
// stored run held it (ShadowRun, Set); the bike's tilt steering sets the
// leans. It belongs to the run (RunState), so a bike made anew at a gate
// rides on with what is held.
#include <cstdint>

#include "game/InputTrack.hpp"

struct RideControls {
  bool accelerate = false, brake = false;
  bool left = false;         // lean back (nose up)
  bool right = false;        // lean forward (nose down)
  bool leftORright = false;  // a lean input is active: the frame update moves the lean pose

  void Accelerate() { accelerate = true; }
  void StopAcceleration() { accelerate = false; }
  void StartBrake() { brake = true; }
  void StopBreak() { brake = false; }
  // Letting go of either lean ends the pose's motion, even while the other is held.
  void LeftRot() { left = leftORright = true; }
  void StopLeftRot() { left = leftORright = false; }
  void RightRot() { right = leftORright = true; }
  void StopRightRot() { right = leftORright = false; }

  // Holds `now` (InputTrack bits) as buttons held and let go would: only what
  // differs from `was` is pressed or released, and a lean that stays held is
  // pressed again after the other is let go.
  void Hold(uint8_t now, uint8_t was) {
    const uint8_t changed = now ^ was;
    if (changed & InputTrack::kAccelerate) (now & InputTrack::kAccelerate) ? Accelerate() : StopAcceleration();
    if (changed & InputTrack::kBrake) (now & InputTrack::kBrake) ? StartBrake() : StopBreak();
    if (changed & (InputTrack::kLeanBack | InputTrack::kLeanForward)) {
      if (!(now & InputTrack::kLeanBack)) StopLeftRot();
      if (!(now & InputTrack::kLeanForward)) StopRightRot();
      if (now & InputTrack::kLeanBack) LeftRot();
      if (now & InputTrack::kLeanForward) RightRot();
    }
  }
  // The four held controls exactly as a stored run held them at one step;
  // the stored run brings its own lean pose, so `leftORright` is left alone.
  void Set(uint8_t held) {
    accelerate = held & InputTrack::kAccelerate;
    brake = held & InputTrack::kBrake;
    left = held & InputTrack::kLeanBack;
    right = held & InputTrack::kLeanForward;
  }
  // The four held controls as InputTrack bits.
  uint8_t Held() const {
    return (accelerate ? InputTrack::kAccelerate : 0) | (brake ? InputTrack::kBrake : 0) |
           (left ? InputTrack::kLeanBack : 0) | (right ? InputTrack::kLeanForward : 0);
  }
};
