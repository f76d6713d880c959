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
    }
    return;
  }
  moving_ = true;
  phase_ = std::fmod(phase_ + gameObject().engine().unscaledDeltaTime() / period, 1.f);
  const float wave = std::sin(phase_ * 6.2831853f);
  if (motion == Motion::Beat) {
    const float k = 1 + amount * 0.5f * (1 + wave);
    transform().SetLocalScale(restScale_ * k);
  } else {
    transform().SetLocalPosition(restPosition_ + bw::Vec3{0, amount * wave, 0});
  }
}

BW_REFLECT(AttentionPulse) { r.Field<&AttentionPulse::period>("period").Field<&AttentionPulse::amount>("amount"); }
