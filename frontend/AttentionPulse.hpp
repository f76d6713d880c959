#pragma once
// What an enabled animator on a UI element shows: a beat of its scale (a
// buy button, the reward to claim) or a slow float up and down (a
// decoration). Still while the animator is off, at its own size and place.
// Real time, so a paused game still beats. The motion moves in a few steps
// per period rather than every frame: the window draws a picture only when
// it changes, and a page left on screen should cost next to nothing.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class AttentionPulse : public bw::Component {
  BW_CLASS(AttentionPulse)
 public:
  enum class Motion { Beat, Float };
  Motion motion = Motion::Beat;
  float period = 1.1f;    // seconds per beat
  float amount = 0.06f;   // Beat: share of the size; Float: reference units
  int floatSteps = 8;     // places per Float period

  void OnStart() override;
  void OnUpdate() override;

 private:
  bw::Vec3 restScale_{1, 1, 1};
  bw::Vec3 restPosition_{};
  float phase_ = 0;
  bool moving_ = false;
  int shown_ = -1;  // the step on screen
};
