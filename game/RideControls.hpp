#pragma once
// The riding controls as held: the one record every source writes and the
// bike reads. Touches and the driver's presses reach it through the HUD's
// riding buttons and the level run's operations; keys and the gamepad write
// it directly (ControlRouter, HoldKeys); the recorded tracks hold it a step
// at a time (TrackPlayer, Hold); the shadow's replay sets it as the stored
// run held it (ShadowRun, Set); the bike's tilt steering sets the leans. It
// belongs to the run (RunState), so a bike made anew at a gate rides on with
// what is held.
//
// A control held by a finger and a key at once is one press, as one button
// held twice would be: it is pressed when the first of them holds it and let
// go when the last lets go.
#include <cstdint>

#include "game/InputTrack.hpp"

struct RideControls {
  bool accelerate = false, brake = false;
  bool left = false;         // lean back (nose up)
  bool right = false;        // lean forward (nose down)
  bool leftORright = false;  // a lean input is active: the frame update moves the lean pose
  // Who holds what (InputTrack bits): the riding buttons and their
  // operations (touches, the driver, the recorded tracks), and the keys.
  uint8_t byButtons = 0, byKeys = 0;

  void Accelerate() { Press(InputTrack::kAccelerate, byButtons, byKeys); }
  void StopAcceleration() { Release(InputTrack::kAccelerate, byButtons, byKeys); }
  void StartBrake() { Press(InputTrack::kBrake, byButtons, byKeys); }
  void StopBreak() { Release(InputTrack::kBrake, byButtons, byKeys); }
  // Letting go of either lean ends the pose's motion, even while the other is held.
  void LeftRot() { Press(InputTrack::kLeanBack, byButtons, byKeys); }
  void StopLeftRot() { Release(InputTrack::kLeanBack, byButtons, byKeys); }
  void RightRot() { Press(InputTrack::kLeanForward, byButtons, byKeys); }
  void StopRightRot() { Release(InputTrack::kLeanForward, byButtons, byKeys); }

  // What the keys and the gamepad hold now (InputTrack bits): each control
  // that changed is pressed or let go for them.
  void HoldKeys(uint8_t now) {
    for (uint8_t bit : {InputTrack::kAccelerate, InputTrack::kBrake, InputTrack::kLeanBack, InputTrack::kLeanForward})
      if ((now ^ byKeys) & bit) (now & bit) ? Press(bit, byKeys, byButtons) : Release(bit, byKeys, byButtons);
  }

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
    byButtons = held;
    byKeys = 0;
  }
  // The four held controls as InputTrack bits.
  uint8_t Held() const {
    return (accelerate ? InputTrack::kAccelerate : 0) | (brake ? InputTrack::kBrake : 0) |
           (left ? InputTrack::kLeanBack : 0) | (right ? InputTrack::kLeanForward : 0);
  }

 private:
  // A press by one source; a control the other source holds is already
  // pressed. A source pressing again what it holds presses again (a lean's
  // pose moves again), as the level run's operations always did.
  void Press(uint8_t bit, uint8_t& mine, uint8_t other) {
    mine |= bit;
    if (!(other & bit)) Put(bit, true);
  }
  // A release by one source; the control stays held while the other holds it.
  void Release(uint8_t bit, uint8_t& mine, uint8_t other) {
    mine &= static_cast<uint8_t>(~bit);
    if (!(other & bit)) Put(bit, false);
  }
  void Put(uint8_t bit, bool on) {
    if (bit == InputTrack::kAccelerate) accelerate = on;
    else if (bit == InputTrack::kBrake) brake = on;
    else if (bit == InputTrack::kLeanBack) left = leftORright = on;
    else right = leftORright = on;
  }
};
