/*
 * Moves an element while the animator beside it is enabled. OnUpdate advances a wrapped phase,
 * turns it into a step number and writes the transform only when that step changes, working from
 * the rest values OnStart saved, so nothing drifts.
 */
#include "frontend/AttentionPulse.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/ui/Animator.hpp"

void AttentionPulse::OnStart() {
  restScale_ = transform().localScale();
  restPosition_ = transform().localPosition();
}

void AttentionPulse::OnUpdate() {
  auto* animator = GetComponent<bw::Animator>();
  const bool on = animator && animator->enabled();
  if (!on) {
    if (moving_) {
      transform().SetLocalScale(restScale_);
      transform().SetLocalPosition(restPosition_);
      moving_ = false;
      phase_ = 0;
      shown_ = -1;
    }
    return;
  }
  moving_ = true;
  // The phase is a fraction of the period; fmod keeps it below 1 even after a very long frame.
  phase_ = std::fmod(phase_ + gameObject().engine().unscaledDeltaTime() / period, 1.f);
  if (motion == Motion::Beat) {
    // Up for the first quarter of each beat, at rest for the rest.
    const int step = phase_ < 0.25f ? 1 : 0;
    if (step == shown_) return;
    shown_ = step;
    transform().SetLocalScale(restScale_ * (1 + amount * step));
  } else {
    const int steps = floatSteps > 1 ? floatSteps : 2;
    const int step = static_cast<int>(phase_ * steps) % steps;
    if (step == shown_) return;
    shown_ = step;
    // With 8 steps, step 2 gives the full amount up and step 6 the full amount down.
    const float wave = std::sin(step * 6.2831853f / steps);
    transform().SetLocalPosition(restPosition_ + bw::Vec3{0, amount * wave, 0});
  }
}

BW_REFLECT(AttentionPulse) { r.Field<&AttentionPulse::period>("period").Field<&AttentionPulse::amount>("amount"); }
