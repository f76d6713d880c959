/*
 * Places the camera from a focus that is either the target itself or a point eased ahead of it.
 * Yaw and height close a share of their gap each frame, while the distance behind the focus is set
 * outright. The look-ahead state carries over between frames, so a new target keeps the current
 * offset and eases on from there.
 */
#include "game/SmoothFollow.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"

using namespace bw;

BW_REFLECT(SmoothFollow) {
  r.Field<&SmoothFollow::target>("target")
      .Field<&SmoothFollow::distance>("distance")
      .Field<&SmoothFollow::height>("height")
      .Field<&SmoothFollow::heightDamping>("heightDamping")
      .Field<&SmoothFollow::rotationDamping>("rotationDamping")
      .Field<&SmoothFollow::lookAhead>("lookAhead")
      .Field<&SmoothFollow::maxLookAhead>("maxLookAhead");
}

void SmoothFollow::OnAfterUpdate() {
  Transform* t = target.get();
  if (!t) return;
  float dt = gameObject().engine().deltaTime();
  if (lookAhead > 0 && dt > 0) {
    // The travel over this frame; a new target (the rider after a crash)
    // starts from where it is rather than jumping the view.
    if (t != last_) {
      last_ = t;
      lastPosition_ = t->position();
    }
    Vec3 velocity = (t->position() - lastPosition_) / dt;
    lastPosition_ = t->position();
    // Half a second of look-ahead at 12 m/s gives 6 m; 20 m/s would give 10 and is held to the
    // default 8. Height is left out, so jumps do not shift the focus offset.
    Vec3 wanted{std::clamp(velocity.x * lookAhead, -maxLookAhead, maxLookAhead), 0, 0};
    ahead_ = Vec3::Lerp(ahead_, wanted, Clamp01(lookAheadDamping * dt));
  }
  const Vec3 focus = t->position() + (lookAhead > 0 ? ahead_ : Vec3{});
  float wantedAngle = t->eulerAngles().y;
  float wantedHeight = focus.y + height;
  float angle = transform().eulerAngles().y;
  float currentHeight = transform().position().y;
  // At 3 per second a 0.02 s frame closes 6% of the gap; the clamp keeps a long frame from
  // overshooting.
  angle = LerpAngle(angle, wantedAngle, Clamp01(rotationDamping * dt));
  currentHeight = Lerp(currentHeight, wantedHeight, Clamp01(heightDamping * dt));
  Vec3 p = focus - (Quat::Euler(0, angle, 0) * Vec3::Forward()) * distance;
  p.y = currentHeight;
  transform().SetPosition(p);
  // Comes last because the direction depends on the final position, damped height included.
  transform().LookAt(focus);
}
