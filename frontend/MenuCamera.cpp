#include "frontend/MenuCamera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"

void MenuCamera::OnStart() {
  current_ = from_ = to_ = camAnim ? std::clamp(camAnim->GetFloat("Cam"), 0.f, 1.f) : 0.f;
  elapsed_ = moveSeconds;
  Place(current_);
}

void MenuCamera::OnUpdate() {
  bw::Animator* a = camAnim.get();
  if (!a || !a->enabled()) return;
  const float target = std::clamp(a->GetFloat("Cam"), 0.f, 1.f);
  if (target != to_) {  // a new view: start from wherever the camera is
    from_ = current_;
    to_ = target;
    elapsed_ = 0;
  }
  if (current_ == to_) return;
  elapsed_ += gameObject().engine().deltaTime();
  // The longer the way, the longer the move, at one view per moveSeconds.
  const float span = std::max(std::abs(to_ - from_) * 2 * moveSeconds, 1e-3f);
  const float t = std::clamp(elapsed_ / span, 0.f, 1.f);
  const float eased = t * t * (3 - 2 * t);
  current_ = t >= 1 ? to_ : from_ + (to_ - from_) * eased;
  Place(current_);
}

void MenuCamera::Place(float view) {
  // Two halves: 0 to 0.5 and 0.5 to 1.
  const int i = view <= 0.5f ? 0 : 1;
  const float k = view <= 0.5f ? view * 2 : (view - 0.5f) * 2;
  const View& a = views[i];
  const View& b = views[i + 1];
  transform().SetPosition(bw::Vec3::LerpUnclamped(a.position, b.position, k));
  transform().LookAt(bw::Vec3::LerpUnclamped(a.lookAt, b.lookAt, k));
}

BW_REFLECT(MenuCamera) { r.Field<&MenuCamera::moveSeconds>("moveSeconds"); }
