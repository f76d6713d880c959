/*
 * Turns one step record into a running motion. OnTween and OnDeTween both go through Run and
 * differ only in its flag, which picks the end value and the delay.
 */
#include "frontend/TweenComponentDetail.hpp"

#include <string>

#include "frontend/TweenFade.hpp"
#include "platform/device/Log.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Tween.hpp"

namespace {

// Starts the step's show or hide motion.
void Run(const TweenComponentDetail& d, bool show) {
  // Handled before the element check because a fade works on `fadeImage`, so such a step may leave
  // `tweenObj` empty.
  if (d.tweenType == TweenType::FadeTo) {
    if (TweenFade* f = d.fadeImage.get()) f->SetDetail(show, d.time, d.inDelay, d.outDelay);
    else bw::Log::Warning("a fade step of a page has no fade component");
    return;
  }
  bw::GameObject* obj = d.tweenObj.get();
  if (!obj) {
    bw::Log::Warning("a page step has no element to animate");
    return;
  }
  const bw::TweenOptions options{d.time, show ? d.inDelay : d.outDelay, d.easeType, bw::TweenClock::Game};
  switch (d.tweenType) {
    // Shown means local position zero, so the element's home must be its parent's origin.
    case TweenType::moveTo: bw::Tween::MoveLocal(*obj, show ? bw::Vec3{} : d.GetDirection(), options); break;
    case TweenType::scaleTo: bw::Tween::ScaleLocal(*obj, show ? bw::Vec3::One() : bw::Vec3{}, options); break;
    case TweenType::scaleToY: bw::Tween::ScaleLocalY(*obj, show ? 1.f : 0.f, options); break;
    case TweenType::scaleToX: bw::Tween::ScaleLocalX(*obj, show ? 1.f : 0.f, options); break;
    case TweenType::animator:
      // The flag flips at once: this kind uses neither the delays, the time nor the curve.
      if (auto* a = obj->GetComponent<bw::Animator>()) a->SetBool("In", show);
      else bw::Log::Warning(obj->Path() + " has no animator for its page step");
      break;
    case TweenType::FadeTo: break;
  }
}

}  // namespace

void TweenComponentDetail::OnTween() { Run(*this, true); }

void TweenComponentDetail::OnDeTween() { Run(*this, false); }

bw::Vec3 TweenComponentDetail::GetDirection() const {
  // With the default fields a left step gives {-3048, 0, 0}; with useCustomDirection set it gives
  // {-2048, 0, 0}.
  float d = useCustomDirection ? customDirection : static_cast<float>(defaultDirection);
  switch (tweenDirection) {
    case TweenDirection::left: return {-d, 0, 0};
    case TweenDirection::right: return {d, 0, 0};
    case TweenDirection::up: return {0, d, 0};
    case TweenDirection::down: return {0, -d, 0};
  }
  // Reached only by a value outside the four sides; hiding then moves the element to its home
  // position.
  return {};
}
